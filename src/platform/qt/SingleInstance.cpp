#include "platform/qt/SingleInstance.h"

#include <unistd.h>
#include <QDir>
#include <QLocalSocket>
#include <utility>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

// Milliseconds a later program waits for the running one to answer.
constexpr int kHandOverTimeout = 2000;

}  // namespace

SingleInstance::SingleInstance(QString socketPath) : socketPath_(std::move(socketPath)) {}

QString SingleInstance::defaultSocketPath() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
    return QDir(runtime).filePath(QStringLiteral("tilora.socket"));
  }
  return QDir(QDir::tempPath()).filePath(QStringLiteral("tilora-%1.socket").arg(getuid()));
}

bool SingleInstance::handOverToRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(kHandOverTimeout)) return false;
  socket.write(kReopen);
  bool sent = socket.waitForBytesWritten(kHandOverTimeout);
  socket.disconnectFromServer();
  return sent;
}

bool SingleInstance::listen(std::function<void()> reopen) {
  reopen_ = std::move(reopen);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(socketPath_);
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
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [this, socket] { takeRequests(*socket); });
    takeRequests(*socket);
  }
}

void SingleInstance::takeRequests(QLocalSocket& socket) {
  while (socket.canReadLine()) {
    if (socket.readLine() == kReopen) reopen_();
  }
}

}  // namespace tilora
