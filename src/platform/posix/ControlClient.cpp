/*
 * Sends one framed request to the running program over a Unix stream socket and reads back its
 * framed answer, all within one deadline. send first checks the path with lstat, so that a missing
 * path or a refused connection counts as nobody listening. It then checks that the peer's user id
 * matches this process's before handing over to sendOn. sendOn writes the whole request, reads the
 * fixed-size header, decodes the length, rejects lengths above maxAnswerBytes and reads exactly
 * that many bytes. waitFor, writeAll and readExactly share the caller's absolute deadline, so a
 * slow step shortens every later one instead of each getting a fresh timeout.
 */
#include "platform/posix/ControlClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/MessageFrame.h"
#include "platform/SocketPeer.h"

namespace tilora {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or the deadline has passed.
bool waitFor(int descriptor, short events, Clock::time_point deadline) {
  // Recomputes the time left on each pass, so a poll interrupted by a signal (EINTR) resumes with
  // the shorter remainder. For example, a 300 ms deadline interrupted at 120 ms polls again for
  // about 180 ms.
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Zero or less means the deadline has passed, so a timeout is reported without polling again.
    if (left <= 0) return false;
    pollfd watched{descriptor, events, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left));
    // Any positive count counts as ready, including POLLHUP or POLLERR; the following send or recv
    // then reports the actual error.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// EPIPE error instead of SIGPIPE ending the process. MSG_DONTWAIT keeps the call from blocking
// past the deadline.
bool writeAll(int descriptor, const std::string& bytes, Clock::time_point deadline) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    if (!waitFor(descriptor, POLLOUT, deadline)) return false;
    const ssize_t sent = ::send(descriptor, bytes.data() + written, bytes.size() - written,
                                MSG_NOSIGNAL | MSG_DONTWAIT);
    // EAGAIN and EINTR only retry through waitFor; any other error fails the whole write.
    if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (sent > 0) written += static_cast<std::size_t>(sent);
  }
  return true;
}

// Appends to `into` until it holds `size` bytes. Each recv asks for at most the buffer's size or
// the remainder, so it never reads past the requested count.
bool readExactly(int descriptor, std::size_t size, std::string& into, Clock::time_point deadline) {
  char buffer[16384];
  while (into.size() < size) {
    if (!waitFor(descriptor, POLLIN, deadline)) return false;
    const std::size_t wanted = std::min(sizeof buffer, size - into.size());
    const ssize_t got = ::recv(descriptor, buffer, wanted, MSG_DONTWAIT);
    // Zero from recv means the peer closed before the full count arrived, which is a failure
    // rather than a retry.
    if (got == 0) return false;
    if (got < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

// Only an open descriptor is closed; a moved-from or failed Connection holds -1.
ControlClient::Connection::~Connection() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

ControlClient::ControlClient(std::string socketPath, Limits limits)
    : socketPath_(std::move(socketPath)), limits_(limits) {}

// Returns either an open Connection or a failed one carrying the errno of the step that failed;
// callers tell them apart with isOpen.
ControlClient::Connection ControlClient::connect() const {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path or longer leaves no room for the terminating NUL, so it fails as
  // ENAMETOOLONG instead of being cut.
  if (socketPath_.size() >= sizeof address.sun_path) return Connection::failed(ENAMETOOLONG);
  // Copies the terminating NUL too (size + 1), which the check above guarantees fits.
  std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  // SOCK_CLOEXEC keeps the descriptor out of programs this process starts.
  Connection connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!connection.isOpen()) return Connection::failed(errno);
  if (::connect(connection.descriptor(), reinterpret_cast<const sockaddr*>(&address),
                sizeof address) != 0) {
    return Connection::failed(errno);
  }
  return connection;
}

// lstat comes before connect for two reasons. It tells a missing path (nobody listens) apart from
// something else at the path. It also does not follow a symbolic link, so only a real socket is
// connected to.
ControlClient::Result ControlClient::send(const std::string& framedRequest) const {
  struct stat status = {};
  if (::lstat(socketPath_.c_str(), &status) != 0) {
    if (errno == ENOENT) return {Result::Outcome::nobodyListens, {}};
    return failure("Cannot look at " + socketPath_ + ": " + std::strerror(errno) + ".");
  }
  if (!S_ISSOCK(status.st_mode)) return failure(socketPath_ + " is not Tilora's socket.");
  const Connection connection = connect();
  if (!connection.isOpen()) {
    // ECONNREFUSED means a socket file with no listener. ENOENT means the path went away between
    // lstat and connect. Both are taken as no Tilora running.
    if (connection.error() == ECONNREFUSED || connection.error() == ENOENT) {
      return {Result::Outcome::nobodyListens, {}};
    }
    return failure("Cannot reach Tilora at " + socketPath_ + ": " +
                   std::strerror(connection.error()) + ".");
  }
  const auto peer = SocketPeer::of(connection.descriptor());
  if (!peer) return failure("Cannot tell which program listens on " + socketPath_ + ".");
  // Compares against the real user id, so a socket of another user is refused before any request
  // bytes are written.
  if (peer->uid != ::getuid()) {
    return failure("A program of another user (user id " + std::to_string(peer->uid) +
                   ") listens on " + socketPath_ + ", where Tilora keeps its socket.");
  }
  return sendOn(connection, framedRequest);
}

ControlClient::Result ControlClient::sendOn(const Connection& connection,
                                            const std::string& framedRequest) const {
  // One deadline covers the write, the header and the body. With timeoutMilliseconds 2000, a write
  // that takes 1500 ms leaves 500 ms for the whole answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(limits_.timeoutMilliseconds);
  const int descriptor = connection.descriptor();
  if (!writeAll(descriptor, framedRequest, deadline)) {
    return failure("Tilora did not take the command in time.");
  }
  std::string header;
  if (!readExactly(descriptor, MessageFrame::kHeaderBytes, header, deadline)) {
    return failure("Tilora did not answer.");
  }
  // Only the bytes after the header are read as the message, so this length is the message's size.
  // Checking it against maxAnswerBytes before reading keeps a header from making the client wait
  // for, or buffer, an arbitrarily large answer.
  const std::uint32_t length = MessageFrame::length(header);
  if (length > limits_.maxAnswerBytes) return failure("Tilora's answer is too long to read.");
  std::string message;
  if (!readExactly(descriptor, length, message, deadline)) {
    return failure("Tilora's answer did not arrive whole.");
  }
  return {Result::Outcome::answered, std::move(message)};
}

}  // namespace tilora
