#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace tilora {

// A later `tilora` process's side of a command: connects to the running
// program's socket, checks that a program of this user listens there, sends
// one framed request and reads the framed answer. Plain blocking sockets with
// a deadline: a command starts, asks and ends in a few milliseconds.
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
  // A connection to the socket, closed when it goes.
  class Connection {
   public:
    Connection() = default;
    explicit Connection(int descriptor) : descriptor_(descriptor) {}
    ~Connection();
    Connection(Connection&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}
    Connection& operator=(Connection&&) = delete;

    static Connection failed(int error) {
      Connection connection;
      connection.error_ = error;
      return connection;
    }
    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    // The errno of a connection that could not be made.
    int error() const { return error_; }

   private:
    int descriptor_ = -1;
    int error_ = 0;
  };

  ControlClient(std::string socketPath, Limits limits);

  // Connects to the socket path, without looking at what is there first.
  Connection connect() const;
  Result send(const std::string& framedRequest) const;
  // Sends on a connection already made and checked; the answer's message, or
  // a failure saying what went wrong.
  Result sendOn(const Connection& connection, const std::string& framedRequest) const;

 private:
  Result failure(std::string what) const { return {Result::Outcome::failed, std::move(what)}; }

  std::string socketPath_;
  Limits limits_;
};

}  // namespace tilora
