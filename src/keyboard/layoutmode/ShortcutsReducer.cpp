#include "keyboard/layoutmode/ShortcutsReducer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "keyboard/layoutmode/NextLayoutMode.h"
#include "layout/LayoutManagerAction.h"

namespace tilora {

namespace {

using namespace ShortcutsActions;
using State = ShortcutsState;
using Env = ShortcutsEnvironment;

constexpr std::int32_t kLayoutAllType = ShortcutClient::kLayoutAllType;
constexpr std::int32_t kLayoutWindowType = ShortcutClient::kLayoutWindowType;
constexpr std::int32_t kSwitchDisplayType = ShortcutClient::kSwitchDisplayType;

// Working-group moves in layout mode walk a window through the first groups
// and out of them: none → 0 → 1 → 2 → none with Down, the other way with Up.
constexpr std::int32_t kNoGroup = -1;
constexpr std::int32_t kWalkedGroupCount = 3;

ShortcutsEffect none() {
  return ShortcutsEffect::none();
}

ShortcutsEffect send(ShortcutsAction action) {
  return ShortcutsEffect::send(std::move(action));
}

ShortcutsEffect perform(std::function<void()> work) {
  return ShortcutsEffect::fireAndForget(std::move(work));
}

ShortcutsEffect toLayoutStore(Env& env, LayoutManagerAction action) {
  return perform([&env, action = std::move(action)] { env.layout.send(action); });
}

// A client's fresh list of bindings, delivered on the main queue.
ShortcutsEffect respond(Effect<ShortcutClient::Shortcuts> effect) {
  return std::move(effect)
      .map([](ShortcutClient::Shortcuts shortcuts) -> ShortcutsAction {
        return ShortcutsResponse{std::move(shortcuts)};
      })
      .receiveOnMainQueue()
      .cancellable(ShortcutCancelID);
}

ShortcutsEffect rearmHideTimer(Env& env) {
  return perform([&env] { env.hideTimer.rearm(); });
}

bool isBlocked(const Env& env, const TrackedWindow& window) {
  const auto application = window.application();
  if (!application) return false;
  const auto bundle = application->bundleIdentifier();
  return bundle && std::find(env.blockedBundleIds.begin(), env.blockedBundleIds.end(), *bundle) !=
                       env.blockedBundleIds.end();
}

bool holds(std::uint64_t flags, std::uint64_t mask) {
  return (flags & mask) == mask;
}

// Enter's fit test: the front-most window is within a few points of its
// screen's visible frame in both width and height.
bool fillsItsScreen(const Env& env, const WindowRef& window) {
  if (!window) return false;
  const ScreenRef screen = env.frames.screenOfWindow(*window);
  if (!screen) return false;
  const auto visible = env.frames.visibleFrameOf(*screen);
  return visible && fillsVisibleFrame(env.frames.windowFrame(*window), *visible);
}

// The group Up or Down moves a window in `group` (kNoGroup: in none) to;
// kNoGroup takes it out of its group. None for any other key.
std::optional<std::int32_t> walkedGroup(GuideKeyCode key, std::int32_t group) {
  if (key == GuideKeyCode::up) {
    const std::int32_t next = group - 1;
    return next < kNoGroup ? kWalkedGroupCount - 1 : next;
  }
  if (key == GuideKeyCode::down) {
    const std::int32_t next = group + 1;
    if (next == kWalkedGroupCount) return kNoGroup;
    return next > kWalkedGroupCount ? 0 : next;
  }
  return std::nullopt;
}

ShortcutsEffect moveToGroup(Env& env, const WindowRef& window, std::int32_t group) {
  return perform([&env, window, group] {
    if (group == kNoGroup) {
      env.workingGroup.removeFromGroup(window->identity());
      env.guide.updateWorkingGroupIndex(std::nullopt);
      return;
    }
    env.workingGroup.addToGroup(window, group);
    env.guide.updateWorkingGroupIndex(group);
  });
}

// With the working-group modifier held, Up and Down move the front-most
// window between groups; every key keeps the guide up.
ShortcutsEffect workingGroupMove(const GuideTrigger& action, const WindowRef& window, Env& env) {
  if (!window) return send(KeepGuide{});
  const std::int32_t group = env.workingGroup.groupIndexOf(window->identity()).value_or(kNoGroup);
  const auto next = walkedGroup(action.key, group);
  if (!next) return send(KeepGuide{});
  return ShortcutsEffect::merge({send(KeepGuide{}), moveToGroup(env, window, *next)});
}

// Steps the front-most window to the next mode; a key that gives no new mode
// applies the latest one again.
ShortcutsEffect layoutStep(State& state, const GuideTrigger& action, const WindowRef& window,
                           Env& env) {
  std::optional<LayoutMode::Case> latest;
  if (state.latestLayoutMode) latest = state.latestLayoutMode->kind();
  const auto next =
      nextLayoutMode(action.key, latest, action.flags, [&] { return fillsItsScreen(env, window); });
  if (next) state.latestLayoutMode = LayoutMode(*next);
  if (!state.latestLayoutMode) return none();
  return toLayoutStore(env, LayoutAction::LayoutFrontmostWindow{*state.latestLayoutMode});
}

ShortcutsEffect reduce(State& state, const ShortcutsResponse& action, Env& env) {
  state.shortcuts = action.shortcuts;
  return perform([&env, shortcuts = action.shortcuts] { env.hotkeys.registerAll(shortcuts); });
}

ShortcutsEffect reduce(State&, const ReloadAll&, Env& env) {
  return respond(env.shortcutClient.reloadAll());
}

// Recording the chord a global hotkey already has writes nothing.
ShortcutsEffect reduce(State& state, const UpdateShortcut& action, Env& env) {
  if (action.type != ShortcutClient::kRuleType && action.chord) {
    const auto stored =
        std::find_if(state.shortcuts.begin(), state.shortcuts.end(),
                     [&](const ShortcutMirror& shortcut) { return shortcut.type == action.type; });
    if (stored != state.shortcuts.end() &&
        chordFromShortcut(*stored, env.keyTable) == action.chord) {
      return none();
    }
  }
  return respond(env.shortcutClient.updateShortcut(action.chord, action.type));
}

ShortcutsEffect reduce(State&, const UpdateCustomShortcut& action, Env& env) {
  if (action.chord)
    return respond(env.shortcutClient.updateCustomShortcut(action.rule, *action.chord));
  return respond(env.shortcutClient.deleteShortcut(action.rule));
}

ShortcutsEffect reduce(State& state, const ShowGuide& action, Env& env) {
  state.guideIsShow = true;
  return perform([&env, action] {
    env.closeQuickConfigPanel();
    if (!env.guide.hasWindow()) env.guide.createWindow();
    env.guide.show(action.cover, action.window);
    env.hideTimer.rearm();
  });
}

ShortcutsEffect reduce(State& state, const KeepGuide&, Env& env) {
  if (!state.guideIsShow) return none();
  return rearmHideTimer(env);
}

ShortcutsEffect reduce(State& state, const HideGuide&, Env& env) {
  state.guideIsShow = false;
  state.latestLayoutMode.reset();
  return perform([&env] {
    env.guide.hide();
    env.hideTimer.cancel();
  });
}

ShortcutsEffect reduce(State&, const UnregisterAll&, Env& env) {
  return perform([&env] { env.hotkeys.unregisterAll(); });
}

// The panel opens on a later turn of the main queue; the guide goes at once.
ShortcutsEffect reduce(State&, const ShowQuickConfig& action, Env& env) {
  auto panel = perform([&env, window = action.window] {
                 env.showQuickConfigPanel(window);
               }).receiveOnMainQueue();
  return ShortcutsEffect::merge({std::move(panel), send(HideGuide{})});
}

// The layout hotkey: the tutorial takes it while its window is open; otherwise
// the guide comes up over the front-most window's screen.
ShortcutsEffect triggerLayoutWindow(Env& env) {
  if (env.tutorial.isWindowOpen()) return perform([&env] { env.tutorial.layoutHotkeyPressed(); });
  const WindowRef window = env.layout.frontmostWindow();
  if (!window) return none();
  const ScreenRef screen = env.frames.screenOfWindow(*window);
  if (!screen) return none();
  return send(ShowGuide{screen->applicationFrame(), env.frames.windowFrameInScreen(*window)});
}

// A rule's own hotkey lays out the front-most window by the rule.
ShortcutsEffect triggerRule(const ShortcutMirror& shortcut, Env& env) {
  const WindowRef window = env.layout.frontmostWindow();
  if (!window || !shortcut.ruleID) return none();
  return toLayoutStore(env, LayoutAction::ShortcutLayoutWindowByRule{window, *shortcut.ruleID});
}

ShortcutsEffect reduce(State&, const ShortcutTrigger& action, Env& env) {
  switch (action.shortcut.type) {
    case kLayoutAllType:
      return perform([&env] { env.layoutAllWindows(); }).receiveOnMainQueue();
    case kLayoutWindowType:
      return triggerLayoutWindow(env);
    case kSwitchDisplayType:
      return toLayoutStore(
          env, LayoutAction::LayoutFrontmostWindow{LayoutMode::Case::moveToOtherScreen});
    case ShortcutClient::kRuleType:
      return triggerRule(action.shortcut, env);
    default:
      return none();
  }
}

// A key pressed while the guide is up. Esc always leaves; the other keys do
// nothing while the front-most window belongs to a blocked application.
ShortcutsEffect reduce(State& state, const GuideTrigger& action, Env& env) {
  if (!state.guideIsShow) return none();
  if (action.key == GuideKeyCode::esc) return send(HideGuide{});
  const WindowRef window = env.layout.frontmostWindow();
  if (window && isBlocked(env, *window)) return none();
  if (holds(action.flags, env.workingGroupMask())) return workingGroupMove(action, window, env);
  if (action.key == GuideKeyCode::space) {
    if (!window) return none();
    return send(ShowQuickConfig{window});
  }
  return layoutStep(state, action, window, env);
}

}  // namespace

ShortcutsEffect reduceShortcuts(ShortcutsState& state, const ShortcutsAction& action,
                                ShortcutsEnvironment& env) {
  return std::visit([&](const auto& a) { return reduce(state, a, env); }, action);
}

}  // namespace tilora
