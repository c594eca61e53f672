/*
 * Tests the single-instance handover over a Unix socket in a temporary folder. A later program
 * connects to the socket path, sends a framed reopen request and waits for the answer; if nobody
 * answers it reports nobodyListens. A regular file, folder, link, another program's socket or
 * another user's Tilora at the path leaves it blocked, with a description of what is there, and
 * the path untouched. The running side is a ControlServer wired to ControlProtocol framing.
 * Foreign listeners are forked child processes that keep their socket open until the helper object
 * kills them.
 */
#include "platform/posix/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/control/ControlProtocol.h"
#include "platform/qt/ControlServer.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace tilora::testing {
namespace {

namespace fs = std::filesystem;

// A Unix socket bound to `path`, listening; -1 on failure.
int listenOn(const fs::path& path) {
  // SOCK_CLOEXEC keeps the descriptor out of programs started with exec.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // Copies at most the array's size minus one; the zeroed address keeps the last byte 0, so the
  // path is always terminated and longer paths are cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Another program, named `name`, listening on `path` until the object goes.
class ForeignListener {
 public:
  // `user`: the user it runs as, when not this one (root only).
  ForeignListener(const fs::path& path, const char* name, std::optional<uid_t> user = {}) {
    // One byte goes from child to parent, 'y' once listening and 'n' otherwise, so the constructor
    // returns only after the child has bound or failed.
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, name);
      // The group is changed before the user, since after dropping to an unprivileged uid setgid
      // is no longer allowed. _Exit leaves the child without running the test process's exit
      // handlers.
      if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) std::_Exit(1);
      // The listening descriptor is never closed, so the socket keeps listening for the child's
      // whole life.
      const char answer = listenOn(path) >= 0 ? 'y' : 'n';
      [[maybe_unused]] auto written = ::write(ready[1], &answer, 1);
      // The child never returns into the test code; it waits here until killed.
      for (;;) ::pause();
    }
    char answer = 'n';
    // answer stays 'n' unless a 'y' is read.
    [[maybe_unused]] auto read = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    listening_ = answer == 'y';
  }
  ~ForeignListener() {
    // pid_ stays -1 when the pipe could not be made.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  bool listening() const { return listening_; }

 private:
  pid_t pid_ = -1;
  bool listening_ = false;
};

QString qPath(const fs::path& path) {
  return QString::fromStdString(path.string());
}

// A program at `path` handing over as Tilora does.
SingleInstance programAt(const fs::path& path) {
  // The reopen request is framed once here. Answers are capped at the protocol's answer size and
  // each exchange has a 2 s timeout.
  return SingleInstance(
      path.string(),
      ControlProtocol::frame(
          ControlProtocol::encodeRequest({.command = ControlRequest::Command::reopen})),
      {.maxAnswerBytes = ControlProtocol::kMaxAnswerBytes, .timeoutMilliseconds = 2000});
}

// The running program's server: answers each request with `handle`.
ControlServer serverFor(std::function<ControlAnswer(const ControlRequest&)> handle) {
  // The first callback decodes a request and frames the handler's answer; the second turns a
  // problem string into a framed failure answer.
  return ControlServer(
      {.maxRequestBytes = ControlProtocol::kMaxRequestBytes, .timeoutMilliseconds = 2000},
      [handle](const std::string& message) {
        return ControlProtocol::framedAnswerTo(message, handle);
      },
      [](const std::string& problem) {
        return ControlProtocol::frame(
            ControlProtocol::encodeAnswer(ControlAnswer::failure(problem)));
      });
}

TEST(SingleInstanceTest, ALaterProgramHandsAReopenRequestToTheRunningOne) {
  TempDir dir;
  const fs::path path = dir / "tilora.socket";
  SingleInstance running = programAt(path);
  // Before the server listens, the path has no listener.
  EXPECT_EQ(running.handOverToRunningInstance(), SingleInstance::HandOver::nobodyListens);
  std::vector<ControlRequest> requests;
  ControlServer server = serverFor([&](const ControlRequest& request) {
    requests.push_back(request);
    return ControlAnswer::success("");
  });
  ASSERT_TRUE(server.listen(qPath(path)));

  // The later program waits for the answer: the running one serves meanwhile.
  auto handOver = std::async(std::launch::async, [&] {
    SingleInstance later = programAt(path);
    return std::pair(later.handOverToRunningInstance(), later.answer());
  });
  // Polls with a zero wait and lets Qt process events for up to 10 ms per pass, so the server
  // accepts and answers while the other thread waits.
  while (handOver.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  const auto [outcome, answer] = handOver.get();
  EXPECT_EQ(outcome, SingleInstance::HandOver::handedOver);
  EXPECT_EQ(ControlProtocol::decodeAnswer(answer), ControlAnswer::success(""));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().command, ControlRequest::Command::reopen);
}

