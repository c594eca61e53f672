#pragma once

#include <cstdint>
#include <functional>

namespace tilora {

// Names a change handler until it is removed.
using CompositorHandlerId = std::uint64_t;

// Whether a compositing manager runs on the program's screen: overlays are
// translucent and fade where one runs, opaque with cut-out holes where none
// does. The answer is kept up to date from the window system's notices, so
// asking costs nothing. Main thread only; handlers run there.
class Compositor {
 public:
  using Handler = std::function<void(bool running)>;

  virtual ~Compositor() = default;

  virtual bool isRunning() const = 0;
  // The handler hears every later change, with the new answer.
  virtual CompositorHandlerId addChangeHandler(Handler handler) = 0;
  // Removing a handler that is already gone does nothing.
  virtual void removeChangeHandler(CompositorHandlerId id) = 0;
};

}  // namespace tilora
