#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tilora::testing {

// A program the X11 tests run, ended (SIGTERM, then waited for) when the
// object goes away unless it has exited before.
class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments;
    // Set (or replaced) in the child's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // Connects the child's standard input and output to this process.
    bool talk = false;
    // A pipe whose write end the child gets as this descriptor number.
    std::optional<int> reportDescriptor;
  };

  explicit ChildProcess(Options options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool isRunning() const { return pid_ > 0; }
  // Waits for the child to end; its exit status, or -1 when it did not exit normally.
  int wait();
  // Sends SIGTERM and waits, as `wait` does.
  int terminate();
  // Writes a line to the child's standard input.
  bool writeLine(const std::string& line);
  // The next line of the child's standard output (or of the report pipe);
  // absent when none comes before `timeout`.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  std::optional<std::string> readReport(std::chrono::milliseconds timeout);

 private:
  static std::optional<std::string> readLineFrom(int fd, std::string& buffer,
                                                 std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int report_ = -1;
  std::string outputBuffer_;
  std::string reportBuffer_;
};

}  // namespace tilora::testing
