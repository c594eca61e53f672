/*
 * Turns SIGTERM and SIGINT into a call of `quit` on Qt's event loop. The constructor makes a
 * non-blocking pipe, stores its write end where the handler reads it, watches the read end with a
 * QSocketNotifier and installs the handler last. The handler writes one byte per signal, and
 * readPipe drains them. The destructor restores default handling before it closes the pipe.
 */
#include "platform/qt/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

namespace tilora {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT};

// The pipe's write end, for the handler.
std::atomic<int> pipeForHandler{-1};

extern "C" void onQuitSignal(int signal) {
  // write may change errno, and the interrupted code may be reading errno, so it is put back.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(pipeForHandler.load(), &byte, 1);
  errno = savedErrno;
}

void handleWith(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot make a pipe for the quit signals");
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  pipeForHandler.store(writeEnd_);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { readPipe(); });
  handleWith(onQuitSignal);
}

QuitSignals::~QuitSignals() {
  handleWith(SIG_DFL);
  pipeForHandler.store(-1);
  notifier_.reset();
  ::close(readEnd_);
  ::close(writeEnd_);
}

void QuitSignals::readPipe() {
  char bytes[16];
  bool signalled = false;
  while (::read(readEnd_, bytes, sizeof bytes) > 0) signalled = true;
  if (signalled) quit_();
}

}  // namespace tilora
