#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilora {

// The frame around each message on the command socket: a 4-byte big-endian
// length, then that many bytes. The command line, the running program's
// server and the protocol all read and write it here.
struct MessageFrame {
  static constexpr std::size_t kHeaderBytes = 4;

  // The message in its frame.
  static std::string wrap(std::string_view message);
  // The length a frame's header announces; `header` holds kHeaderBytes bytes.
  static std::uint32_t length(std::string_view header);
};

}  // namespace tilora
