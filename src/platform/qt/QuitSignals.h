#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tilora {

// SIGTERM and SIGINT end the program the way its Quit does, on Qt's event
// loop: the signal handler only writes the signal to a pipe, and `quit` runs
// on the main thread when the loop reads it. One per process; the signals get
// their default handling back when it goes.
class QuitSignals {
 public:
  explicit QuitSignals(std::function<void()> quit);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void readPipe();

  std::function<void()> quit_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tilora
