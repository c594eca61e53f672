// The backend under each window manager the tests run, in its default
// configuration: what a person sees of a window is where it is asked to be,
// whether the window is maximized, draws its own title bar, or shares the
// screen with the window manager's own panels.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/X11Properties.h"
#include "platform/x11/X11Window.h"
#include "x11/support/OpenboxSuite.h"
#include "x11/support/TestClient.h"
#include "x11/support/WindowManager.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace testing {
inline void PrintTo(WindowManager manager, std::ostream* os) {
  *os << nameOf(manager);
}
}  // namespace testing

namespace {

using testing::knownWindow;
using testing::TestClient;
using testing::WindowManager;
using testing::X11TestDesktop;
using testing::XServer;

constexpr std::uint32_t kStateAdd = 1;
constexpr std::uint32_t kPagerSource = 2;

class X11WindowManagersTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    state = desktop.start();
    ASSERT_TRUE(state);
  }

  WindowRef open(const std::string& name, const std::string& options) {
    return testing::openKnownWindow(desktop, *state, client, name, options);
  }

  static const X11Window& x11(const TrackedWindow& window) {
    return dynamic_cast<const X11Window&>(window);
  }

  // As the server has it now, not as observation last read it.
  std::optional<ClientPlacement> placementOf(const TrackedWindow& window) {
    return x11clients::readPlacement(*desktop.connection, x11(window).id());
  }

  // Asks the window manager to maximize the window, as a pager would.
  void maximize(const TrackedWindow& window) {
    auto& x = *desktop.connection;
    x.sendToRoot(x11(window).id(), Atom::_NET_WM_STATE,
                 {kStateAdd, x.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT),
                  x.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ), kPagerSource, 0});
    xcb_flush(x.raw());
  }

  // The current desktop's _NET_WORKAREA.
  std::optional<Rect> workArea() {
    auto& x = *desktop.connection;
    const auto areas = x11props::values(
        x11props::wait(x, x11props::request(x, x.root(), Atom::_NET_WORKAREA)).get());
    const auto current = x11props::firstValue(
        x11props::wait(x, x11props::request(x, x.root(), Atom::_NET_CURRENT_DESKTOP)).get());
    const std::size_t at = std::size_t(current.value_or(0)) * 4;
    if (areas.size() < at + 4) return std::nullopt;
    return Rect{double(areas[at]), double(areas[at + 1]), double(areas[at + 2]),
                double(areas[at + 3])};
  }

  // The backend looks at the window manager as it starts: that comes first.
  static std::string managedDisplay(XServer& server, WindowManager manager) {
    server.startWindowManager(manager);
    return server.display();
  }

  XServer server;
  X11TestDesktop desktop{managedDisplay(server, GetParam())};
  std::shared_ptr<ObservationState> state;
  TestClient client{server.display()};
};

// The window manager keeps a maximized window where it is: a frame given to it
// takes it out of that state first.
TEST_P(X11WindowManagersTest, AMaximizedWindowTakesTheFrameAskedFor) {
  auto window = open("a", "class=edit,Edit title=Edit geometry=400x300+60+60");
  ASSERT_TRUE(window);
  const Rect unmaximized = window->frame();
  maximize(*window);
  // Some window managers (metacity) set the state before they give the window
  // its maximized frame: the test starts from a window maximized on screen.
  ASSERT_TRUE(desktop.waitUntil(
      [&] { return x11(*window).isMaximized() && window->frame().width > unmaximized.width; }));

  const Rect target{200, 150, 640, 480};
  ASSERT_TRUE(desktop.frames->setFrame(*window, target));
  EXPECT_TRUE(desktop.waitUntil([&] {
    const auto placement = placementOf(*window);
    return !x11(*window).isMaximized() && placement && placement->outer() == target &&
           window->frame() == target;
  })) << "at "
      << ::testing::PrintToString(window->frame());
}

// A window that draws its own title bar, as GTK does, keeps an invisible
// shadow inside its window: what shows is the window less the shadow, and
// that is what goes where it is asked to.
TEST_P(X11WindowManagersTest, AClientDrawnFrameIsPlacedByWhatShows) {
  const FrameExtents shadow{20, 22, 14, 26};
  auto window = open("a", "class=edit,Edit title=Edit geometry=400x300+60+60 shadow=20,22,14,26");
  ASSERT_TRUE(window);

  const Rect target{300, 200, 640, 480};
  ASSERT_TRUE(desktop.frames->setFrame(*window, target));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == target; }))
      << "at " << ::testing::PrintToString(window->frame());
  const auto placement = placementOf(*window);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->shadow, shadow);
  const FrameExtents border = placement->extents;
  EXPECT_EQ(placement->client,
            (Rect{target.x - shadow.left + border.left, target.y - shadow.top + border.top,
                  target.width + shadow.left + shadow.right - border.left - border.right,
                  target.height + shadow.top + shadow.bottom - border.top - border.bottom}));

  // The client changes its shadow (as GTK does when it is maximized or tiled).
  auto& x = *desktop.connection;
  const std::array<std::uint32_t, 4> none{0, 0, 0, 0};
  xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, x11(*window).id(),
                      x.atom(Atom::_GTK_FRAME_EXTENTS), XCB_ATOM_CARDINAL, 32, none.size(),
                      none.data());
  xcb_flush(x.raw());
  EXPECT_TRUE(desktop.waitUntil([&] { return window->frame() == border.outer(placement->client); }))
      << "at " << ::testing::PrintToString(window->frame());
}

