/*
 * Tests the local control socket end to end: a ControlServer listening in a temporary folder,
 * framed requests sent by ControlClient or by raw socket writes, and the answers decoded back. The
 * server's handler records each request it gets in `handled`, so a test can check both the answer
 * bytes and whether the handler ran. The server runs on Qt's event loop, so client work runs on
 * another thread through `whileServing` while the test thread processes events. Further cases
 * cover refusing another user and how the client reports a missing, stale or blocking socket file.
 */
#include "platform/qt/ControlServer.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "app/control/ControlProtocol.h"
#include "platform/MessageFrame.h"
#include "platform/posix/ControlClient.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace tilora::testing {
namespace {

namespace fs = std::filesystem;
using Command = ControlRequest::Command;

// Short, so the timeout cases finish quickly; requests that fail for other reasons must be
// answered well before this.
constexpr int kShortTimeout = 300;

std::string framed(const ControlRequest& request) {
  return ControlProtocol::frame(ControlProtocol::encodeRequest(request));
}

// Every byte the server sends on a raw connection after `bytes` were written,
// until it closes the connection (or 5 s pass). No Qt: also used in a child
// process.
std::string talkRaw(const fs::path& path, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The address is zeroed and at most one byte less than the field is copied, so the path stays
  // terminated; a longer path would be cut short.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  std::string received;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    pollfd ready{.fd = fd, .events = POLLIN};
    char buffer[4096];
    // Reads until the server closes (read returns 0), a read error occurs, or five seconds pass
    // with no data.
    while (::poll(&ready, 1, 5000) > 0) {
      const ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(fd);
  return received;
}

// The answer in a frame; a failure saying so when it is not one.
ControlAnswer answerIn(const std::string& bytes) {
  constexpr std::size_t header = MessageFrame::kHeaderBytes;
  // Bytes shorter than a header, or not exactly one frame, become a failure answer that carries
  // the raw bytes, so a failing expectation shows them.
  if (bytes.size() < header) return ControlAnswer::failure("no frame: " + bytes);
  const auto length = MessageFrame::length(bytes);
  if (bytes.size() != header + length) return ControlAnswer::failure("a broken frame: " + bytes);
  return ControlProtocol::decodeAnswer(bytes.substr(header));
}

// Runs Qt's event loop, for the server, until `work` on another thread is done.
template <class Work>
auto whileServing(Work work) {
  // A second thread is needed: the client blocks, and the server can only answer while this thread
  // runs Qt's event loop.
  auto result = std::async(std::launch::async, std::move(work));
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    // Processes events for up to 10 ms at a time, then checks again whether the work is done.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return result.get();
}

// A server in a temporary folder, glued to the protocol as the program is,
// with a handler that counts what it is handed.
class ControlServerTest : public ::testing::Test {
 protected:
  ControlServerTest()
      : server_(
            {.maxRequestBytes = ControlProtocol::kMaxRequestBytes,
             .timeoutMilliseconds = kShortTimeout},
            [this](const std::string& message) {
              // The handler records each request it is given and answers success with its
              // argument, so a "left-half" layout request gets "done: left-half".
              return ControlProtocol::framedAnswerTo(message, [this](const auto& request) {
                handled.push_back(request);
                return ControlAnswer::success("done: " + request.argument);
              });
            },
            [](const std::string& problem) {
              // Problems reported as text are framed as failure answers in the same format as the
              // handler's answers.
              return ControlProtocol::frame(
                  ControlProtocol::encodeAnswer(ControlAnswer::failure(problem)));
            }) {}

  void SetUp() override {
    // Listening in SetUp lets a failure to listen stop the test, with the server's error, before
    // its body runs.
    ASSERT_TRUE(server_.listen(QString::fromStdString(socket.string())))
        << server_.errorString().toStdString();
  }

  ControlClient client() const {
    // The client waits much longer than the server's timeout, so the server's own timeout answer
    // arrives first.
    return ControlClient(socket.string(), {.maxAnswerBytes = ControlProtocol::kMaxAnswerBytes,
                                           .timeoutMilliseconds = 5000});
  }

  TempDir dir;
  const fs::path socket = dir / "tilora.socket";
  std::vector<ControlRequest> handled;

 private:
  ControlServer server_;
};

TEST_F(ControlServerTest, ARequestIsAnsweredByTheHandlerThenTheConnectionCloses) {
  const ControlRequest request{.command = Command::layout, .argument = "left-half"};
  const auto result = whileServing([&] { return client().send(framed(request)); });

  ASSERT_EQ(result.outcome, ControlClient::Result::Outcome::answered) << result.text;
  EXPECT_EQ(ControlProtocol::decodeAnswer(result.text), ControlAnswer::success("done: left-half"));
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled.front(), request);

  struct stat status = {};
  ASSERT_EQ(::stat(socket.c_str(), &status), 0);
  // The socket file may be read and written by its owner only.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ControlServerTest, ARulesFileOfNearlyTheLongestRequestArrivesWhole) {
  // Leaves 200 bytes of the request limit for the frame header and the rest of the encoded
  // request.
  const std::string document(ControlProtocol::kMaxRequestBytes - 200, 'r');
  const auto result = whileServing([&] {
    return client().send(framed({.command = Command::rulesImport, .document = document}));
  });

  ASSERT_EQ(result.outcome, ControlClient::Result::Outcome::answered) << result.text;
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled.front().document, document);
}

