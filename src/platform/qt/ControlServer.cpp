/*
 * Serves one framed request per local-socket connection. `listen` hands each new connection to
 * `serve`, which checks the peer's user id, arms a single-shot timeout and reads on every
 * readyRead. `readRequest` waits until the header and the whole message are buffered, then gives
 * the message to the handler. `answer` writes whichever reply comes first and marks the socket
 * with a property, so later data and the timeout are ignored, then disconnects. A socket deletes
 * itself on disconnect, taking its timer with it.
 */
#include "platform/qt/ControlServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <cstdint>
#include <utility>

#include "platform/MessageFrame.h"
#include "platform/SocketPeer.h"

namespace tilora {

namespace {

constexpr auto kHeaderBytes = static_cast<qint64>(MessageFrame::kHeaderBytes);
// Marks a connection that was answered: whatever else arrives is not read,
// and its timeout has nothing more to say.
constexpr const char* kAnswered = "tiloraAnswered";

}  // namespace

ControlServer::ControlServer(Limits limits, Handler handler, FailureAnswer failureAnswer)
    : limits_(limits), handler_(std::move(handler)), failureAnswer_(std::move(failureAnswer)) {}

bool ControlServer::listen(const QString& socketPath) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath)) return false;
  // Qt leaves the user's execute bit set, which a socket has no use for.
  ::chmod(server_.fullServerName().toLocal8Bit().constData(), 0600);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_,
                   [this] { acceptConnections(); });
  return true;
}

void ControlServer::acceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) serve(*socket);
}

void ControlServer::serve(QLocalSocket& socket) {
  QObject::connect(&socket, &QLocalSocket::disconnected, &socket, &QObject::deleteLater);
  const auto peer = SocketPeer::of(static_cast<int>(socket.socketDescriptor()));
  // A peer whose credentials cannot be read is refused like another user's, before any byte of the
  // request is read.
  if (!peer || peer->uid != ::getuid()) {
    answer(socket, failureAnswer_("Only the user who runs Tilora may send it commands."));
    return;
  }
  // Parented to the socket, so the timer goes with the socket's deleteLater and cannot fire on a
  // deleted socket.
  auto* timer = new QTimer(&socket);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, &socket, [this, &socket] {
    answer(socket, failureAnswer_("The request did not arrive in time."));
  });
  timer->start(limits_.timeoutMilliseconds);
  QObject::connect(&socket, &QLocalSocket::readyRead, &socket,
                   [this, &socket] { readRequest(socket); });
  // Read once at once, so bytes already buffered before readyRead was connected are not left
  // waiting for more data.
  readRequest(socket);
}

void ControlServer::readRequest(QLocalSocket& socket) {
  if (socket.property(kAnswered).toBool() || socket.bytesAvailable() < kHeaderBytes) return;
  // Peek leaves the header buffered. If the length says 100 but only 60 body bytes have arrived,
  // the check below returns, and the next readyRead reads the same header again.
  const std::uint32_t length = MessageFrame::length(socket.peek(kHeaderBytes).toStdString());
  // Checked against the header alone, so an oversized request is refused before its body is
  // buffered.
  if (length > limits_.maxRequestBytes) {
    answer(socket, failureAnswer_("The request is longer than Tilora reads (" +
                                  std::to_string(limits_.maxRequestBytes) + " bytes)."));
    return;
  }
  if (socket.bytesAvailable() < kHeaderBytes + length) return;
  socket.skip(kHeaderBytes);
  const QByteArray message = socket.read(length);
  answer(socket, handler_(message.toStdString()));
}

void ControlServer::answer(QLocalSocket& socket, const std::string& framedAnswer) {
  // The first answer wins: a timeout firing after the handler has answered writes nothing.
  if (socket.property(kAnswered).toBool()) return;
  socket.setProperty(kAnswered, true);
  socket.write(framedAnswer.data(), static_cast<qint64>(framedAnswer.size()));
  socket.disconnectFromServer();
}

}  // namespace tilora
