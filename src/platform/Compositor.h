#pragma once

#include <cstdint>
#include <functional>
#include <map>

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

  bool isRunning() const { return running_; }
  // The handler hears every later change, with the new answer.
  CompositorHandlerId addChangeHandler(Handler handler);
  // Removing a handler that is already gone does nothing.
  void removeChangeHandler(CompositorHandlerId id);

 protected:
  // Takes the new answer; the handlers hear it when it changed. False when it
  // did not.
  bool announce(bool running);

 private:
  bool running_ = false;
  std::map<CompositorHandlerId, Handler> handlers_;
  CompositorHandlerId nextId_ = 1;
};

}  // namespace tilora
