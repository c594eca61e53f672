#pragma once

#include "layout/LayoutResult.h"
#include "platform/WindowObservation.h"

namespace tilora {

// A layout result bound to the window it is meant for.
struct LayoutOperation {
  LayoutResult layout;
  WindowRef window;
};

}  // namespace tilora
