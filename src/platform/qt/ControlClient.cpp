/*
 * Runs a command the same way the posix client does, but through QLocalSocket's blocking wait
 * calls, so no event loop is needed. send checks the path with lstat, connects within the timeout
 * and checks the peer's user id. sendOn then writes the request and reads a four-byte header
 * followed by the message it announces. One QDeadlineTimer spans the write and both reads.
 */
#include "platform/qt/ControlClient.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/qt/SocketPeer.h"

namespace tilora {

namespace {

constexpr std::size_t kHeaderBytes = 4;

// Reads the header as a big-endian number: the bytes 00 00 01 2C give 300.
std::uint32_t lengthIn(const std::string& header) {
  std::uint32_t length = 0;
  for (const char byte : header) length = length << 8 | static_cast<unsigned char>(byte);
  return length;
}

}  // namespace

ControlClient::ControlClient(QString socketPath, Limits limits)
    : socketPath_(std::move(socketPath)), limits_(limits) {}

ControlClient::Result ControlClient::send(const std::string& framedRequest) {
  const std::string path = socketPath_.toStdString();
  struct stat status = {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return {Result::Outcome::nobodyListens, {}};
    return failure("Cannot look at " + path + ": " + std::strerror(errno) + ".");
  }
  if (!S_ISSOCK(status.st_mode)) return failure(path + " is not Tilora's socket.");
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  // The connect wait gets the full timeout; the deadline for the exchange starts only in sendOn.
  if (!socket.waitForConnected(limits_.timeoutMilliseconds)) {
    // Refused means a socket file with nothing listening; not found means the path went away after
    // lstat. Both are taken as no Tilora running.
    if (socket.error() == QLocalSocket::ConnectionRefusedError ||
        socket.error() == QLocalSocket::ServerNotFoundError) {
      return {Result::Outcome::nobodyListens, {}};
    }
    return failure("Cannot reach Tilora at " + path + ": " + socket.errorString().toStdString() +
                   ".");
  }
  // The peer is checked on the socket's native descriptor before any request bytes are written.
  const auto peer = SocketPeer::of(socket.socketDescriptor());
  if (!peer) return failure("Cannot tell which program listens on " + path + ".");
  if (peer->uid != ::getuid()) {
    return failure("A program of another user (user id " + std::to_string(peer->uid) +
                   ") listens on " + path + ", where Tilora keeps its socket.");
  }
  return sendOn(socket, framedRequest);
}

ControlClient::Result ControlClient::sendOn(QLocalSocket& socket,
                                            const std::string& framedRequest) {
  const QDeadlineTimer deadline(limits_.timeoutMilliseconds);
  // write only queues the bytes; the loop below waits until all of them have left Qt's buffer.
  socket.write(framedRequest.data(), static_cast<qint64>(framedRequest.size()));
  while (socket.bytesToWrite() > 0) {
    // Each wait gets only the time left on the shared deadline.
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
      return failure("Tilora did not take the command in time.");
    }
  }
  std::string header;
  if (!readExactly(socket, kHeaderBytes, header, deadline)) {
    return failure("Tilora did not answer.");
  }
  const std::uint32_t length = lengthIn(header);
  if (length > limits_.maxAnswerBytes) return failure("Tilora's answer is too long to read.");
  std::string message;
  if (!readExactly(socket, length, message, deadline)) {
    return failure("Tilora's answer did not arrive whole.");
  }
  return {Result::Outcome::answered, std::move(message)};
}

bool ControlClient::readExactly(QLocalSocket& socket, std::size_t size, std::string& into,
                                const QDeadlineTimer& deadline) const {
  // Waits only when nothing is buffered, since bytes may have arrived along with an earlier read;
  // the remaining time is clamped at zero.
  while (into.size() < size) {
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
      return false;
    }
    // Asks for no more than the bytes still missing, so anything past the requested count stays
    // unread in the socket.
    const QByteArray bytes = socket.read(static_cast<qint64>(size - into.size()));
    into.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return true;
}

}  // namespace tilora
