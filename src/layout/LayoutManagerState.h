#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "store/RecordId.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the layout store knows: the rules and per-application settings as last
// loaded, which open windows it has laid out and which remembered record each
// one is bound to, the front-most window, and the rule hotkey's area counter.
struct LayoutManagerState {
  Uuid id = Uuid::random();
  std::vector<RuleMirror> rules;
  std::vector<RuledAppMirror> ruledApps;
  // Window identity → the remembered-layout record bound to the open window.
  std::unordered_map<Uuid, RecordId> layouts;
  // Window identity → the bundle identifier of every window laid out (or
  // restored) and not yet seen destroyed.
  std::unordered_map<Uuid, std::string> windows;
  // The last front-most main window reported; null when none.
  WindowRef frontmostWindow;
  // Bundle identifiers whose windows are never laid out.
  std::vector<std::string> blockApps;
  // The area the next press of `lastCustomRuleID`'s hotkey takes.
  int customRuleLayoutIndex = 0;
  std::optional<RecordId> lastCustomRuleID;

  // The program's own windows first (empty text when it has no bundle
  // identifier), then system overlays and launchers that must never move.
  static std::vector<std::string> blockedBundleIds(const std::string& ownBundleId);
  static LayoutManagerState initial(const std::string& ownBundleId);

  bool operator==(const LayoutManagerState&) const = default;
};

}  // namespace tilora
