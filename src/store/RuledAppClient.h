#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arch/Effect.h"
#include "store/CoreDataUtils.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// The stores' access to the per-application settings: excluded, main window
// only, attached rule. Every operation does its work in the object store when
// called, saves, and returns an effect that emits every ruled app once, in
// fetch order. A toggle deletes the application's record once it carries
// nothing: no rule and both flags off.
struct RuledAppClient {
  using RuledApps = std::vector<RuledAppMirror>;

  std::function<Effect<RuledApps>()> all;
  // Flips "Main Window Only" of the application.
  std::function<Effect<RuledApps>(std::string bundleID)> toggleMainOnly;
  // Flips "Excluded" of the application.
  std::function<Effect<RuledApps>(std::string bundleID)> toggleExcluded;
  // Attaches the application to `rule`, or detaches it when it already has
  // that rule. Emits nothing and changes nothing when the rule is gone.
  std::function<Effect<RuledApps>(std::string bundleID, RuleMirror rule)> toggleRuledApp;

  static RuledAppClient live(CoreDataUtils& data);
};

}  // namespace tilora
