/*
 * Holds an exclusive flock on a file named after the store file with ".lock" appended. tryLock
 * opens the lock file once, creating it and its folder as needed, and keeps the descriptor across
 * failed attempts. lockWithin calls tryLock every 50 ms until it succeeds or the deadline passes.
 * The lock lasts as long as the descriptor, which the destructor closes.
 */
#include "platform/posix/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace tilora {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Appends to the whole name rather than replacing the extension: store.json gives store.json.lock.
std::filesystem::path lockFileOf(const std::filesystem::path& storeFile) {
  std::filesystem::path lock = storeFile;
  lock += ".lock";
  return lock;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& storeFile) : lockFile_(lockFileOf(storeFile)) {}

StoreLock::~StoreLock() {
  // Closing the descriptor lets go of the lock.
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool StoreLock::tryLock() {
  if (isHeld()) return true;
  if (descriptor_ < 0) {
    std::error_code ignored;
    // Errors are ignored; a folder that cannot be made shows up as open failing below.
    std::filesystem::create_directories(lockFile_.parent_path(), ignored);
    descriptor_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0) {
      problem_ = "Cannot open " + lockFile_.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of blocking; that case is
  // reported as another program holding it.
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    problem_ = errno == EWOULDBLOCK
                   ? "Another Tilora holds " + lockFile_.string()
                   : "Cannot lock " + lockFile_.string() + ": " + std::strerror(errno);
    return false;
  }
  held_ = true;
  problem_.clear();
  return true;
}

bool StoreLock::lockWithin(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!tryLock()) {
    // A lock file that could not be opened will not open by waiting, so only a lock held elsewhere
    // is waited for.
    if (descriptor_ < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace tilora
