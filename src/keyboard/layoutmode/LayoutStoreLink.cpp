/*
 * Builds a link whose functions capture `layout` by reference, reading its front-most window and
 * forwarding actions only when called.
 */
#include "keyboard/layoutmode/LayoutStoreLink.h"

#include <utility>

#include "layout/LayoutManager.h"

namespace tilora {

LayoutStoreLink LayoutStoreLink::to(LayoutManager& layout) {
  return {.frontmostWindow = [&layout] { return layout.state().frontmostWindow; },
          .send = [&layout](LayoutManagerAction action) { layout.send(std::move(action)); }};
}

}  // namespace tilora
