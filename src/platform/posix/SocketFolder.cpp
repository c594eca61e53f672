/*
 * Chooses the folder for the socket and makes sure it is a real folder owned by this user, which
 * only this user may enter. prepare creates the folder with mode 0700 when missing and opens it
 * without following a symbolic link. checkOpened then checks the owner and mode through that
 * descriptor and tightens the mode if needed. Each failure comes back as a message for the user;
 * no message means the folder is ready.
 */
#include "platform/posix/SocketFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tilora {

namespace {

constexpr mode_t kOwnerOnly = 0700;

// Reads errno, so it must be called right after the failing call.
std::string failed(const std::string& what, const std::filesystem::path& folder) {
  return "Cannot " + what + " " + folder.string() +
         ", the folder of Tilora's socket: " + std::strerror(errno) + ".";
}

// Checks the folder through a descriptor, so that what is checked is what is
// tightened even if the path is swapped meanwhile.
std::optional<std::string> checkOpened(int descriptor, const std::filesystem::path& folder) {
  struct stat status = {};
  if (::fstat(descriptor, &status) != 0) return failed("look at", folder);
  // Compared with the effective user id, the one the process creates its files as.
  if (status.st_uid != ::geteuid()) {
    return folder.string() + ", the folder of Tilora's socket, belongs to another user (user id " +
           std::to_string(status.st_uid) + "). Remove it, then start Tilora again.";
  }
  // Also masks in the setuid, setgid and sticky bits, so any mode other than exactly 0700 is
  // tightened; for example, 0755 becomes 0700.
  if ((status.st_mode & 07777) != kOwnerOnly && ::fchmod(descriptor, kOwnerOnly) != 0) {
    return failed("restrict the access to", folder);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path SocketFolder::defaultFolder() {
  // An unset or relative XDG_RUNTIME_DIR falls back to the folder under /tmp named with the real
  // user id.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && std::filesystem::path(runtime).is_absolute()) {
    return std::filesystem::path(runtime) / "tilora";
  }
  return std::filesystem::path("/tmp") / ("tilora-" + std::to_string(::getuid()));
}

std::optional<std::string> SocketFolder::prepare(const std::filesystem::path& folder) {
  // EEXIST is accepted here; whatever already exists at the path is examined below. The umask may
  // narrow the 0700 mode, but never widens it.
  if (::mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return failed("make", folder);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_DIRECTORY makes any other non-folder
    // fail with ENOTDIR, so both are reported as something in the way.
    if (errno == ENOTDIR || errno == ELOOP) {
      return folder.string() +
             " is in the way: Tilora keeps its socket in a folder there, and this is not a "
             "folder. Move it away, then start Tilora again.";
    }
    return failed("open", folder);
  }
  // The result is kept before closing, so the descriptor is closed whatever the check found.
  auto problem = checkOpened(descriptor, folder);
  ::close(descriptor);
  return problem;
}

}  // namespace tilora
