#pragma once

#include "platform/Compositor.h"

namespace tilora {

// The simulated desktop's compositing manager, started and stopped by the
// test. Main thread only.
class SimCompositor : public Compositor {
 public:
  // Starts or stops the compositing manager; the handlers hear a change only.
  void setRunning(bool running) { announce(running); }
};

}  // namespace tilora
