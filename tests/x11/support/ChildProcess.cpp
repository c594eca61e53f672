/*
 * Starts a program with posix_spawnp and can connect pipes to its standard input, its standard
 * output and one extra descriptor number. It then reads those pipes line by line against a
 * deadline. The constructor builds the child's environment from the parent's with the requested
 * changes applied, spawns the program, and closes the child's ends of the pipes in the parent.
 * Each read pipe has its own buffer, so bytes that arrive after a newline are kept for the next
 * call. The destructor closes the pipes, then sends SIGTERM and reaps the child.
 */
#include "x11/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace tilora::testing {

namespace {

// The map lets a change replace a variable of the same name instead of adding a second entry; the
// result comes out sorted by name.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    auto equals = text.find('=');
    variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers point into `texts` and end with a null, as argv and envp must; they stay valid only
// while `texts` lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

void makePipe(int fds[2]) {
  // O_CLOEXEC keeps the parent's ends out of the spawned program; the child still gets its ends,
  // because the copy dup2 makes does not carry close-on-exec.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ChildProcess::ChildProcess(Options options) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1}, report[2] = {-1, -1};
  if (options.talk) {
    makePipe(toChild);
    makePipe(fromChild);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  }
  if (options.reportDescriptor) {
    makePipe(report);
    posix_spawn_file_actions_adddup2(&actions, report[1], *options.reportDescriptor);
  }
  // Copied because `pointers` needs strings it can point into mutably, and they must live until
  // the spawn is done.
  auto arguments = options.arguments;
  auto environment = environmentWith(options.environment);
  auto argv = pointers(arguments);
  auto envp = pointers(environment);
  // posix_spawnp searches PATH for argv[0] and returns an error number rather than setting errno,
  // hence strerror(failed) below.
  const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed in the parent whatever the outcome; if the parent kept a write end
  // open, reading the matching pipe would never see end of file.
  for (int fd : {toChild[0], fromChild[1], report[1]}) {
    if (fd >= 0) close(fd);
  }
  input_ = toChild[1];
  output_ = fromChild[0];
  report_ = report[0];
  if (failed) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + options.arguments.front() + ": " +
                             std::strerror(failed));
  }
}

// Does nothing to the child once `wait` or `terminate` has reaped it, since both set pid_ to -1.
ChildProcess::~ChildProcess() {
  for (int fd : {input_, output_, report_}) {
    if (fd >= 0) close(fd);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    wait();
  }
}

int ChildProcess::wait() {
  // pid_ is reset after the first wait, so a second call or the destructor never waits on a
  // process id already reaped.
  if (pid_ <= 0) return -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child killed by a signal gives -1; for example, after `terminate`, unless the child catches
  // SIGTERM and exits.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcess::terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  return wait();
}

bool ChildProcess::writeLine(const std::string& line) {
  const std::string text = line + "\n";
  // One write call, not retried: a short write counts as failure.
  return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  return readLineFrom(output_, outputBuffer_, timeout);
}

std::optional<std::string> ChildProcess::readReport(std::chrono::milliseconds timeout) {
  return readLineFrom(report_, reportBuffer_, timeout);
}

std::optional<std::string> ChildProcess::readLineFrom(int fd, std::string& buffer,
                                                      std::chrono::milliseconds timeout) {
  // The deadline covers the whole call, across every poll and partial read, not each wait
  // separately.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto newline = buffer.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd waiting{fd, POLLIN, 0};
    // On a poll timeout or interruption the loop comes back here; the time left is computed again
    // and the call ends once it reaches zero.
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[256];
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    // End of file (the child closed the pipe or exited) or a read error ends the call with no
    // line; an unfinished line stays in `buffer`.
    if (count <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(count));
  }
}

}  // namespace tilora::testing
