/*
 * Gathers a snapshot of the running program from Services into a StatusReport, then renders it
 * either as lines for people or as a two-space-indented JSON object. Both renderings cover the
 * same fields in the same order. The working groups listed are only the numbered ones that hold
 * windows, counted from 1.
 */
#include "app/control/StatusReport.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Services.h"

namespace tilora {

namespace {

using Json = nlohmann::ordered_json;

// The numbered groups come first; the trailing group after them holds every
// window no numbered group has.
constexpr std::size_t kNumberedGroups = WorkingGroupState::maxGroupCount - 1;

// E.g. x 0, y 25, width 1440, height 875 gives "0,25 1440×875".
std::string rectText(const Rect& rect) {
  std::ostringstream text;
  text << rect.x << "," << rect.y << " " << rect.width << "×" << rect.height;
  return text.str();
}

Json rectJson(const Rect& rect) {
  return Json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

std::vector<StatusReport::Group> groupsWithWindows(const WorkingGroupState& state) {
  std::vector<StatusReport::Group> groups;
  // Stops at the fewer of the state's groups and kNumberedGroups, so the trailing group is never
  // listed.
  for (std::size_t i = 0; i < state.groups.size() && i < kNumberedGroups; ++i) {
    if (state.groups[i].empty()) continue;
    // E.g. index 2 holding four windows becomes group 3 with 4 windows; empty groups are skipped,
    // so the numbers can have gaps.
    groups.push_back({static_cast<int>(i) + 1, state.groups[i].size()});
  }
  return groups;
}

// Keeps apart no window manager running and one that gives an empty name.
std::string windowManagerText(const std::optional<std::string>& name) {
  if (!name) return "none running";
  return name->empty() ? "unnamed" : *name;
}

}  // namespace

StatusReport StatusReport::of(const Services& services) {
  // The rule and remembered-frame counts come from fetching every stored object of each type.
  const ObjectStore& store = services.data.container();
  return {.version = services.program.version.shortVersion,
          .buildNumber = services.program.version.buildNumber,
          .windowManager = services.platform.trust.describeDesktop().windowManager,
          .monitors = services.platform.screens.screens(),
          .windowsKnown = services.layout.state().windows.size(),
          .rules = store.fetchAll<Rule>().size(),
          .rememberedFrames = store.fetchAll<Layout>().size(),
          .workingGroups = groupsWithWindows(services.workingGroup.state()),
          .autoLayout = !services.settings.isAutoLayoutDisabled()};
}

std::string StatusReport::text() const {
  std::ostringstream text;
  text << "Tilora " << version << " (build " << buildNumber << ")\n";
  text << "Window manager: " << windowManagerText(windowManager) << "\n";
  for (const auto& monitor : monitors) {
    text << "Monitor " << monitor.localizedName << ": frame " << rectText(monitor.frame)
         << ", visible " << rectText(monitor.visibleFrame) << "\n";
  }
  text << "Windows known: " << windowsKnown << "\n";
  text << "Rules: " << rules << "\n";
  text << "Remembered frames: " << rememberedFrames << "\n";
  text << "Working groups:";
  if (workingGroups.empty()) text << " none";
  for (const auto& group : workingGroups)
    text << " " << group.number << " (" << group.windows << ")";
  // The last line has no trailing newline.
  text << "\nAutomatic layout: " << (autoLayout ? "on" : "off");
  return text.str();
}

std::string StatusReport::json() const {
  Json json;
  json["version"] = version;
  json["build"] = buildNumber;
  // A missing window manager becomes JSON null while an empty name stays an empty string, the same
  // distinction the text form draws.
  json["windowManager"] = windowManager ? Json(*windowManager) : Json(nullptr);
  json["monitors"] = Json::array();
  for (const auto& monitor : monitors) {
    json["monitors"].push_back(Json{{"name", monitor.localizedName},
                                    {"frame", rectJson(monitor.frame)},
                                    {"visibleFrame", rectJson(monitor.visibleFrame)}});
  }
  json["windowsKnown"] = windowsKnown;
  json["rules"] = rules;
  json["rememberedFrames"] = rememberedFrames;
  json["workingGroups"] = Json::array();
  for (const auto& group : workingGroups) {
    json["workingGroups"].push_back(Json{{"group", group.number}, {"windows", group.windows}});
  }
  json["autoLayout"] = autoLayout;
  // Invalid UTF-8, e.g. in a monitor name, is replaced instead of making dump throw.
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tilora