// fluxbox's toolbar has no strut, icewm keeps its taskbar's strut on a window
// inside its own frame: only their work area tells of them.
TEST_P(X11WindowManagersTest, TheVisibleFrameStaysInsideTheWorkArea) {
  const Rect screen{0, 0, XServer::kWidth, XServer::kHeight};
  auto expected = [&]() -> std::optional<Rect> {
    const auto area = workArea();
    if (!area) return std::nullopt;
    const double minY = std::max(screen.y, area->y);
    const double maxY = std::min(screen.maxY(), area->maxY());
    const double minX = std::max(screen.x, area->x);
    const double maxX = std::min(screen.maxX(), area->maxX());
    return Rect{minX, minY, maxX - minX, maxY - minY};
  };
  ASSERT_TRUE(desktop.waitUntil([&] {
    const auto screens = desktop.screens->screens();
    return !screens.empty() && screens.front().visibleFrame == expected() &&
           state->screens().front()->applicationFrame() == expected();
  })) << "visible "
      << ::testing::PrintToString(desktop.screens->screens().front().visibleFrame) << ", work area "
      << ::testing::PrintToString(workArea().value_or(Rect{}));
  const bool ownPanel = GetParam() == WindowManager::fluxbox || GetParam() == WindowManager::icewm;
  if (ownPanel) {
    EXPECT_LT(desktop.screens->screens().front().visibleFrame.height, screen.height);
  }
}

// A program makes its window and prepares it before it shows it: the window
// is told as appearing (and is not known yet), and a frame given to it then is
// where its window manager first shows it, whatever the window's gravity,
// whether it asked for a position of its own or draws its own title bar. It
// does not move after it is shown. A window manager that lists the window
// before it shows it (metacity) may still place it as it shows it: until
// then the window counts where its program made it, so that a frame asked for
// it then goes out.
TEST_P(X11WindowManagersTest, AWindowGivenItsFrameBeforeItIsShownIsFirstShownThere) {
  struct Case {
    std::string name;
    std::string options;
  };
  const std::vector<Case> cases{{"placed", "geometry=300x200"},
                                {"static", "geometry=300x200 gravity=static"},
                                {"positioned", "geometry=300x200+40+50"},
                                {"drawn", "geometry=300x200 shadow=20,22,14,26"}};
  std::map<xcb_window_t, WindowRef> appearing;
  std::map<xcb_window_t, Rect> shownAt;
  std::map<xcb_window_t, std::optional<Point>> countedAt;
  std::map<xcb_window_t, bool> shownWhenKnown;
  std::map<xcb_window_t, int> movesAfter;
  state->subscribe({
      .windowCreated =
          [&](bool, const WindowRef& window) {
            const auto id = x11(*window).id();
            shownAt[id] = window->frame();
            countedAt[id] = desktop.frames->position(*window);
            shownWhenKnown[id] = x11(*window).followsFrame();
          },
      .windowAppearing =
          [&](const WindowRef& window) {
            EXPECT_FALSE(knownWindow(*state, x11(*window).id()));
            appearing[x11(*window).id()] = window;
          },
      .windowFrameChanged = [&](bool, const WindowRef& window, Rect,
                                Rect) { ++movesAfter[x11(*window).id()]; },
  });
  // Shown already: where a window manager does not tell the border of a
  // window it has not shown (fluxbox), the border of this one stands in.
  ASSERT_TRUE(open("shown", "class=shown,Shown title=Shown geometry=300x200+10+10"));
  Rect target{120, 90, 640, 480};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto id = client.open(c.name, "class=prep,Prep title=Prep unmapped " + c.options);
    ASSERT_TRUE(desktop.waitUntil([&] { return appearing.contains(id); }));
    const Point made = appearing[id]->frame().origin();
    ASSERT_TRUE(desktop.frames->setFrame(*appearing[id], target));
    desktop.settle();
    client.show(c.name);
    ASSERT_TRUE(desktop.waitUntil([&] { return shownAt.contains(id); }));
    EXPECT_FALSE(appearing[id]->isValid());
    EXPECT_EQ(shownAt[id], target);
    EXPECT_EQ(countedAt[id], shownWhenKnown[id] ? target.origin() : made);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    desktop.settle();
    EXPECT_EQ(knownWindow(*state, id)->frame(), target);
    EXPECT_EQ(movesAfter[id], 0);
    target.x += 40;
    target.y += 30;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, X11WindowManagersTest,
                         ::testing::ValuesIn(testing::kWindowManagers),
                         [](const auto& info) { return testing::nameOf(info.param); });

}  // namespace
}  // namespace tilora
