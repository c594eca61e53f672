#pragma once

#include <vector>

#include "arch/SharedList.h"
#include "platform/Uuid.h"
#include "store/AppInfo.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the editor of one rule shows: the rule as last stored, every ruled app
// and the application list. `id` is given by the preference store, which
// keeps one such state per rule; the rules' states share their lists.
struct RuleDetailState {
  Uuid id;
  RuleMirror rule;
  SharedList<RuledAppMirror> ruledApps;
  SharedList<AppInfo> apps;

  bool operator==(const RuleDetailState&) const = default;
};

}  // namespace tilora
