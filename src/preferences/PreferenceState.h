#pragma once

#include <vector>

#include "platform/Uuid.h"
#include "preferences/RuleDetailState.h"
#include "store/AppInfo.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the preference window's panes show of the object store: the
// application list (the extra apps first, then the catalogue), every ruled
// app and every rule as last loaded, and one editor state per rule, in the
// order of `rules`. Edits in an editor change its own `rule`, not `rules`,
// until the next rules response.
struct PreferenceState {
  Uuid id = Uuid::random();
  std::vector<AppInfo> apps;
  std::vector<RuledAppMirror> ruledApps;
  std::vector<RuleMirror> rules;
  // Identified by their `id`s, which are unique.
  std::vector<RuleDetailState> rulesDetail;

  // The editor state with this id; null when there is none.
  RuleDetailState* ruleDetail(const Uuid& detailId);

  bool operator==(const PreferenceState&) const = default;
};

}  // namespace tilora
