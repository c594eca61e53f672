#pragma once

#include <functional>

#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceType.h"

class QWidget;

namespace tilora {

// Makes the pane of `pane`, without a parent; `select` selects another pane
// of the window. None for `usage`, which has no pane.
QWidget* makePane(PreferenceType pane, PreferenceLinks& links,
                  const std::function<void(PreferenceType)>& select);

}  // namespace tilora
