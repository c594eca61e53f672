#pragma once

#include <QLocalServer>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>

class QLocalSocket;

namespace tilora {

// The running program's side of the commands later `tilora` processes send:
// listens on the local socket and reads one framed request per connection,
// answers it and closes the connection. Only the user who runs the program is
// served; a request too long or too slow to arrive is refused unread. Deals in
// bytes: what the messages mean is the handler's business. Main thread only.
class ControlServer {
 public:
  struct Limits {
    std::size_t maxRequestBytes = 0;
    int timeoutMilliseconds = 0;
  };
  // The request's message (without its frame) to the framed answer.
  using Handler = std::function<std::string(const std::string& message)>;
  // A problem with the connection, in words, to the framed failure answer.
  using FailureAnswer = std::function<std::string(const std::string& problem)>;

  ControlServer(Limits limits, Handler handler, FailureAnswer failureAnswer);
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // False when the socket cannot be made at `socketPath` (see errorString).
  bool listen(const QString& socketPath);
  QString errorString() const { return server_.errorString(); }

 private:
  void acceptConnections();
  void serve(QLocalSocket& socket);
  void readRequest(QLocalSocket& socket);
  static void answer(QLocalSocket& socket, const std::string& framedAnswer);

  Limits limits_;
  Handler handler_;
  FailureAnswer failureAnswer_;
  QLocalServer server_;
};

}  // namespace tilora