// What is not a whole well-formed request in time gets a failure answer, and
// the handler never sees it.
TEST_F(ControlServerTest, WhatIsNotAWholeRequestInTimeGetsAFailureAnswerUnhandled) {
  const std::string tooLong("\x00\x10\x00\x01", 4);  // one byte over the limit
  // Each case pairs the bytes written with a phrase that the failure text must contain.
  const std::pair<std::string, std::string> cases[] = {
      {ControlProtocol::frame("{\"version\": 1, \"command\": "), "not a JSON object"},
      {ControlProtocol::frame("reopen\n"), "not a JSON object"},
      {ControlProtocol::frame(R"({"version":1,"command":"format-disk"})"), "Unknown command"},
      {tooLong + "{}", "longer than Tilora reads"},
      {std::string("\xff\xff\xff\xff", 4), "longer than Tilora reads"},
      {framed({.command = Command::status}).substr(0, 20), "did not arrive in time"},
      {std::string("\x00\x00", 2), "did not arrive in time"},
  };
  for (const auto& [bytes, problem] : cases) {
    SCOPED_TRACE(problem);
    QElapsedTimer clock;
    clock.start();
    const ControlAnswer answer = answerIn(whileServing([&] { return talkRaw(socket, bytes); }));
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.text.find(problem), std::string::npos) << answer.text;
    // Only the incomplete cases may wait for the timeout; every other case must be answered
    // sooner.
    if (problem != "did not arrive in time") {
      EXPECT_LT(clock.elapsed(), kShortTimeout) << "answered at once, not at the timeout";
    }
  }
  EXPECT_TRUE(handled.empty());
}

// Root drops to "nobody" in a child process, which reaches the socket through
// a folder everyone may enter: the server itself must refuse it.
TEST_F(ControlServerTest, AnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can connect as another user";
  // With the folder and socket open to everyone, only the server's own check can refuse the other
  // user.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(socket.c_str(), 0777), 0);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  // Flushing before the fork keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    // Supplementary groups go first, then the group, then the user, because once the user is
    // switched the process can no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      // Exit code 3 tells the parent the switch failed, so the test is skipped rather than failed;
      // _Exit skips the teardown the child inherited.
      std::_Exit(3);
    }
    const std::string received = talkRaw(socket, framed({.command = Command::status}));
    // The child hands the raw answer bytes to the parent through the pipe, and the parent decodes
    // them.
    [[maybe_unused]] auto written = ::write(report[1], received.data(), received.size());
    std::_Exit(0);
  }
  ::close(report[1]);
  int status = 0;
  // The read ends when the child exits and its write end closes; it runs off the main thread so
  // the server can answer the child meanwhile.
  const std::string received = whileServing([&] {
    std::string bytes;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(report[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
    ::waitpid(child, &status, 0);
    return bytes;
  });
  ::close(report[0]);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    GTEST_SKIP() << "cannot switch to the user nobody";
  }
  const ControlAnswer answer = answerIn(received);
  EXPECT_FALSE(answer.ok);
  EXPECT_NE(answer.text.find("Only the user who runs Tilora may send it commands"),
            std::string::npos)
      << answer.text;
  EXPECT_TRUE(handled.empty());
}

TEST(ControlClientTest, NobodyListeningIsToldApartFromWhatIsInTheWay) {
  TempDir dir;
  const auto sendTo = [](const fs::path& path) {
    return ControlClient(path.string(), {.maxAnswerBytes = 1024, .timeoutMilliseconds = 1000})
        .send(framed({.command = Command::status}));
  };
  // No file at the path counts as nobody listening.
  EXPECT_EQ(sendTo(dir / "missing.socket").outcome, ControlClient::Result::Outcome::nobodyListens);

  // A socket a program that ended left behind.
  const fs::path stale = dir / "stale.socket";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
  // Bound but never listened on, this leaves a socket file that refuses connections.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  EXPECT_EQ(sendTo(stale).outcome, ControlClient::Result::Outcome::nobodyListens);
  // The client leaves the stale socket file where it is.
  EXPECT_TRUE(fs::is_socket(stale));

  // An ordinary file at the socket path is reported as a failure, not as nobody listening.
  writeFile(dir / "file.socket", "not a socket");
  const auto blocked = sendTo(dir / "file.socket");
  EXPECT_EQ(blocked.outcome, ControlClient::Result::Outcome::failed);
  EXPECT_NE(blocked.text.find("is not Tilora's socket"), std::string::npos) << blocked.text;
}

}  // namespace
}  // namespace tilora::testing
