#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>

class QLocalSocket;

namespace tilora {

// One Tilora per user: the running program listens on a local socket; a
// program started later hands it a reopen request through that socket and
// leaves. Main thread only.
class SingleInstance {
 public:
  // The request a later program sends.
  static constexpr const char* kReopen = "reopen\n";

  explicit SingleInstance(QString socketPath);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // $XDG_RUNTIME_DIR/tilora.socket; a per-user name in the temporary folder
  // when the variable is not set.
  static QString defaultSocketPath();

  // True when a program is listening and took the reopen request.
  bool handOverToRunningInstance();
  // Listens for later programs, replacing a socket left by one that ended;
  // `reopen` runs on the main thread for each request. False when the socket
  // cannot be made.
  bool listen(std::function<void()> reopen);

 private:
  void readRequests();
  void takeRequests(QLocalSocket& socket);

  QString socketPath_;
  QLocalServer server_;
  std::function<void()> reopen_;
};

}  // namespace tilora
