#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/KeyEvents.h"

namespace tilora {

// A key tap whose events stop reaching the program's callback once closed,
// for the end of the program: the tap's own thread may deliver a key after
// the owners that handle keys are gone. Every other call goes to `Tap` as it
// is. The callback runs under a lock that `close` takes too, so `close`
// returns only after a delivery in progress has finished.
template <class Tap>
class ClosableKeyTap : public Tap {
 public:
  using Tap::Tap;
  using typename Tap::Callback;

  bool start(Callback callback) override {
    {
      std::lock_guard lock(line_->mutex);
      line_->callback = std::move(callback);
    }
    return Tap::start([line = line_](const KeyEvent& event) {
      std::lock_guard lock(line->mutex);
      return line->callback ? line->callback(event) : TapVerdict::pass;
    });
  }

  // Main thread. Later events pass untouched.
  void close() {
    std::lock_guard lock(line_->mutex);
    line_->callback = nullptr;
  }

 private:
  // Shared with the tap's thread, which may outlive this part of the object.
  struct Line {
    std::mutex mutex;
    Callback callback;
  };

  std::shared_ptr<Line> line_ = std::make_shared<Line>();
};

}  // namespace tilora
