#include "layout/LayoutManagerReducer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arch/DebugLog.h"
#include "layout/LayoutGeometry.h"

namespace tilora {

namespace {

using namespace LayoutAction;
using State = LayoutManagerState;
using Env = LayoutManagerEnvironment;

LayoutManagerEffect none() {
  return LayoutManagerEffect::none();
}

LayoutManagerEffect send(LayoutManagerAction action) {
  return LayoutManagerEffect::send(std::move(action));
}

std::optional<std::string> bundleOf(const TrackedWindow& window) {
  const auto application = window.application();
  if (!application) return std::nullopt;
  return application->bundleIdentifier();
}

std::vector<WindowRef> knownWindows(const Desktop& desktop) {
  if (!desktop.observation) return {};
  return desktop.observation->knownWindows();
}

// How remembered layouts name the window's screen; empty when it cannot be named.
std::string screenIdentityOf(const ScreenFrames& frames, const TrackedWindow& window) {
  const ScreenRef screen = frames.screenOfWindow(window);
  if (!screen) return {};
  return frames.screenIdentity(*screen).value_or("");
}

// The application's rule as it stands now; none when it has none or it is gone.
std::optional<RuleMirror> currentRule(const RuledAppMirror& app) {
  if (!app.rule) return std::nullopt;
  return app.rule->current();
}

const RuledAppMirror* findRuledApp(const State& state, const std::string& bundle) {
  const auto found =
      std::find_if(state.ruledApps.begin(), state.ruledApps.end(),
                   [&](const RuledAppMirror& app) { return app.bundleID == bundle; });
  return found == state.ruledApps.end() ? nullptr : &*found;
}

bool hasLaidOutWindowOf(const State& state, const std::string& bundle) {
  return std::any_of(state.windows.begin(), state.windows.end(),
                     [&](const auto& entry) { return entry.second == bundle; });
}

// The records bound to open windows of the application. Records of other
// applications are never candidates for its windows, so they are left out of
// what the client has to exclude: its cost then follows the application's own
// open windows, not all of them. Every bound window is counted in `windows`,
// under the application its record was made for.
std::vector<RecordId> boundRecordsOf(const State& state, const std::string& bundle) {
  std::vector<RecordId> records;
  for (const auto& [window, windowBundle] : state.windows) {
    if (windowBundle != bundle) continue;
    const auto bound = state.layouts.find(window);
    if (bound != state.layouts.end()) records.push_back(bound->second);
  }
  return records;
}

// The window's place among the known windows of its application on its screen,
// in the observation layer's order; their count when it is not among them.
std::size_t indexOnScreen(const ScreenFrames& frames, const Desktop& desktop,
                          const TrackedWindow& window) {
  const auto bundle = bundleOf(window);
  const ScreenRef screen = frames.screenOfWindow(window);
  const Uuid identity = window.identity();
  std::size_t index = 0;
  for (const auto& other : knownWindows(desktop)) {
    if (other->identity() == identity) return index;
    if (bundleOf(*other) == bundle && frames.screenOfWindow(*other) == screen) ++index;
  }
  return index;
}

Rect rounded(Rect frame) {
  return {std::round(frame.x), std::round(frame.y), std::round(frame.width),
          std::round(frame.height)};
}

// Puts the window where the result says: into full-screen mode, or out of it and
// onto the frame, with the layout guide following the window while it is shown.
void applyLayout(Env& env, const LayoutOperation& operation) {
  const TrackedWindow& window = *operation.window;
  WindowFrames& windowFrames = env.desktop.windowFrames;
  if (operation.layout.isFullscreen) {
    if (!window.isFullscreen()) windowFrames.setFullscreen(window, true);
    return;
  }
  // The frame is applied right after asking to leave full screen.
  if (window.isFullscreen()) windowFrames.setFullscreen(window, false);
  ScreenFrames frames = env.frames();
  frames.applyWindowFrame(rounded(operation.layout.frame()), window);
  if (!env.guide.guideIsShow()) return;
  if (const ScreenRef screen = frames.screenOfWindow(window)) {
    env.guide.showGuide(screen->applicationFrame(), frames.windowFrameInScreen(window));
  }
}

// Writes a bound window's frame, title, full-screen flag and screen to its record.
LayoutManagerEffect updateRecord(const RecordId& record, const TrackedWindow& window, Env& env) {
  const ScreenFrames frames = env.frames();
  return env.windowClient
      .updateLayout(record, frames.windowRelativeFrame(window), window.isFullscreen(),
                    window.title(), bundleOf(window).value_or(""), screenIdentityOf(frames, window))
      .map([](LayoutMirror layout) -> LayoutManagerAction {
        return LayoutUpdated{std::move(layout)};
      })
      .receiveOnMainQueue();
}

LayoutManagerEffect layOutByOwnRule(const State& state, const WindowRef& window,
                                    const RuledAppMirror& app, RuleMirror rule, bool early) {
  // "Main window only": the application's window already laid out and still
  // open (possibly this very one) keeps that place to itself.
  if (app.mainOnly && hasLaidOutWindowOf(state, app.bundleID)) return none();
  debugTrace("new window: rule applies; ", app.bundleID);
  return send(LayoutWindowByRule{window, std::move(rule), early});
}

// Restores an unbound titled window from the record that matches it, binding
// the record before the next action, so that the next window cannot take it.
LayoutManagerEffect restoreRemembered(const State& state, const WindowRef& window,
                                      const std::string& bundle, bool early, Env& env) {
  if (state.layouts.contains(window->identity())) return none();
  // Untitled windows are not remembered; they come back here once titled.
  const std::string title = window->title();
  if (title.empty()) return none();
  const ScreenFrames frames = env.frames();
  debugTrace("new window: remembered frame lookup; ", bundle);
  // A window not shown yet stores nothing: it is only told where it will go.
  const auto& lookUp = early ? env.windowClient.peekLayout : env.windowClient.matchLayout;
  return lookUp(bundle, boundRecordsOf(state, bundle), title, screenIdentityOf(frames, *window),
                frames.windowRelativeFrame(*window))
      .map([frames, window, early](LayoutMirror layout) -> LayoutManagerAction {
        debugTrace("new window: remembered frame found");
        return LayoutWindow{operationForLayout(frames, layout, window), early};
      });
}

// The new-window decision, for a window shown or (`early`) one not shown yet.
// "Enable Auto Layout" turned off: windows that show up by themselves (window
// events, launches, windows first seen, the re-announce after a screen change,
// this store's own re-sends) get neither a rule layout nor a restore. The
// user's "Layout all" is not automatic and goes on below; the layout commands,
// rule hotkeys and rule edits do not come through here, and bound windows keep
// their records.
LayoutManagerEffect decideNewWindow(const State& state, const WindowRef& window, bool automatic,
                                    bool early, Env& env) {
  if (automatic && env.isAutoLayoutDisabled()) return none();
  const auto bundle = bundleOf(*window);
  if (!bundle) return none();
  if (std::find(state.blockApps.begin(), state.blockApps.end(), *bundle) != state.blockApps.end()) {
    return none();
  }
  if (const RuledAppMirror* app = findRuledApp(state, *bundle)) {
    // Excluded applications get neither their rule nor remembered frames.
    if (app->deactivated) return none();
    if (auto rule = currentRule(*app)) return layOutByOwnRule(state, window, *app, *rule, early);
  }
  return restoreRemembered(state, window, *bundle, early, env);
}

// A window not shown yet takes its frame; full screen waits until it is shown.
void placeBeforeShown(Env& env, const LayoutOperation& operation) {
  if (operation.layout.isFullscreen || operation.window->isFullscreen()) return;
  env.frames().applyWindowFrame(rounded(operation.layout.frame()), *operation.window);
}

LayoutManagerEffect reduce(State&, const AllRuledApp&, Env& env) {
  return env.ruledAppClient.all().map([](std::vector<RuledAppMirror> apps) -> LayoutManagerAction {
    return RuledAppsResponse{std::move(apps)};
  });
}

LayoutManagerEffect reduce(State&, const AllRules&, Env& env) {
  return env.ruleClient.all().map([](std::vector<RuleMirror> rules) -> LayoutManagerAction {
    return RulesResponse{std::move(rules)};
  });
}

LayoutManagerEffect reduce(State& state, const RuledAppsResponse& action, Env&) {
  state.ruledApps = action.apps;
  return none();
}

LayoutManagerEffect reduce(State& state, const RulesResponse& action, Env&) {
  state.rules = action.rules;
  return none();
}

LayoutManagerEffect reduce(State&, const RuledAppUpdated& action, Env&) {
  return send(LayoutByRuledApp{action.app});
}

LayoutManagerEffect reduce(State& state, const RuleUpdated& action, Env&) {
  std::vector<LayoutManagerEffect> layouts;
  for (const auto& app : state.ruledApps) {
    if (app.rule && app.rule->id() == action.rule) layouts.push_back(send(LayoutByRuledApp{app}));
  }
  return LayoutManagerEffect::merge(std::move(layouts));
}

// Every open window of the application, whatever "main window only" says.
LayoutManagerEffect reduce(State&, const LayoutByRuledApp& action, Env& env) {
  if (action.app.deactivated) return none();
  const auto rule = currentRule(action.app);
  if (!rule) return none();
  std::vector<LayoutManagerEffect> layouts;
  for (const auto& window : knownWindows(env.desktop)) {
    if (bundleOf(*window) == action.app.bundleID) {
      layouts.push_back(send(LayoutWindowByRule{window, *rule}));
    }
  }
  return LayoutManagerEffect::merge(std::move(layouts));
}

LayoutManagerEffect reduce(State& state, const WindowCreated& action, Env& env) {
  return decideNewWindow(state, action.window, action.automatic, false, env);
}

LayoutManagerEffect reduce(State& state, const WindowAppearing& action, Env& env) {
  return decideNewWindow(state, action.window, true, true, env);
}

LayoutManagerEffect reduce(State& state, const WindowDestroyed& action, Env&) {
  const Uuid identity = action.window->identity();
  state.layouts.erase(identity);
  state.windows.erase(identity);
  if (state.frontmostWindow && state.frontmostWindow->identity() == identity) {
    state.frontmostWindow = nullptr;
  }
  return none();
}

// The program's own moves reach here too: after any layout of a bound window
// its record holds the new frame.
LayoutManagerEffect reduce(State& state, const WindowFrameChanged& action, Env& env) {
  const auto bound = state.layouts.find(action.window->identity());
  if (bound == state.layouts.end()) return none();
  return updateRecord(bound->second, *action.window, env);
}

// A bound window's record learns the new title; any other window is decided
// again, so that one that just got its first title can be restored.
LayoutManagerEffect reduce(State& state, const WindowTitleChanged& action, Env& env) {
  const auto bound = state.layouts.find(action.window->identity());
  if (bound != state.layouts.end()) return updateRecord(bound->second, *action.window, env);
  return send(WindowCreated{action.window}).receiveOnMainQueue();
}

LayoutManagerEffect reduce(State& state, const FrontmostWindowChanged& action, Env&) {
  state.frontmostWindow = action.window;
  if (state.windows.contains(action.window->identity())) return none();
  return send(WindowCreated{action.window});
}

// Binds the window (to its application and, for a restore, to its record)
// and then moves it. A window not shown yet is only placed.
LayoutManagerEffect reduce(State& state, const LayoutWindow& action, Env& env) {
  const LayoutOperation& operation = action.operation;
  if (action.early) {
    return LayoutManagerEffect::fireAndForget(
        [&env, operation] { placeBeforeShown(env, operation); });
  }
  const Uuid identity = operation.window->identity();
  if (auto bundle = bundleOf(*operation.window)) state.windows[identity] = std::move(*bundle);
  if (const auto& record = operation.layout.originLayoutID) state.layouts[identity] = *record;
  return LayoutManagerEffect::fireAndForget([&env, operation] { applyLayout(env, operation); });
}

LayoutManagerEffect reduce(State&, const LayoutUpdated&, Env&) {
  return none();
}

// The n-th window of an application on a screen takes the rule's n-th area.
LayoutManagerEffect reduce(State&, const LayoutWindowByRule& action, Env& env) {
  const ScreenFrames frames = env.frames();
  const TrackedWindow& window = *action.window;
  const std::size_t index = indexOnScreen(frames, env.desktop, window);
  const auto result =
      layoutResultForRule(frames, frames.screenOfWindow(window), index, action.rule);
  debugTrace("new window: rule area chosen");
  if (!result) return none();
  return send(LayoutWindow{{*result, action.window}, action.early});
}

// Each press of the same rule's hotkey takes the rule's next area; another
// rule's hotkey starts that rule at its first area.
LayoutManagerEffect reduce(State& state, const ShortcutLayoutWindowByRule& action, Env& env) {
  const auto rule = std::find_if(state.rules.begin(), state.rules.end(),
                                 [&](const RuleMirror& r) { return r.id == action.rule; });
  if (rule == state.rules.end()) return none();
  if (state.lastCustomRuleID != action.rule) state.customRuleLayoutIndex = 0;
  state.lastCustomRuleID = action.rule;
  const ScreenFrames frames = env.frames();
  const auto result =
      layoutResultForRule(frames, frames.screenOfWindow(*action.window),
                          static_cast<std::size_t>(state.customRuleLayoutIndex), *rule);
  if (!result) return none();
  ++state.customRuleLayoutIndex;
  return send(LayoutWindow{{*result, action.window}});
}

LayoutManagerEffect reduce(State& state, const LayoutFrontmostWindow& action, Env& env) {
  const WindowRef& window = state.frontmostWindow;
  if (!window) return none();
  const ScreenFrames frames = env.frames();
  const ScreenRef screen = frames.screenOfWindow(*window);
  if (!screen) return none();
  const auto visible = frames.visibleFrameOf(*screen);
  if (!visible) return none();
  const auto result = layoutResultForMode(action.mode, frames.windowFrame(*window), *visible,
                                          frames.screenSnapshot());
  if (!result) return none();
  return send(LayoutWindow{{*result, window}}).receiveOnMainQueue();
}

// The screens changed: every binding goes at once. The windows are announced
// again shortly and each is decided and bound anew.
LayoutManagerEffect reduce(State& state, const ReloadAll&, Env&) {
  state.rules.clear();
  state.ruledApps.clear();
  state.layouts.clear();
  state.windows.clear();
  state.frontmostWindow = nullptr;
  return LayoutManagerEffect::merge({send(AllRuledApp{}), send(AllRules{})});
}

}  // namespace

LayoutManagerEffect reduceLayoutManager(LayoutManagerState& state,
                                        const LayoutManagerAction& action,
                                        LayoutManagerEnvironment& env) {
  return std::visit([&](const auto& a) { return reduce(state, a, env); }, action)
      .cancellable(LayoutManagerCancelId);
}

}  // namespace tilora
