#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>

namespace tilora {

// Who is at the other end of a connected local socket, as the kernel tells.
struct SocketPeer {
  static std::optional<ucred> of(int descriptor);
  // The name a process has (/proc/<pid>/comm); empty when it cannot be read.
  static std::string processName(const std::string& process);
};

}  // namespace tilora
