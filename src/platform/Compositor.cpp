/*
 * Keeps Compositor's handlers in a map keyed by ids from a counter starting at 1, never reused;
 * announce notifies them in id order, only on changes.
 */
#include "platform/Compositor.h"

#include <utility>

namespace tilora {

CompositorHandlerId Compositor::addChangeHandler(Handler handler) {
  const CompositorHandlerId id = nextId_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void Compositor::removeChangeHandler(CompositorHandlerId id) {
  handlers_.erase(id);
}

bool Compositor::announce(bool running) {
  if (running == running_) return false;
  running_ = running;
  for (const auto& [id, handler] : handlers_) handler(running);
  return true;
}

}  // namespace tilora
