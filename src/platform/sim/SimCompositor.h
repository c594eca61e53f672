#pragma once

#include <map>

#include "platform/Compositor.h"

namespace tilora {

// The simulated desktop's compositing manager, started and stopped by the
// test. Main thread only.
class SimCompositor : public Compositor {
 public:
  bool isRunning() const override { return running_; }
  CompositorHandlerId addChangeHandler(Handler handler) override;
  void removeChangeHandler(CompositorHandlerId id) override;

  // Starts or stops the compositing manager; the handlers hear a change only.
  void setRunning(bool running);

 private:
  bool running_ = false;
  std::map<CompositorHandlerId, Handler> handlers_;
  CompositorHandlerId nextId_ = 1;
};

}  // namespace tilora
