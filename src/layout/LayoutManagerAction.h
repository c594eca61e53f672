#pragma once

#include <variant>
#include <vector>

#include "layout/LayoutMode.h"
#include "layout/LayoutOperation.h"
#include "platform/WindowObservation.h"
#include "store/LayoutMirror.h"
#include "store/RecordId.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the layout store is told. Windows compare by handle: two actions about
// the same window hold the same pointer.
namespace LayoutAction {

// A per-application record changed in the object store (its value copy).
struct RuledAppUpdated {
  RuledAppMirror app;
  bool operator==(const RuledAppUpdated&) const = default;
};

struct RuledAppsResponse {
  std::vector<RuledAppMirror> apps;
  bool operator==(const RuledAppsResponse&) const = default;
};

// A rule changed in the object store.
struct RuleUpdated {
  RecordId rule;
  bool operator==(const RuleUpdated&) const = default;
};

struct RulesResponse {
  std::vector<RuleMirror> rules;
  bool operator==(const RulesResponse&) const = default;
};

// A window to decide on. Window events, launches, windows first seen, the
// re-announce after a screen change and the store's own re-sends are automatic;
// "Layout all" is the user's request.
struct WindowCreated {
  WindowRef window;
  bool automatic = true;
  bool operator==(const WindowCreated&) const = default;
};

// A window not shown yet: what would be decided for it now is given to it, so
// that it is first shown there, and nothing is bound. Once shown it is decided
// on as any window.
struct WindowAppearing {
  WindowRef window;
  bool operator==(const WindowAppearing&) const = default;
};

struct WindowDestroyed {
  WindowRef window;
  bool operator==(const WindowDestroyed&) const = default;
};

struct WindowFrameChanged {
  WindowRef window;
  bool operator==(const WindowFrameChanged&) const = default;
};

struct WindowTitleChanged {
  WindowRef window;
  bool operator==(const WindowTitleChanged&) const = default;
};

struct FrontmostWindowChanged {
  WindowRef window;
  bool operator==(const FrontmostWindowChanged&) const = default;
};

// Applies a target to its window; `early` for a window not shown yet, which
// is placed and not bound.
struct LayoutWindow {
  LayoutOperation operation;
  bool early = false;
  bool operator==(const LayoutWindow& other) const {
    return operation.layout == other.operation.layout &&
           operation.window == other.operation.window && early == other.early;
  }
};

// A bound window's record as it was written.
struct LayoutUpdated {
  LayoutMirror layout;
  bool operator==(const LayoutUpdated&) const = default;
};

struct LayoutWindowByRule {
  WindowRef window;
  RuleMirror rule;
  bool early = false;
  bool operator==(const LayoutWindowByRule&) const = default;
};

// A rule's hotkey was pressed for the window.
struct ShortcutLayoutWindowByRule {
  WindowRef window;
  RecordId rule;
  bool operator==(const ShortcutLayoutWindowByRule&) const = default;
};

// Lays out every open window of the application by its rule.
struct LayoutByRuledApp {
  RuledAppMirror app;
  bool operator==(const LayoutByRuledApp&) const = default;
};

struct LayoutFrontmostWindow {
  LayoutMode mode;
  bool operator==(const LayoutFrontmostWindow&) const = default;
};

// The screens changed: every binding is dropped and the lists are loaded again.
struct ReloadAll {
  bool operator==(const ReloadAll&) const = default;
};

struct AllRuledApp {
  bool operator==(const AllRuledApp&) const = default;
};

struct AllRules {
  bool operator==(const AllRules&) const = default;
};

}  // namespace LayoutAction

using LayoutManagerAction = std::variant<
    LayoutAction::RuledAppUpdated, LayoutAction::RuledAppsResponse, LayoutAction::RuleUpdated,
    LayoutAction::RulesResponse, LayoutAction::WindowCreated, LayoutAction::WindowAppearing,
    LayoutAction::WindowDestroyed,
    LayoutAction::WindowFrameChanged, LayoutAction::WindowTitleChanged,
    LayoutAction::FrontmostWindowChanged, LayoutAction::LayoutWindow, LayoutAction::LayoutUpdated,
    LayoutAction::LayoutWindowByRule, LayoutAction::ShortcutLayoutWindowByRule,
    LayoutAction::LayoutByRuledApp, LayoutAction::LayoutFrontmostWindow, LayoutAction::ReloadAll,
    LayoutAction::AllRuledApp, LayoutAction::AllRules>;

}  // namespace tilora
