/*
 * Asks the kernel for a local socket peer's credentials and reads a process's name from /proc.
 */
#include "platform/SocketPeer.h"

#include <fstream>

namespace tilora {

std::optional<ucred> SocketPeer::of(int descriptor) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
    return std::nullopt;
  }
  return credentials;
}

std::string SocketPeer::processName(const std::string& process) {
  std::ifstream in("/proc/" + process + "/comm");
  std::string name;
  // Reads one line, so comm's trailing newline is left out. An unreadable file leaves the name
  // empty.
  std::getline(in, name);
  return name;
}

}  // namespace tilora
