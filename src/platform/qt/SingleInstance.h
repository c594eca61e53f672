#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <string>

class QLocalSocket;

namespace tilora {

// One Tilora per user: the running program listens on a local socket; a
// program started later hands it a reopen request through that socket and
// leaves. Only a Tilora of the same user is handed the request: the peer is
// checked, and a socket nobody answers on is the only thing at that path ever
// removed. Main thread only.
class SingleInstance {
 public:
  // The request a later program sends.
  static constexpr const char* kReopen = "reopen\n";

  enum class HandOver {
    // A Tilora of this user runs and took the request.
    handedOver,
    // Nothing is at the socket path, or a socket a program that ended left
    // there, now removed: this program may listen.
    nobodyListens,
    // Something else is at the socket path: see whatIsInTheWay.
    blocked,
  };

  // `programName`: the process name a running Tilora has (this process's own
  // when empty).
  explicit SingleInstance(QString socketPath, std::string programName = {});
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // $XDG_RUNTIME_DIR/tilora.socket; a per-user name in the temporary folder
  // when the variable is not set.
  static QString defaultSocketPath();

  HandOver handOverToRunningInstance();
  const std::string& programName() const { return programName_; }
  // After a blocked hand-over: what is at the socket path, in words the user
  // can act on.
  const std::string& whatIsInTheWay() const { return whatIsInTheWay_; }
  // Listens for later programs, once the hand-over found nobody listening;
  // `reopen` runs on the main thread for each request. False when the socket
  // cannot be made.
  bool listen(std::function<void()> reopen);

 private:
  HandOver blockedBy(std::string what);
  HandOver handOverTo(QLocalSocket& socket);
  void readRequests();
  void takeRequests(QLocalSocket& socket);

  QString socketPath_;
  std::string programName_;
  QLocalServer server_;
  std::function<void()> reopen_;
  std::string whatIsInTheWay_;
};

}  // namespace tilora
