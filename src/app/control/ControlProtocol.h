#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "app/control/ControlRequest.h"

namespace tilora {

// The messages between a `tilora` command and the running program: one
// request and one answer per connection, each a frame of a 4-byte big-endian
// length and that many bytes of UTF-8 JSON carrying the protocol's version.
// Anything that is not a well-formed request of this version decodes to an
// error text, which the running program answers with, changing nothing.
struct ControlProtocol {
  static constexpr int kVersion = 1;
  // The longest request the running program reads (a rules file travels in one).
  static constexpr std::size_t kMaxRequestBytes = 1024 * 1024;
  // The longest answer a command reads.
  static constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;
  // How long either side waits for the other's whole message.
  static constexpr int kTimeoutMilliseconds = 3000;

  // The frame around a message.
  static std::string frame(std::string_view message);

  static std::string encodeRequest(const ControlRequest& request);
  // The request, or why it is not one.
  static std::variant<ControlRequest, std::string> decodeRequest(std::string_view message);
  static std::string encodeAnswer(const ControlAnswer& answer);
  // The answer; a failure answer saying what was wrong when it is not one.
  static ControlAnswer decodeAnswer(std::string_view message);

  // The running program's framed answer to a request's message: `handle`'s
  // answer to a well-formed request; a failure saying what is wrong, without
  // calling `handle`, to anything else.
  static std::string framedAnswerTo(
      std::string_view message, const std::function<ControlAnswer(const ControlRequest&)>& handle);
};

}  // namespace tilora
