#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/x11/X11SizeHints.h"
#include "platform/x11/X11Window.h"
#include "x11/support/OpenboxSuite.h"
#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::knownWindow;
using testing::TestClient;
using testing::X11TestDesktop;
using testing::XServer;

class X11WindowFramesTest : public testing::OpenboxSuite {
 protected:
  FrameExtents extentsOf(const TrackedWindow& window) {
    const auto& x11 = dynamic_cast<const X11Window&>(window);
    auto placement = x11clients::readPlacement(*desktop.connection, x11.id());
    return placement ? placement->extents : FrameExtents{};
  }
};

TEST_F(X11WindowFramesTest, AnAppliedFrameIsTheOuterFrame) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=300x200+40+40");
  ASSERT_TRUE(window);
  const FrameExtents extents = extentsOf(*window);
  // Openbox decorates windows: the outer frame is larger than the client.
  EXPECT_GT(extents.top, 0);

  const Rect target{200, 150, 640, 480};
  ASSERT_TRUE(desktop.frames->setFrame(*window, target));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == target; })) << window->frame().x;
  EXPECT_EQ(desktop.frames->position(*window), target.origin());
  EXPECT_EQ(desktop.frames->size(*window), target.size());
  const auto& x11 = dynamic_cast<const X11Window&>(*window);
  auto placement = x11clients::readPlacement(*desktop.connection, x11.id());
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->client,
            (Rect{200 + extents.left, 150 + extents.top, 640 - extents.left - extents.right,
                  480 - extents.top - extents.bottom}));
}

TEST_F(X11WindowFramesTest, AWindowKeepsItsMinimumSize) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=600x500+40+40 min=500x400");
  ASSERT_TRUE(window);
  const FrameExtents extents = extentsOf(*window);
  ASSERT_TRUE(desktop.frames->setFrame(*window, Rect::from(window->frame().origin(), {200, 100})));
  ASSERT_TRUE(desktop.waitUntil(
      [&] { return window->frame().width < 600 + extents.left + extents.right; }));
  EXPECT_EQ(window->frame().size(),
            (Size{500 + extents.left + extents.right, 400 + extents.top + extents.bottom}));
}

TEST_F(X11WindowFramesTest, AFrameAskedForIsReadBackBeforeTheWindowManagerAnswers) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=600x500+40+40 min=500x400");
  ASSERT_TRUE(window);
  const FrameExtents extents = extentsOf(*window);
  const Rect asked{700, 300, 200, 100};
  // What the window will take: the position asked for, at its minimum size.
  const Rect taken{700, 300, 500 + extents.left + extents.right,
                   400 + extents.top + extents.bottom};

  // The server is held for us alone, so the window manager answers only after
  // the frame has been read back.
  xcb_grab_server(desktop.connection->raw());
  ASSERT_TRUE(desktop.frames->setFrame(*window, asked));
  EXPECT_EQ(desktop.frames->position(*window), taken.origin());
  EXPECT_EQ(desktop.frames->size(*window), taken.size());
  xcb_ungrab_server(desktop.connection->raw());
  xcb_flush(desktop.connection->raw());

  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == taken; }));
  EXPECT_EQ(desktop.frames->position(*window), taken.origin());
  EXPECT_EQ(desktop.frames->size(*window), taken.size());
}

// Of the frames asked for in one turn the last one goes out, and once the
// window manager has carried it out the server is believed again: a window
// moved by someone else right after is read where it is.
TEST_F(X11WindowFramesTest, AFrameCarriedOutGivesWayToTheNextMove) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=300x200+40+40");
  ASSERT_TRUE(window);
  const Rect asked{500, 400, 640, 480};
  ASSERT_TRUE(desktop.frames->setFrame(*window, {100, 100, 400, 300}));
  ASSERT_TRUE(desktop.frames->setFrame(*window, asked));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == asked; }));

  // Someone else moves the window near the corner (north-west gravity: the
  // window manager puts the frame's corner there).
  auto& x = *desktop.connection;
  const auto& x11 = dynamic_cast<const X11Window&>(*window);
  const std::uint32_t corner[] = {20, 30};
  xcb_configure_window(x.raw(), x11.id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
  xcb_flush(x.raw());
  const Point moved{20, 30};
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame().origin() == moved; }));
  EXPECT_EQ(desktop.frames->position(*window), moved);
  EXPECT_EQ(desktop.frames->size(*window), asked.size());
}

