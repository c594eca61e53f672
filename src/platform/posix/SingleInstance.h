#pragma once

#include <string>

#include "platform/posix/ControlClient.h"

namespace tilora {

// One Tilora per user: the running program listens on a local socket
// (ControlServer); a program started later hands it a reopen request through
// that socket and leaves. Only a Tilora of the same user is handed the
// request: the peer is checked, and a socket nobody answers on is the only
// thing at that path ever removed. Main thread only.
class SingleInstance {
 public:
  enum class HandOver {
    // A Tilora of this user runs and took the request.
    handedOver,
    // Nothing is at the socket path, or a socket a program that ended left
    // there, now removed: this program may listen.
    nobodyListens,
    // Something else is at the socket path: see whatIsInTheWay.
    blocked,
  };

  // `reopenRequest`: the framed request a later program sends; `programName`:
  // the process name a running Tilora has (this process's own when empty).
  SingleInstance(std::string socketPath, std::string reopenRequest, ControlClient::Limits limits,
                 std::string programName = {});
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  HandOver handOverToRunningInstance();
  const std::string& programName() const { return programName_; }
  // After a blocked hand-over: what is at the socket path, in words the user
  // can act on.
  const std::string& whatIsInTheWay() const { return whatIsInTheWay_; }
  // After a hand-over: the running program's answer (without its frame).
  const std::string& answer() const { return answer_; }

 private:
  HandOver blockedBy(std::string what);
  HandOver handOverTo(const ControlClient& client, const ControlClient::Connection& connection);

  std::string socketPath_;
  std::string reopenRequest_;
  ControlClient::Limits limits_;
  std::string programName_;
  std::string whatIsInTheWay_;
  std::string answer_;
};

}  // namespace tilora
