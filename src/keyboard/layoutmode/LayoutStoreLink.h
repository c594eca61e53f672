#pragma once

#include <functional>

#include "layout/LayoutManagerAction.h"
#include "platform/WindowObservation.h"

namespace tilora {

class LayoutManager;

// What layout mode needs of the layout store: its front-most window, and a way
// to hand it layout commands. Main thread only.
struct LayoutStoreLink {
  // The layout store's front-most window; null when there is none.
  std::function<WindowRef()> frontmostWindow;
  std::function<void(LayoutManagerAction)> send;

  // The link to the store `layout` owns, which must outlive the link.
  static LayoutStoreLink to(LayoutManager& layout);
};

}  // namespace tilora
