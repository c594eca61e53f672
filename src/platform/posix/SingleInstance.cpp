/*
 * Decides, for a newly started program, whether a running program of the same user already owns
 * the socket path, and if so hands it the reopen request. handOverToRunningInstance inspects the
 * path with lstat and connects through ControlClient; on a refused connection it removes the stale
 * socket. handOverTo checks the peer's user id and process name before sending. Every refusal goes
 * through blockedBy, which stores the message whatIsInTheWay returns, and a successful hand-over
 * stores the answer.
 */
#include "platform/posix/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/SocketPeer.h"

namespace tilora {

namespace {

// Describes what lstat found, for the message when the path is not a socket; lstat does not follow
// links, so a symbolic link is reported as one.
std::string kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

}  // namespace

// An empty programName is replaced by SocketPeer::processName("self"), so a later copy of the same
// program can be matched against the running one.
SingleInstance::SingleInstance(std::string socketPath, std::string reopenRequest,
                               ControlClient::Limits limits, std::string programName)
    : socketPath_(std::move(socketPath)),
      reopenRequest_(std::move(reopenRequest)),
      limits_(limits),
      programName_(programName.empty() ? SocketPeer::processName("self") : std::move(programName)) {
}

SingleInstance::HandOver SingleInstance::handOverToRunningInstance() {
  const std::string& path = socketPath_;
  struct stat status = {};
  if (::lstat(path.c_str(), &status) != 0) {
    // A missing path means no program has listened there yet.
    if (errno == ENOENT) return HandOver::nobodyListens;
    return blockedBy("Cannot look at " + path + ": " + std::strerror(errno) + ".");
  }
  if (!S_ISSOCK(status.st_mode)) {
    return blockedBy(path + " is in the way: Tilora keeps its socket there, and this is " +
                     kindOf(status.st_mode) + ". Move it away, then open Tilora again.");
  }
  const ControlClient client(socketPath_, limits_);
  const auto connection = client.connect();
  if (connection.isOpen()) return handOverTo(client, connection);
  // Only ECONNREFUSED proves a socket file without a listener; any other error leaves the path
  // untouched.
  if (connection.error() != ECONNREFUSED) {
    return blockedBy("Cannot use the socket " + path + ": " + std::strerror(connection.error()) +
                     ".");
  }
  // Nobody answers: a Tilora that ended left it.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return blockedBy("Cannot remove the socket " + path +
                     " a program that ended left: " + std::strerror(errno) + ".");
  }
  // Reached after the stale socket was removed, or found already gone (ENOENT from unlink), so
  // this program may create its own socket there.
  return HandOver::nobodyListens;
}

SingleInstance::HandOver SingleInstance::handOverTo(const ControlClient& client,
                                                    const ControlClient::Connection& connection) {
  const std::string& path = socketPath_;
  const auto peer = SocketPeer::of(connection.descriptor());
  if (!peer) return blockedBy("Cannot tell which program listens on " + path + ".");
  // The process id is kept as text, because it is both shown in messages and passed to
  // processName.
  const std::string process = std::to_string(peer->pid);
  if (peer->uid != ::getuid()) {
    return blockedBy("A program of another user (user id " + std::to_string(peer->uid) +
                     ", process " + process + ") listens on " + path +
                     ", where Tilora keeps its socket.");
  }
  const std::string name = SocketPeer::processName(process);
  // A program of this user with another name is blocked, so the reopen request only ever goes to a
  // peer named like this program.
  if (name != programName_) {
    return blockedBy("The program \"" + name + "\" (process " + process + ") listens on " + path +
                     ", where Tilora keeps its socket. End it, then open Tilora again.");
  }
  // Reuses the connection already checked rather than connecting again, so the request goes to the
  // very peer whose identity was checked.
  auto result = client.sendOn(connection, reopenRequest_);
  if (result.outcome != ControlClient::Result::Outcome::answered) {
    return blockedBy("Tilora runs (process " + process + ") but did not answer: " + result.text);
  }
  // Set only on success; a failed hand-over leaves the previous answer in place.
  answer_ = std::move(result.text);
  return HandOver::handedOver;
}

SingleInstance::HandOver SingleInstance::blockedBy(std::string what) {
  whatIsInTheWay_ = std::move(what);
  return HandOver::blocked;
}

}  // namespace tilora
