/*
 * Tests the rule editor view against a real preference store whose clients read and write the
 * store file. Each test puts a rule in the file and sends the three load actions. It then builds a
 * RuleDetailView for the rule's id and drives its widgets by object name. The scheduler runs until
 * idle after each step so the store's effects reach the file. Results are checked on the widgets
 * or by reading the file afresh, so what is asserted is what was written to disk, not only what
 * the store holds in memory.
 */
#include "preferences/views/RuleDetailView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "preferences/views/HotkeyView.h"
#include "preferences/views/RuleGridWidget.h"
#include "support/StoreFile.h"
#include "views/DocsScreenshot.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using namespace PreferenceActions;

constexpr std::uint32_t kControl = 0x1000;

// The editor of a rule stored in the file, on a one-screen desktop, in a
// preference store on the live clients, loaded as the Rules pane loads it.
class RuleDetailViewTest : public PreferenceFixture {
 protected:
  // Inserts and saves before anything is loaded, so the rule is already in the file when load()
  // asks the clients for all rules. The mirror is built from the new id and the same Rule value.
  RuleMirror storeRule(Rule rule) {
    const RecordId id = data.container().insert(rule);
    data.save();
    return RuleMirror::from(id, rule);
  }

  // runUntilIdle drains the scheduler so the three responses are reduced into the store's state
  // before a view looks the rule up by id.
  void load() {
    store->send(AllRuledApp{});
    store->send(AllApps{});
    store->send(AllRules{});
    scheduler.runUntilIdle();
  }

  // Loads first so the view finds its rule's state. The fixed size gives the grid a known
  // geometry, which the mouse coordinates in the tests rely on. The scheduler runs again after
  // show so effects the view starts while showing complete before the test inspects it.
  std::unique_ptr<RuleDetailView> open(const RuleMirror& rule) {
    load();
    auto view = std::make_unique<RuleDetailView>(*store, rule.id, preferenceLinks);
    view->resize(560, 460);
    view->show();
    scheduler.runUntilIdle();
    return view;
  }

  // The rule as a fresh reading of the store file has it.
  RuleMirror ruleInTheFile(const RecordId& id) {
    // A separate reader on the same file path, so the result does not come through `data`'s
    // container. The dereference requires the rule to still be in the file.
    CoreDataUtils reread{storeHome.dir / "Tilora3.sqlite"};
    return RuleMirror::from(id, *reread.container().find<Rule>(id));
  }

  static void mouse(QWidget& widget, QEvent::Type type, QPointF at) {
    // For a move no button is held; for a press the left button is both the cause and the held
    // button.
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has already reacted when this returns.
    QApplication::sendEvent(&widget, &event);
  }

  // Built per test as a member initializer, from fixture members of the base: live clients over
  // `data` and the services catalogue, the test scheduler as main queue, and random uuids.
  std::unique_ptr<PreferenceStore> store =
      makePreferenceStore({.appClient = AppClient::live(services.catalogue),
                           .ruledAppClient = RuledAppClient::live(data),
                           .extraAppClient = ExtraAppClient::live(data),
                           .ruleClient = RuleClient::live(data),
                           .mainQueue = scheduler,
                           .uuid = [] { return Uuid::random(); }});
};

TEST_F(RuleDetailViewTest, ViewingARuleOnOneScreenKeepsItsMonitorInTheFile) {
  const RuleMirror rule = storeRule({.monitors = "DELL U2720Q", .value = 1});
  auto view = open(rule);

  // Checked first in the file, so opening the view must not rewrite the monitor field.
  EXPECT_EQ(ruleInTheFile(rule.id).monitors, "DELL U2720Q");
  auto* monitor = find<QComboBox>(*view, "ruleMonitor");
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isVisible());
  EXPECT_EQ(monitor->currentText(), "DELL U2720Q (not connected)");
}

TEST_F(RuleDetailViewTest, LoadingTheRulesHotkeyDoesNotSendItBack) {
  const RuleMirror rule = storeRule({.value = 1});
  const KeyChord stored = chord("l", kControl);
  services.shortcuts.send(ShortcutsActions::UpdateCustomShortcut{rule.id, stored});
  scheduler.runUntilIdle();
  int customUpdates = 0;
  // Registered only after the stored chord's own update has run, so only updates caused by opening
  // the view are counted; holds_alternative adds 1 per matching action and 0 otherwise.
  Cancellable watch =
      services.shortcuts.observe([&](const ShortcutsAction& action, const ShortcutsState&) {
        customUpdates += std::holds_alternative<ShortcutsActions::UpdateCustomShortcut>(action);
      });

  auto view = open(rule);
  auto* recorder = find<HotkeyView>(*view, "ruleHotkey");
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->chord(), stored);
  EXPECT_EQ(customUpdates, 0);
  // Cancelled explicitly while the captured counter is still in scope.
  watch.cancel();
}

