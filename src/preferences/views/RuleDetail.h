#pragma once

#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "store/RecordId.h"

class QWidget;

namespace tilora {

// The Rules pane's detail side for the rule `rule`, without a parent.
QWidget* makeRuleDetail(PreferenceStore& store, RecordId rule, PreferenceLinks& links);

}  // namespace tilora
