#pragma once

#include <functional>

#include "arch/Scheduler.h"
#include "layout/Desktop.h"
#include "layout/LayoutGuideLink.h"
#include "layout/ScreenFrames.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"
#include "store/WindowClient.h"

namespace tilora {

// What the layout store's reducer reaches outside its state.
struct LayoutManagerEnvironment {
  RuleClient ruleClient;
  RuledAppClient ruledAppClient;
  WindowClient windowClient;
  Scheduler& mainQueue;
  // Screens, window frames and the observation layer's windows.
  Desktop& desktop;
  LayoutGuideLink& guide;
  // The user's "Enable Auto Layout" switch, turned off.
  std::function<bool()> isAutoLayoutDisabled;

  ScreenFrames frames() const { return ScreenFrames(desktop); }
};

}  // namespace tilora