// A start click on the top-left cell, the pointer moved to the bottom-right
// one and the end click there store the whole 2 × 2 grid.
TEST_F(RuleDetailViewTest, ACellDragWritesTheValueToTheFile) {
  const RuleMirror rule = storeRule({.column = 1, .mode = 0, .row = 1, .value = 0});
  auto view = open(rule);
  auto* grid = find<RuleGridWidget>(*view, "ruleGrid");
  auto* instruction = find<QLabel>(*view, "ruleInstruction");
  ASSERT_TRUE(grid && instruction);
  EXPECT_EQ(instruction->text(), "Please click on the start position");

  // The first press sets the start cell and switches the instruction text.
  mouse(*grid, QEvent::MouseButtonPress, {10, 10});
  EXPECT_EQ(instruction->text(), "Please click on the end position");
  mouse(*grid, QEvent::MouseMove, {200, 100});
  mouse(*grid, QEvent::MouseButtonPress, {200, 100});
  // The write to the file goes through the scheduler, so it must run before the file is reread.
  scheduler.runUntilIdle();

  // Four bits set, one per cell of the 2 × 2 grid.
  EXPECT_EQ(ruleInTheFile(rule.id).value, 0b1111);
  EXPECT_TRUE(instruction->isHidden());
}

TEST_F(RuleDetailViewTest, ChoosingAutoFullscreenHidesTheGridPickers) {
  const RuleMirror rule = storeRule({.column = 2, .mode = 0, .row = 1, .value = 6});
  auto view = open(rule);
  auto* mode = find<QComboBox>(*view, "ruleMode");
  auto* column = find<QComboBox>(*view, "ruleColumn");
  ASSERT_TRUE(mode && column);
  EXPECT_TRUE(column->isVisible());

  // Emits the combo's activated signal directly, as a user's choice does, rather than only
  // changing the current index.
  mode->activated(2);
  scheduler.runUntilIdle();
  EXPECT_FALSE(column->isVisible());
  const RuleMirror stored = ruleInTheFile(rule.id);
  // Choosing mode 2 resets column and row to 0 and the stored value from 6 to 1.
  EXPECT_EQ((std::array{stored.mode, stored.column, stored.row}), (std::array{2, 0, 0}));
  EXPECT_EQ(stored.value, 1);
}

TEST_F(RuleDetailViewTest, TickingAnApplicationAttachesItToTheRule) {
  // The only application in the simulated workspace, so the list has exactly one row.
  sim.workspace().addApplication("/usr/share/applications/gedit.desktop",
                                 {"gedit.desktop", "gedit"});
  const RuleMirror rule = storeRule({.column = 1, .mode = 0, .row = 0, .value = 2});
  auto view = open(rule);
  auto* apps = find<QListWidget>(*view, "ruleApps");
  ASSERT_NE(apps, nullptr);
  ASSERT_EQ(apps->count(), 1);
  // Checked through the item, so the view must react to the list model's change.
  apps->item(0)->setCheckState(Qt::Checked);
  scheduler.runUntilIdle();

  EXPECT_EQ(apps->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(view->editor().checkedBundleIds(), std::set<std::string>{"gedit.desktop"});
}

TEST_F(RuleDetailViewTest, Screenshot) {
  sim.addScreen({.frame = {1920, 0, 2560, 1440}, .displayNumber = 2});
  for (const auto& [id, name] :
       {std::pair{"firefox.desktop", "Firefox"}, std::pair{"gedit.desktop", "Text Editor"},
        std::pair{"alacritty.desktop", "Alacritty"}, std::pair{"nautilus.desktop", "Files"}}) {
    sim.workspace().addApplication(std::string("/usr/share/applications/") + id, {id, name});
  }
  // Toggled straight through a live client on `data` before the store loads, so the ruled app is
  // in the file when load() asks for ruled apps.
  const RuleMirror rule = storeRule({.column = 2, .mode = 0, .row = 1, .value = 0b110110});
  emitted(RuledAppClient::live(data).toggleRuledApp("firefox.desktop", rule));
  services.shortcuts.send(ShortcutsActions::UpdateCustomShortcut{rule.id, chord("l", kControl)});
  scheduler.runUntilIdle();
  auto view = open(rule);
  EXPECT_TRUE(saveDocsScreenshot(*view, QStringLiteral("rule-editor")));
}

}  // namespace
}  // namespace tilora::testing
