/*
 * Checks StoreLock, an exclusive lock on a .lock file beside the store. tryLock() fails while
 * another holder has the lock and reports why in problem(), and lockWithin() waits up to a limit.
 * Destroying the holder releases the lock, and a lock file that cannot be opened is reported as a
 * problem.
 */
#include "platform/posix/StoreLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <thread>

#include "support/TempDir.h"

namespace tilora::testing {
namespace {

// flock locks belong to an open file description: two locks in one process
// meet as two processes would.
class StoreLockTest : public ::testing::Test {
 protected:
  TempDir dir;
  // The test never makes the tilora folder, and the stat of the lock file inside it still
  // succeeds, so locking makes the folder.
  std::filesystem::path store = dir / "tilora" / "Tilora3.sqlite";
};

TEST_F(StoreLockTest, ASecondLockFailsWhileTheFirstIsHeldAndSucceedsAfterwards) {
  auto first = std::make_unique<StoreLock>(store);
  ASSERT_TRUE(first->tryLock()) << first->problem();
  EXPECT_TRUE(first->isHeld());

  StoreLock second(store);
  EXPECT_FALSE(second.tryLock());
  EXPECT_FALSE(second.isHeld());
  EXPECT_FALSE(second.problem().empty());
  // A short wait also fails, since the first lock is still held.
  EXPECT_FALSE(second.lockWithin(0.1));

  // Destroying the first StoreLock releases its lock, and the later success clears problem().
  first.reset();
  EXPECT_TRUE(second.tryLock()) << second.problem();
  EXPECT_TRUE(second.problem().empty());
}

TEST_F(StoreLockTest, TheLockFileSitsBesideTheStoreForItsOwnerOnly) {
  StoreLock lock(store);
  ASSERT_TRUE(lock.tryLock()) << lock.problem();
  struct stat status {};
  ASSERT_EQ(::stat((dir / "tilora" / "Tilora3.sqlite.lock").c_str(), &status), 0);
  // Only the owner may read and write the lock file.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(StoreLockTest, WaitingTakesTheLockOnceTheHolderLetsGo) {
  auto holder = std::make_unique<StoreLock>(store);
  ASSERT_TRUE(holder->tryLock());
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // Releases the lock from another thread after 120 ms, well inside the waiter's limit of 10.
    holder.reset();
  });
  StoreLock waiter(store);
  EXPECT_TRUE(waiter.lockWithin(10));
  release.join();
}

TEST_F(StoreLockTest, ALockFileThatCannotBeMadeIsAProblemNotAWait) {
  writeFile(dir / "plain", "not a folder");
  StoreLock lock(dir / "plain" / "Tilora3.sqlite");
  // The parent path is a plain file, so the lock file cannot be opened, and problem() says so.
  EXPECT_FALSE(lock.lockWithin(10));
  EXPECT_NE(lock.problem().find("Cannot open"), std::string::npos) << lock.problem();
}

}  // namespace
}  // namespace tilora::testing
