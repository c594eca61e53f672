/*
 * Keeps change handlers under ids from an increasing counter; setRunning calls every handler with
 * the new state, and a call that repeats the current state calls none.
 */
#include "platform/sim/SimCompositor.h"

#include <utility>

namespace tilora {

CompositorHandlerId SimCompositor::addChangeHandler(Handler handler) {
  const CompositorHandlerId id = nextId_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void SimCompositor::removeChangeHandler(CompositorHandlerId id) {
  handlers_.erase(id);
}

void SimCompositor::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  for (const auto& [id, handler] : handlers_) handler(running);
}

}  // namespace tilora
