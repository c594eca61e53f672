/*
 * Writes a crash report file when the process receives one of five fatal signals, then lets the
 * signal end the process with its default action. install creates the folder, copies its path into
 * a fixed buffer, warms up backtrace, sets up an alternate stack and registers onCrash for each
 * signal. Inside the handler, SignalSafeText builds the file name and header without allocating.
 * writeReport then streams the backtrace straight into the file descriptor.
 */
#include "platform/posix/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <ctime>
#include <system_error>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

// The signals handled; signalName names exactly these and falls back to a generic word for any
// other.
constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
// Longest folder path accepted, counting its NUL; install refuses longer ones instead of cutting
// them.
constexpr std::size_t kPathCapacity = 4096;

// Set before the handler is installed; read only by the handler.
char reportFolder[kPathCapacity];

// A fixed-size text built without allocating, for use in the signal handler.
class SignalSafeText {
 public:
  // Copies until the text ends or only one byte is left for the NUL, silently cutting the rest.
  // The buffer stays NUL-terminated after every append.
  void append(const char* text) {
    while (*text && length_ + 1 < sizeof(buffer_)) buffer_[length_++] = *text++;
    buffer_[length_] = '\0';
  }
  // Collects decimal digits least significant first, then copies them back reversed. For 305,
  // digits holds 5, 0, 3 and the buffer gets 3, 0, 5. The do-while makes 0 print as "0".
  // Twenty-four places cover the twenty digits of the largest unsigned long long.
  void append(unsigned long long number) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count > 0 && length_ + 1 < sizeof(buffer_)) buffer_[length_++] = digits[--count];
    buffer_[length_] = '\0';
  }
  const char* text() const { return buffer_; }
  std::size_t length() const { return length_; }

 private:
  // The 64 extra bytes cover "/crash-", two numbers of up to 20 digits, "-" and ".txt": 52 bytes
  // in all.
  char buffer_[kPathCapacity + 64] = {};
  std::size_t length_ = 0;
};

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

// Loops because write may write less than asked; on an error or zero it gives up, as nothing more
// can be done inside the handler.
void writeText(int fd, const SignalSafeText& text) {
  const char* data = text.text();
  std::size_t left = text.length();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// The report is named <folder>/crash-<seconds>-<pid>.txt and created with mode 0600, so only its
// owner can read it.
void writeReport(int signal) {
  const auto now = static_cast<unsigned long long>(time(nullptr));
  SignalSafeText path;
  path.append(reportFolder);
  path.append("/crash-");
  path.append(now);
  path.append("-");
  path.append(static_cast<unsigned long long>(getpid()));
  path.append(".txt");
  int fd = open(path.text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // Without a file there is nowhere to report, so onCrash goes straight on to ending the process.
  if (fd < 0) return;
  SignalSafeText header;
  header.append("Tilora crashed\nsignal: ");
  header.append(static_cast<unsigned long long>(signal));
  header.append(" (");
  header.append(signalName(signal));
  header.append(")\ntime: ");
  header.append(now);
  header.append(" (seconds since 1970, UTC)\nbacktrace:\n");
  writeText(fd, header);
  void* frames[kMaxFrames];
  // backtrace_symbols_fd writes one line per frame straight to the descriptor, where
  // backtrace_symbols would allocate.
  int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  close(fd);
}

// Restores the default action and raises the signal again, so the process ends with the same
// signal status as it would without a handler.
void onCrash(int signal) {
  writeReport(signal);
  // Let the signal end the process as it would have without us.
  struct sigaction original = {};
  original.sa_handler = SIG_DFL;
  sigemptyset(&original.sa_mask);
  sigaction(signal, &original, nullptr);
  // The signal being handled stays blocked while the handler runs, so the raised one is delivered
  // under the default action once onCrash returns.
  raise(signal);
}

bool installAlternateStack() {
  // Static, so it exists before any crash and needs no allocation; 64 KiB gives the handler its
  // own frames when the main stack is exhausted.
  static std::array<char, 64 * 1024> stack;
  stack_t alternate = {};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  return sigaltstack(&alternate, nullptr) == 0;
}

}  // namespace

bool CrashHandler::install(const std::filesystem::path& folder) {
  std::error_code error;
  // Errors come back only through `error`; a folder that already exists is not an error.
  std::filesystem::create_directories(folder, error);
  const std::string text = folder.string();
  if (error || text.size() >= kPathCapacity) {
    debugLog("No crash reports: cannot use the folder ", text);
    return false;
  }
  // The handler reads this buffer, so it must hold the full path with its NUL before sigaction
  // runs below.
  std::memcpy(reportFolder, text.c_str(), text.size() + 1);
  // The first backtrace loads the unwinder, which allocates: do it now, not
  // in the handler.
  void* warmUp[1];
  backtrace(warmUp, 1);
  if (!installAlternateStack())
    debugLog("No alternate signal stack; stack overflows go unreported.");
  struct sigaction action = {};
  action.sa_handler = onCrash;
  // SA_ONSTACK runs onCrash on the alternate stack when one was set up; on an exhausted main
  // stack, the handler would otherwise fault again.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Return values are not checked; a signal keeps its old action if sigaction fails for it.
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  return true;
}

}  // namespace tilora
