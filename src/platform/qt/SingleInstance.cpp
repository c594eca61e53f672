/*
 * A program started later runs handOverToRunningInstance: it inspects the socket path with lstat,
 * connects through QLocalSocket, checks the listener's user id and process name, and writes
 * kReopen. A refused connection means a stale socket, which is unlinked so that this program can
 * then call listen. Every refusal goes through blockedBy, which stores the message for
 * whatIsInTheWay. The listening side takes each connection from QLocalServer and calls reopen for
 * each complete line equal to kReopen.
 */
#include "platform/qt/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

// Milliseconds a later program waits for the running one to answer.
constexpr int kHandOverTimeout = 2000;

// The process's name as the kernel keeps it; empty when it cannot be read.
std::string processName(const std::string& process) {
  // Opening fails when the process is gone; getline then leaves name empty.
  std::ifstream in("/proc/" + process + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

std::optional<ucred> peerOf(qintptr descriptor) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // On a connected client socket, SO_PEERCRED gives the pid and uid of the process that made the
  // listening socket.
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
      0) {
    return std::nullopt;
  }
  return credentials;
}

std::string kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

}  // namespace

// processName("self") reads this process's own comm name.
SingleInstance::SingleInstance(QString socketPath, std::string programName)
    : socketPath_(std::move(socketPath)),
      programName_(programName.empty() ? processName("self") : std::move(programName)) {}

QString SingleInstance::defaultSocketPath() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // A relative value is ignored.
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
    return QDir(runtime).filePath(QStringLiteral("tilora.socket"));
  }
  // The user id in the name keeps users apart in the shared temporary folder.
  return QDir(QDir::tempPath()).filePath(QStringLiteral("tilora-%1.socket").arg(getuid()));
}

SingleInstance::HandOver SingleInstance::handOverToRunningInstance() {
  const std::string path = socketPath_.toStdString();
  struct stat status = {};
  // lstat does not follow a symbolic link, so a link at the path is reported as one.
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return HandOver::nobodyListens;
    return blockedBy("Cannot look at " + path + ": " + std::strerror(errno) + ".");
  }
  if (!S_ISSOCK(status.st_mode)) {
    return blockedBy(path + " is in the way: Tilora keeps its socket there, and this is " +
                     kindOf(status.st_mode) + ". Move it away, then open Tilora again.");
  }
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (socket.waitForConnected(kHandOverTimeout)) return handOverTo(socket);
  // Only a refusal means a socket with no listener; a timeout or denied access blocks instead of
  // removing anything.
  if (socket.error() != QLocalSocket::ConnectionRefusedError) {
    return blockedBy("Cannot use the socket " + path + ": " + socket.errorString().toStdString() +
                     ".");
  }
  // Nobody answers: a Tilora that ended left it.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return blockedBy("Cannot remove the socket " + path +
                     " a program that ended left: " + std::strerror(errno) + ".");
  }
  return HandOver::nobodyListens;
}

SingleInstance::HandOver SingleInstance::handOverTo(QLocalSocket& socket) {
  const std::string path = socketPath_.toStdString();
  const auto peer = peerOf(socket.socketDescriptor());
  if (!peer) return blockedBy("Cannot tell which program listens on " + path + ".");
  const std::string process = std::to_string(peer->pid);
  // The user is checked first, so another user's process is blocked before its name is read.
  if (peer->uid != ::getuid()) {
    return blockedBy("A program of another user (user id " + std::to_string(peer->uid) +
                     ", process " + process + ") listens on " + path +
                     ", where Tilora keeps its socket.");
  }
  const std::string name = processName(process);
  // A process that ended meanwhile reads as an empty name and blocks too.
  if (name != programName_) {
    return blockedBy("The program \"" + name + "\" (process " + process + ") listens on " + path +
                     ", where Tilora keeps its socket. End it, then open Tilora again.");
  }
  socket.write(kReopen);
  // sent means the bytes left this side within the timeout, not that the running program acted on
  // them.
  const bool sent = socket.waitForBytesWritten(kHandOverTimeout);
  socket.disconnectFromServer();
  if (!sent) return blockedBy("Tilora runs (process " + process + ") but did not answer.");
  return HandOver::handedOver;
}

SingleInstance::HandOver SingleInstance::blockedBy(std::string what) {
  whatIsInTheWay_ = std::move(what);
  return HandOver::blocked;
}

bool SingleInstance::listen(std::function<void()> reopen) {
  reopen_ = std::move(reopen);
  // UserAccessOption limits access to the socket to this user.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath_)) {
    debugLog("Cannot listen for later instances at ", socketPath_.toStdString(), ": ",
             server_.errorString().toStdString());
    return false;
  }
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { readRequests(); });
  return true;
}

void SingleInstance::readRequests() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    // Each socket is deleted once its peer disconnects.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [this, socket] { takeRequests(*socket); });
    // Read at once, since a request may have arrived before readyRead was connected.
    takeRequests(*socket);
  }
}

void SingleInstance::takeRequests(QLocalSocket& socket) {
  while (socket.canReadLine()) {
    // readLine keeps the newline, which kReopen also ends with; other lines are dropped, and a
    // partial line waits for the rest.
    if (socket.readLine() == kReopen) reopen_();
  }
}

}  // namespace tilora
