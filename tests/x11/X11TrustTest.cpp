/*
 * Tests X11Trust's verdict and its explanation in three situations: no reachable display, a
 * Wayland session without X, and a live server before and after a window manager starts.
 * ScopedVariable sets or clears the session variables for one test, so the message depends only on
 * what that test chose.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/x11/X11Trust.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::XServer;

// Sets an environment variable for one test and restores it afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied into old_ before setenv or unsetenv runs, since the pointer getenv
    // returned may not outlive that change.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(X11TrustTest, UntrustedWithoutADisplayAndSaysSo) {
  ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  ScopedVariable session("XDG_SESSION_TYPE", nullptr);
  X11Trust trust(std::string(":4095"));
  EXPECT_FALSE(trust.isProcessTrusted(false));
  // rfind with position 0 returns 0 only when the message starts with this text.
  EXPECT_EQ(trust.whatIsMissing().rfind("No X display: cannot connect to \":4095\"", 0), 0u)
      << trust.whatIsMissing();
}

TEST(X11TrustTest, AWaylandSessionWithoutXIsNamedAsSuch) {
  ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
  X11Trust trust(std::string(":4095"));
  EXPECT_FALSE(trust.isProcessTrusted(true));
  EXPECT_NE(trust.whatIsMissing().find("Wayland session without X11 access"), std::string::npos)
      << trust.whatIsMissing();
}

TEST(X11TrustTest, UntrustedUntilAWindowManagerRunsThenTrusted) {
  XServer server;
  X11Trust trust(server.display());
  EXPECT_FALSE(trust.isProcessTrusted(false));
  EXPECT_EQ(trust.whatIsMissing().rfind("No EWMH window manager is running", 0), 0u)
      << trust.whatIsMissing();

  // The same object goes from untrusted to trusted, so each call checks again rather than keeping
  // the result from construction.
  server.startWindowManager();
  EXPECT_TRUE(trust.isProcessTrusted(false));
  EXPECT_TRUE(trust.isProcessTrusted(true));
  EXPECT_EQ(trust.whatIsMissing(), "");
}

}  // namespace
}  // namespace tilora
