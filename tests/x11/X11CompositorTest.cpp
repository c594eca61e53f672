/*
 * Runs xcompmgr on a private X server and checks that X11Compositor's isRunning follows it. It
 * also checks that each added change handler hears every start and end exactly once. Both tests
 * skip when /usr/bin/xcompmgr is not executable. The first test watches a manager start and then
 * stop. The second checks that a compositor built after a manager is already up reports it at
 * once.
 */
#include "platform/x11/X11Compositor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "x11/support/ChildProcess.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::ChildProcess;
using testing::X11TestDesktop;
using testing::XServer;

bool xcompmgrInstalled() {
  return access("/usr/bin/xcompmgr", X_OK) == 0;
}

TEST(X11CompositorTest, FollowsACompositingManagerStartingAndEnding) {
  if (!xcompmgrInstalled()) GTEST_SKIP() << "xcompmgr is not installed";
  XServer server;
  X11TestDesktop desktop(server.display());
  X11Compositor compositor(*desktop.connection);
  std::vector<bool> heard;
  compositor.addChangeHandler([&heard](bool running) { heard.push_back(running); });
  EXPECT_FALSE(compositor.isRunning());

  auto manager = std::make_unique<ChildProcess>(ChildProcess::Options{
      .arguments = {"xcompmgr"}, .environment = {{"DISPLAY", server.display()}}});
  ASSERT_TRUE(desktop.waitUntil([&] { return compositor.isRunning(); }));

  // Destroying the ChildProcess is what the next wait relies on to end xcompmgr.
  manager.reset();
  ASSERT_TRUE(desktop.waitUntil([&] { return !compositor.isRunning(); }));
  // The handler was added after construction, so the initial false is not heard; exactly one true
  // then one false means no repeated or missed notification.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(X11CompositorTest, SeesACompositingManagerAlreadyRunning) {
  if (!xcompmgrInstalled()) GTEST_SKIP() << "xcompmgr is not installed";
  XServer server;
  X11TestDesktop desktop(server.display());
  X11Compositor watcher(*desktop.connection);
  ChildProcess manager({.arguments = {"xcompmgr"}, .environment = {{"DISPLAY", server.display()}}});
  // The first watcher only tells when xcompmgr has taken over; the check on `later` below has no
  // wait, so it must see the manager from its constructor alone.
  ASSERT_TRUE(desktop.waitUntil([&] { return watcher.isRunning(); }));

  X11Compositor later(*desktop.connection);
  EXPECT_TRUE(later.isRunning());
}

}  // namespace
}  // namespace tilora
