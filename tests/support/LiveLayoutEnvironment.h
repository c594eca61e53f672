#pragma once

#include <functional>
#include <utility>

#include "arch/Scheduler.h"
#include "layout/Desktop.h"
#include "layout/LayoutGuideLink.h"
#include "layout/LayoutManagerEnvironment.h"
#include "store/CoreDataUtils.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"
#include "store/WindowClient.h"

namespace tilora::testing {

// The layout store's environment as the program builds it: the live rule,
// ruled-application and window clients on the store file behind `data`.
inline LayoutManagerEnvironment liveLayoutEnvironment(CoreDataUtils& data, Scheduler& mainQueue,
                                                      Desktop& desktop, LayoutGuideLink& guide,
                                                      std::function<bool()> isAutoLayoutDisabled) {
  return {.ruleClient = RuleClient::live(data),
          .ruledAppClient = RuledAppClient::live(data),
          .windowClient = WindowClient::live(data),
          .mainQueue = mainQueue,
          .desktop = desktop,
          .guide = guide,
          .isAutoLayoutDisabled = std::move(isAutoLayoutDisabled)};
}

}  // namespace tilora::testing