TEST_F(X11WindowFramesTest, FullScreenCoversTheScreenAndReturns) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=300x200+40+40");
  ASSERT_TRUE(window);
  const Rect windowed = window->frame();
  ASSERT_TRUE(desktop.frames->setFullscreen(*window, true));
  ASSERT_TRUE(desktop.waitUntil([&] {
    return window->isFullscreen() &&
           window->frame() == Rect{0, 0, XServer::kWidth, XServer::kHeight};
  }));
  ASSERT_TRUE(desktop.frames->setFullscreen(*window, false));
  ASSERT_TRUE(
      desktop.waitUntil([&] { return !window->isFullscreen() && window->frame() == windowed; }));
}

// A client sets new size hints: a frame asked for afterwards is read back at
// the new minimum size at once.
TEST_F(X11WindowFramesTest, ChangedSizeHintsAreHeardOf) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=600x500+40+40 min=500x400");
  ASSERT_TRUE(window);
  const FrameExtents extents = extentsOf(*window);
  auto& x = *desktop.connection;
  // WM_SIZE_HINTS with only the minimum size set: 300×200.
  std::array<std::uint32_t, 18> hints{};
  hints[0] = 1 << 4;
  hints[5] = 300;
  hints[6] = 200;
  const auto& x11 = dynamic_cast<const X11Window&>(*window);
  xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, x11.id(), XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
  desktop.settle();

  ASSERT_TRUE(desktop.frames->setFrame(*window, {700, 300, 200, 100}));
  const Size taken{300 + extents.left + extents.right, 200 + extents.top + extents.bottom};
  EXPECT_EQ(desktop.frames->size(*window), taken);
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == Rect::from({700, 300}, taken); }));
}

// Size hints no window can follow are left out, and a minimum beyond the
// screen is held to it, so that the size read back after asking stays one a
// screen can show. The hints are read from a window the window manager never
// sees: Openbox itself gives up on a window with a minimum size of INT_MAX.
TEST_F(X11WindowFramesTest, ImpossibleSizeHintsAreLeftOut) {
  constexpr std::uint32_t kMinimum = 1 << 4, kIncrement = 1 << 6, kBase = 1 << 8;
  constexpr std::uint32_t kLargest = 2147483647;
  constexpr auto negative = [](int value) { return static_cast<std::uint32_t>(value); };
  struct Case {
    const char* name;
    std::uint32_t flags;
    std::array<std::uint32_t, 2> minimum, increment, base;
    Size taken;
  };
  const Case cases[] = {
      {"INT_MAX minimum", kMinimum, {kLargest, kLargest}, {}, {}, {605, 405}},
      {"negative minimum", kMinimum, {negative(-50), negative(-40)}, {}, {}, {605, 405}},
      {"negative increments", kIncrement, {}, {negative(-7), negative(-9)}, {}, {605, 405}},
      {"minimum beyond the screen",
       kMinimum,
       {4000, 3000},
       {},
       {},
       {XServer::kWidth, XServer::kHeight}},
      {"increments above a base", kIncrement | kBase, {}, {10, 20}, {100, 50}, {600, 390}},
  };
  auto& x = *desktop.connection;
  const xcb_window_t window = xcb_generate_id(x.raw());
  xcb_create_window(x.raw(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 10, 10, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::uint32_t, 18> hints{};
    hints[0] = c.flags;
    std::copy(c.minimum.begin(), c.minimum.end(), hints.begin() + 5);
    std::copy(c.increment.begin(), c.increment.end(), hints.begin() + 9);
    std::copy(c.base.begin(), c.base.end(), hints.begin() + 15);
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
    const auto read = X11SizeHints::read(x, window);
    EXPECT_EQ(read.constrain({605, 405}, {XServer::kWidth, XServer::kHeight}), c.taken);
  }
  xcb_destroy_window(x.raw(), window);
}

// Whether a window is still there is observation's to say, from the server's
// events: until it has heard that the window is gone, the window is read at
// its last known frame and requests about it go out (the window manager
// ignores them); from then on every operation fails.
TEST_F(X11WindowFramesTest, AVanishedWindowIsGoneOnceObservationHasHeardOfIt) {
  auto window = open("a", "class=edit,Edit pid=4500 title=Edit");
  ASSERT_TRUE(window);
  const Rect last = window->frame();
  client.close("a");
  EXPECT_TRUE(window->isValid());
  EXPECT_EQ(desktop.frames->position(*window), last.origin());
  EXPECT_TRUE(desktop.frames->setMain(*window));

  ASSERT_TRUE(desktop.waitUntil([&] { return !window->isValid(); }));
  EXPECT_EQ(desktop.frames->position(*window), std::nullopt);
  EXPECT_EQ(desktop.frames->size(*window), std::nullopt);
  EXPECT_FALSE(desktop.frames->setFrame(*window, {10, 10, 300, 300}));
  EXPECT_FALSE(desktop.frames->setMain(*window));
  EXPECT_FALSE(desktop.frames->setFullscreen(*window, true));
}

}  // namespace
}  // namespace tilora
