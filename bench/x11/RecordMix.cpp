/*
 * Fills a store with the 10,000-record mix of a long-time user and checks the count. Rules, extra
 * applications and hotkeys go through the live clients in that order, because the rule hotkeys are
 * bound to rules fetched back from the container. Frames and working-group windows are inserted
 * straight into the container. One save then covers everything, and the total across the six
 * record kinds is compared with RecordMix::kRecords.
 */
#include "RecordMix.h"

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/RuleCells.h"
#include "platform/ModifierMasks.h"
#include "store/ExtraAppClient.h"
#include "store/KeyChord.h"
#include "store/RuleClient.h"
#include "store/RuleGrid.h"
#include "store/ShortcutClient.h"

namespace tilora::bench {

namespace {

// Each rule shape is written once per application, so 200 shapes with 2 applications each give 400
// ruled applications, Ruled0 to Ruled399.
constexpr int kRules = 200;
constexpr int kAppsPerRule = 2;
constexpr int kExtraApps = 100;
constexpr int kLayouts = 9'000;
constexpr int kLayoutApplications = 300;
constexpr int kGlobalHotkeys = 3;
constexpr int kRuleHotkeys = 27;
constexpr int kWorkingGroupWindows = 270;
constexpr int kWorkingGroups = 5;

// Frames pick one of these monitor strings with weights 6:3:1.
const std::array<std::string, 3> kMonitors = {"3F2504E0-4F89-41D3-9A0C-0305E82C3301",
                                              "9C2A1D44-07B1-4E6F-8D3A-5B7C2E9F1A60",
                                              "D41D8CD9-8F00-4B20-9E80-0998ECF8427E"};
// Every "Auto fullscreen" application shares one rule, so the rules take the others.
constexpr std::array<std::int32_t, 2> kModes = {kFixedPositionMode, kArrangedMode};

std::string application(const std::string& kind, int n) {
  return "org.example." + kind + std::to_string(n) + ".desktop";
}

struct RuleShape {
  std::int32_t mode;
  RuleGrid grid;
  int cell;
};

// Distinct rules: every cell of every grid, growing from one cell, in turn
// through the modes.
std::vector<RuleShape> ruleShapes() {
  // Shapes come from the grids row by row and then column by column. Within each grid every cell
  // is taken in order, and consecutive shapes alternate between the two modes: shape 0 is
  // fixed-position, shape 1 arranged, and so on. Fewer than kRules shapes come back if the grids
  // run out of cells first.
  std::vector<RuleShape> shapes;
  for (int row = 0; row < RuleGrid::kMaxSide; ++row) {
    for (int column = 0; column < RuleGrid::kMaxSide; ++column) {
      const RuleGrid grid{.column = column, .row = row};
      for (int cell = 0; cell < grid.cellCount(); ++cell) {
        if (int(shapes.size()) == kRules) return shapes;
        shapes.push_back({kModes[shapes.size() % kModes.size()], grid, cell});
      }
    }
  }
  return shapes;
}

void writeRules(CoreDataUtils& data) {
  RuleClient rules = RuleClient::live(data);
  int app = 0;
  for (const RuleShape& shape : ruleShapes()) {
    for (int i = 0; i < kAppsPerRule; ++i) {
      // The application counter runs across all shapes, so every seventh application (0, 7, 14, …)
      // passes true as the sixth argument.
      rules.addRuleByBundleID(shape.mode, shape.grid.column, shape.grid.row,
                              shape.grid.encode({shape.cell}), false, app % 7 == 0,
                              application("Ruled", app));
      ++app;
    }
  }
}

void writeExtraApps(CoreDataUtils& data) {
  ExtraAppClient extra = ExtraAppClient::live(data);
  for (int i = 0; i < kExtraApps; ++i) extra.add(application("Extra", i));
}

void writeHotkeys(CoreDataUtils& data) {
  ShortcutClient shortcuts = ShortcutClient::live(data);
  const std::uint32_t controlAlt = ClassicModifiers::control | ClassicModifiers::option;
  for (int type = 0; type < kGlobalHotkeys; ++type) {
    // The global types 0, 1 and 2 get Control+Alt with the keys j, k and l.
    shortcuts.updateShortcut(KeyChord{std::string(1, char('j' + type)), controlAlt, false}, type);
  }
  // This needs writeRules to have run first: rules[i] is read for i up to 26, so at least 27 rules
  // must exist.
  const auto& rules = data.container().fetchAll<Rule>();
  const std::string keys = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int i = 0; i < kRuleHotkeys; ++i) {
    // The 27 rule hotkeys use the keys a to z and then 0, with Control+Alt+Shift.
    const KeyChord chord{std::string(1, keys[i]), controlAlt | ClassicModifiers::shift, false};
    shortcuts.updateCustomShortcut(rules[i].id, chord);
  }
}

// Busy applications hold most frames; each frame has a title of its own.
void insertLayouts(ObjectStore& store) {
  // A fixed seed makes every run insert the same frames.
  std::mt19937 random(kLayouts);
  std::uniform_real_distribution<double> fraction(0, 0.5);
  std::discrete_distribution<int> monitor({6, 3, 1});
  std::vector<int> counts(kLayoutApplications);
  for (int i = 0; i < kLayouts; ++i) {
    const double u = std::uniform_real_distribution<double>(0, 1)(random);
    // Squaring u skews the draw towards low application numbers. For example, u = 0.5 gives 300 ×
    // 0.25 = 75, so half of all frames belong to applications 0 to 74.
    const int app = static_cast<int>(kLayoutApplications * u * u);
    // Each application's frames are numbered from 1 in the order they are drawn.
    const int index = ++counts[app];
    store.insert(Layout{
        .bundleID = application("Windowed", app),
        .h = fraction(random) + 0.5,
        .index = index,
        .monitors = kMonitors[monitor(random)],
        .w = fraction(random) + 0.5,
        .windowTitles = "Document " + std::to_string(index) + " — Windowed" + std::to_string(app),
        .x = fraction(random),
        .y = fraction(random)});
  }
}

void insertWorkingGroupWindows(ObjectStore& store) {
  for (int i = 0; i < kWorkingGroupWindows; ++i) {
    // Windowed0 to Windowed89 are spread over 5 groups of 54 windows each.
    store.insert(WorkingGroupWindow{.bundleID = application("Windowed", i % 90),
                                    .groupIndex = i % kWorkingGroups,
                                    .title = "Project " + std::to_string(i)});
  }
}

std::size_t recordsIn(const ObjectStore& store) {
  return store.fetchAll<ExtraApp>().size() + store.fetchAll<Layout>().size() +
         store.fetchAll<Rule>().size() + store.fetchAll<RuledApp>().size() +
         store.fetchAll<Shortcut>().size() + store.fetchAll<WorkingGroupWindow>().size();
}

}  // namespace

void RecordMix::write(CoreDataUtils& data) {
  writeRules(data);
  writeExtraApps(data);
  writeHotkeys(data);
  insertLayouts(data.container());
  insertWorkingGroupWindows(data.container());
  // The store is saved before counting, so the check sees the written state.
  data.save();
  if (recordsIn(data.container()) != kRecords) {
    throw std::runtime_error("the store holds " + std::to_string(recordsIn(data.container())) +
                             " records, not " + std::to_string(kRecords));
  }
}

}  // namespace tilora::bench
