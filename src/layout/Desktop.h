#pragma once

#include <memory>

#include "arch/Scheduler.h"
#include "platform/Screens.h"
#include "platform/WindowFrames.h"
#include "platform/WindowObservation.h"

namespace tilora {

// What the layout engine needs of the platform, in one place. The composition
// root makes one and hands it by reference to every owner that lays out windows.
struct Desktop {
  ScreenServices& screenServices;
  WindowFrames& windowFrames;
  Scheduler& mainQueue;
  // Null until window observation is ready; the window event dispatch fills it in.
  std::shared_ptr<ObservationState> observation;
};

}  // namespace tilora
