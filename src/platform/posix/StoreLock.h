#pragma once

#include <filesystem>
#include <string>

namespace tilora {

// An exclusive lock beside the store file (`<file>.lock`, flock), held by the
// running Tilora for its whole life and by `tilora rules import|export` while
// they work on the file without a running Tilora, so that the two never write
// the store at once. Released when destroyed (or when the process ends).
class StoreLock {
 public:
  explicit StoreLock(const std::filesystem::path& storeFile);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Takes the lock without waiting; false when another process holds it or
  // the lock file cannot be made (see problem).
  bool tryLock();
  // Takes the lock, waiting at most `seconds` for a holder to let go.
  bool lockWithin(double seconds);
  bool isHeld() const { return descriptor_ >= 0 && held_; }
  // Why the lock could not be taken, in words for the user.
  const std::string& problem() const { return problem_; }

 private:
  std::filesystem::path lockFile_;
  int descriptor_ = -1;
  bool held_ = false;
  std::string problem_;
};

}  // namespace tilora
