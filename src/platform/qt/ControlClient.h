#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <utility>

class QDeadlineTimer;
class QLocalSocket;

namespace tilora {

// A later `tilora` process's side of a command: connects to the running
// program's socket, checks that a program of this user listens there, sends
// one framed request and reads the framed answer, without an event loop.
class ControlClient {
 public:
  struct Limits {
    std::size_t maxAnswerBytes = 0;
    int timeoutMilliseconds = 0;
  };
  struct Result {
    enum class Outcome {
      // `text` is the answer's message (without its frame).
      answered,
      // Nothing listens at the socket path: no Tilora runs.
      nobodyListens,
      // `text` says what went wrong.
      failed,
    };
    Outcome outcome = Outcome::failed;
    std::string text;
  };

  ControlClient(QString socketPath, Limits limits);

  Result send(const std::string& framedRequest);
  // Sends on a socket already connected and checked; the answer's message, or
  // a failure saying what went wrong.
  Result sendOn(QLocalSocket& socket, const std::string& framedRequest);

 private:
  Result failure(std::string what) const { return {Result::Outcome::failed, std::move(what)}; }
  bool readExactly(QLocalSocket& socket, std::size_t size, std::string& into,
                   const QDeadlineTimer& deadline) const;

  QString socketPath_;
  Limits limits_;
};

}  // namespace tilora
