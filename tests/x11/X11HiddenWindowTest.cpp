#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/x11/X11Window.h"
#include "support/ObservationLog.h"
#include "x11/support/OpenboxSuite.h"
#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::knownWindow;
using testing::ObservationLog;
using testing::TestClient;
using testing::X11TestDesktop;
using testing::XServer;

bool isFrameLine(const std::string& line) {
  return line.starts_with("frame ");
}

// Windows that leave the screen for a while or for good, on Openbox.
class X11HiddenWindowTest : public testing::OpenboxSuite {
 protected:
  // Opens a window and waits until the window manager has framed and shown it.
  std::shared_ptr<X11Window> openFramed(const std::string& name, const std::string& options) {
    const auto id = client.open(name, options);
    std::shared_ptr<X11Window> window;
    EXPECT_TRUE(desktop.waitUntil([&] {
      window = std::dynamic_pointer_cast<X11Window>(knownWindow(*state, id));
      return window && window->followsFrame() && window->placement().extents.top > 0 &&
             window->frame() == window->placement().outer();
    }));
    return window;
  }
};

// Qt and GTK hide a window before destroying it; the window manager then takes
// its border away. That bare window must not reach anyone as the window's frame.
TEST_F(X11HiddenWindowTest, AWindowHiddenBeforeItIsDestroyedAnnouncesNoFrame) {
  auto window = openFramed("a", "class=editor,Editor pid=4600 title=Editor geometry=400x300");
  ASSERT_TRUE(window);
  ObservationLog log(*state);

  client.hide("a");
  // The window manager lets the window go: it stands bare on the root window.
  ASSERT_TRUE(desktop.waitUntil([&] {
    return log.contains("destroyed external Editor") &&
           x11clients::withdrawn(*desktop.connection, window->id()) == true;
  }));
  desktop.settle();
  client.close("a");
  desktop.settle();

  EXPECT_TRUE(std::none_of(log.lines().begin(), log.lines().end(), isFrameLine));
  EXPECT_TRUE(log.frameChanges().empty());
}

// Minimized windows are unmapped too: what happened to them meanwhile is
// announced when they show again.
TEST_F(X11HiddenWindowTest, AMinimizedWindowAnnouncesWhereItIsOnceItShowsAgain) {
  auto window = openFramed("a", "class=editor,Editor pid=4600 title=Editor geometry=400x300");
  ASSERT_TRUE(window);
  client.iconify("a");
  ASSERT_TRUE(desktop.waitUntil([&] { return !window->followsFrame(); }));
  ObservationLog log(*state);

  const Rect target{200, 150, 640, 480};
  ASSERT_TRUE(desktop.frames->setFrame(*window, target));
  ASSERT_TRUE(desktop.waitUntil([&] {
    const auto placement = x11clients::readPlacement(*desktop.connection, window->id());
    return placement && placement->outer() == target;
  }));
  desktop.settle();
  EXPECT_TRUE(log.frameChanges().empty()) << "not while it is minimized";

  ASSERT_TRUE(desktop.frames->setMain(*window));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == target; }));
  ASSERT_FALSE(log.frameChanges().empty());
  EXPECT_EQ(log.frameChanges().back().newFrame, target);
}

}  // namespace
}  // namespace tilora