TEST(SingleInstanceTest, ReplacesTheSocketOfAProgramThatEnded) {
  TempDir dir;
  const int stale = listenOn(dir / "tilora.socket");
  ASSERT_GE(stale, 0);
  ::close(stale);  // the socket file stays, and nobody answers on it

  SingleInstance program = programAt(dir / "tilora.socket");
  EXPECT_EQ(program.handOverToRunningInstance(), SingleInstance::HandOver::nobodyListens);
  ControlServer server =
      serverFor([](const ControlRequest&) { return ControlAnswer::success(""); });
  // Listening succeeds, so the stale socket file was replaced.
  EXPECT_TRUE(server.listen(qPath(dir / "tilora.socket")));
}

// Whatever is at the socket path and is not a socket a Tilora of this user
// listens on or left behind: the program says what is in the way, and leaves
// it where it is.
TEST(SingleInstanceTest, WhatElseIsAtTheSocketPathIsSaidAndLeftAlone) {
  const std::pair<std::string, std::function<void(const fs::path&)>> cases[] = {
      {"regular file", [](const fs::path& path) { writeFile(path, "the user's file"); }},
      {"folder", [](const fs::path& path) { fs::create_directory(path); }},
      {"symbolic link",
       [](const fs::path& path) { fs::create_symlink(path.parent_path() / "elsewhere", path); }},
  };
  for (const auto& [kind, place] : cases) {
    SCOPED_TRACE(kind);
    // A fresh folder per case, so each case finds only its own object at the path.
    TempDir dir;
    const fs::path path = dir / "tilora.socket";
    place(path);

    SingleInstance program = programAt(path);
    EXPECT_EQ(program.handOverToRunningInstance(), SingleInstance::HandOver::blocked);
    EXPECT_NE(program.whatIsInTheWay().find(path.string() + " is in the way"), std::string::npos)
        << program.whatIsInTheWay();
    EXPECT_NE(program.whatIsInTheWay().find(kind), std::string::npos) << program.whatIsInTheWay();
    // symlink_status examines the link itself; its target is never created, so fs::exists on the
    // path alone would be false.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
  }
}

TEST(SingleInstanceTest, AnotherProgramListeningOnTheSocketIsNamedAndLeftAlone) {
  TempDir dir;
  const fs::path path = dir / "tilora.socket";
  ForeignListener squatter(path, "squatter");
  ASSERT_TRUE(squatter.listening());

  SingleInstance program = programAt(path);
  EXPECT_EQ(program.handOverToRunningInstance(), SingleInstance::HandOver::blocked);
  EXPECT_NE(program.whatIsInTheWay().find("\"squatter\""), std::string::npos)
      << program.whatIsInTheWay();
  // The other program's socket file is still there.
  EXPECT_TRUE(fs::is_socket(path));
}

TEST(SingleInstanceTest, ATiloraOfAnotherUserOnTheSocketIsSaidAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a program as another user";
  TempDir dir;
  // The child runs as kNobody, so the folder must belong to that user for it to create the socket
  // there.
  ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
  const fs::path path = dir / "tilora.socket";
  SingleInstance program = programAt(path);
  // Given the program's own name, the child looks like a Tilora instance run by another user.
  ForeignListener other(path, program.programName().c_str(), kNobody);
  ASSERT_TRUE(other.listening());

  EXPECT_EQ(program.handOverToRunningInstance(), SingleInstance::HandOver::blocked);
  EXPECT_NE(program.whatIsInTheWay().find("another user"), std::string::npos)
      << program.whatIsInTheWay();
  EXPECT_TRUE(fs::is_socket(path));
}

}  // namespace
}  // namespace tilora::testing
