#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace tilora::testing {

// The user "nobody": root drops to it so that file permissions bind.
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process under a user whom file permissions bind:
// "nobody" when this process is root (root reads a file of mode 000), this
// user otherwise. `folder` and everything in it is handed to that user first,
// as a user's own folder would be; the body takes permissions away. The
// body's expectations are reported by the child and fail the test here.
inline void asUserWithoutPrivileges(const std::filesystem::path& folder,
                                    const std::function<void()>& body) {
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) std::perror("lchown");
    }
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) std::perror("chown");
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      std::perror("cannot drop privileges");
      std::_Exit(2);
    }
    body();
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks as a user without privileges failed (see above)";
}

}  // namespace tilora::testing
