#include <gtest/gtest.h>
#include <xcb/randr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/DebugLog.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11Screens.h"
#include "support/ObservationLog.h"
#include "x11/support/OpenboxSuite.h"
#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::ObservationLog;
using testing::TestClient;
using testing::X11TestDesktop;
using testing::XServer;

// The UUIDs of display names, as any version 5 implementation computes them in
// our namespace 6B1F3AD2-8C4E-4B57-9A20-51E70DC38619.
constexpr const char* kScreenUuid = "F37BE669-6DF4-55C2-A39A-B9AD923D9EE6";  // "screen"
constexpr const char* kRightUuid = "CEA1293C-437A-54EF-BCA8-6AF700457793";   // "R"
constexpr const char* kEdidUuid = "29C637F6-1A0A-5A5E-A989-D178284BE938";  // "TLR-4660-3735928559"

// A 128-byte EDID base block: maker "TLR", product 4660, serial 3735928559 and
// the monitor name "Test Panel" in the second descriptor.
std::array<std::uint8_t, 128> testEdid() {
  std::array<std::uint8_t, 128> edid{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  const unsigned maker = (('T' - 'A' + 1) << 10) | (('L' - 'A' + 1) << 5) | ('R' - 'A' + 1);
  edid[8] = std::uint8_t(maker >> 8);
  edid[9] = std::uint8_t(maker);
  edid[10] = 0x34;
  edid[11] = 0x12;
  edid[12] = 0xEF;
  edid[13] = 0xBE;
  edid[14] = 0xAD;
  edid[15] = 0xDE;
  const std::string name = "Test Panel\n  ";
  std::uint8_t* descriptor = edid.data() + 72;
  descriptor[3] = 0xFC;
  std::copy(name.begin(), name.end(), descriptor + 5);
  return edid;
}

// The debug log's lines while it lives.
class DebugLines {
 public:
  DebugLines() {
    setDebugLogEnabled(true);
    setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~DebugLines() {
    setDebugLogSink(nullptr);
    setDebugLogEnabled(false);
  }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;

  std::size_t count(std::string_view part) const {
    return std::size_t(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Two monitors side by side: the primary L (1600×1000, Xvfb's output) and R
// (960×600, no output) to its right, top-aligned.
// Sets a property of no concern to the screens on the first output; RandR
// tells of it all the same. The output, or none when it cannot be read.
std::optional<xcb_randr_output_t> setAnOutputProperty(X11Connection& x) {
  auto resources = x.reply(xcb_randr_get_screen_resources_current_reply,
                           xcb_randr_get_screen_resources_current(x.raw(), x.root()), "outputs");
  if (!resources) return std::nullopt;
  const auto output = xcb_randr_get_screen_resources_current_outputs(resources.get())[0];
  const std::uint8_t value = 1;
  x.check(xcb_randr_change_output_property_checked(x.raw(), output, x.atom(Atom::UTF8_STRING),
                                                   XCB_ATOM_INTEGER, 8, XCB_PROP_MODE_REPLACE, 1,
                                                   &value),
          "set a property");
  return output;
}

void setCardinals(X11Connection& x, xcb_window_t window, Atom name, xcb_atom_t type,
                  const std::vector<std::uint32_t>& values) {
  xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, window, x.atom(name), type, 32,
                      std::uint32_t(values.size()), values.data());
  xcb_flush(x.raw());
}

// A strut along the whole top edge of the 2560 pixels wide root window.
void setTopStrut(X11Connection& x, xcb_window_t window, std::uint32_t height) {
  setCardinals(x, window, Atom::_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL,
               {0, 0, height, 0, 0, 0, 0, 0, 0, 2559, 0, 0});
}

void removeTheOutputProperty(X11Connection& x, xcb_randr_output_t output) {
  x.check(xcb_randr_delete_output_property_checked(x.raw(), output, x.atom(Atom::UTF8_STRING)),
          "remove the property");
}

class SideBySideScreensTest : public testing::OpenboxServerOn<testing::SideBySideMonitors> {};

TEST_F(SideBySideScreensTest, DockStrutsReduceTheVisibleFramesOfTheMonitorsTheyReach) {
  auto state = desktop.start();
  ASSERT_TRUE(state);
  TestClient client(server->display());
  // A bar along the top of R and one along the bottom of L (whose bottom edge
  // lies 600 pixels above the root window's).
  client.open("top", "type=dock geometry=960x30+1600+0 strut=0,0,30,0,0,0,0,0,1600,2559,0,0");
  client.open("bottom", "type=dock geometry=1600x40+0+960 strut=0,0,0,640,0,0,0,0,0,0,0,1599");

  const std::vector<Rect> expected{{0, 0, 1600, 960}, {1600, 30, 960, 570}};
  auto visibleFrames = [&] {
    std::vector<Rect> frames;
    for (const auto& screen : desktop.screens->screens()) frames.push_back(screen.visibleFrame);
    return frames;
  };
  auto trackedFrames = [&] {
    std::vector<Rect> frames;
    for (const auto& screen : state->screens()) frames.push_back(screen->applicationFrame());
    return frames;
  };
  // The observation layer follows once the window manager has taken the docks in.
  ASSERT_TRUE(desktop.waitUntil(
      [&] { return visibleFrames() == expected && trackedFrames() == expected; }));

  auto screens = desktop.screens->screens();
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1600, 1000}));
  EXPECT_EQ(screens[1].frame, (Rect{1600, 0, 960, 600}));
  EXPECT_EQ(state->screens()[1]->nativeScreen(), screens[1].id);
  // Docks are no windows to lay out.
  EXPECT_TRUE(state->knownWindows().empty());
}

// Without a focused window (xfwm4 focuses nothing once a window closed) the
// main screen is the primary one, so that what Tilora opens has a screen.
TEST_F(SideBySideScreensTest, TheMainScreenHoldsTheActiveWindowOrIsThePrimaryOne) {
  auto state = desktop.start();
  ASSERT_TRUE(state);
  auto mainFrame = [&] {
    const auto main = desktop.screens->mainScreen();
    return main ? main->frame : Rect{};
  };
  const Rect left{0, 0, 1600, 1000};
  const Rect right{1600, 0, 960, 600};
  TestClient client(server->display());
  client.open("clock", "geometry=300x200+1700+100");
  ASSERT_TRUE(desktop.waitUntil([&] { return mainFrame() == right; }));

  client.close("clock");
  ASSERT_TRUE(desktop.waitUntil([&] { return mainFrame() == left; }));
}

TEST_F(SideBySideScreensTest, NamesNumbersAndUuidsComeFromTheOutputAndStayAcrossAReconnect) {
  auto screens = desktop.screens->screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].localizedName, "screen");
  EXPECT_EQ(screens[0].displayNumber, 0u);
  EXPECT_EQ(screens[0].displayUuid, kScreenUuid);
  // A monitor without an output has no display number.
  EXPECT_EQ(screens[1].localizedName, "R");
  EXPECT_EQ(screens[1].displayNumber, std::nullopt);
  EXPECT_EQ(screens[1].displayUuid, kRightUuid);

  X11TestDesktop again(server->display());
  EXPECT_EQ(again.screens->screens(), screens);
}

TEST_F(SideBySideScreensTest, TheEdidNamesTheScreenAndMakesItsUuid) {
  auto& x = *desktop.connection;
  auto resources = x.reply(xcb_randr_get_screen_resources_current_reply,
                           xcb_randr_get_screen_resources_current(x.raw(), x.root()), "outputs");
  ASSERT_TRUE(resources);
  const auto output = xcb_randr_get_screen_resources_current_outputs(resources.get())[0];
  const auto edid = testEdid();
  ASSERT_TRUE(x.check(xcb_randr_change_output_property_checked(
                          x.raw(), output, x.atom(Atom::EDID), XCB_ATOM_INTEGER, 8,
                          XCB_PROP_MODE_REPLACE, edid.size(), edid.data()),
                      "set EDID"));

  auto screens = desktop.screens->screens();
  EXPECT_EQ(screens[0].localizedName, "Test Panel");
  EXPECT_EQ(screens[0].displayNumber, 0u);
  EXPECT_EQ(screens[0].displayUuid, kEdidUuid);

  x.check(xcb_randr_delete_output_property_checked(x.raw(), output, x.atom(Atom::EDID)),
          "remove EDID");
  // Screens are read again once the change has been heard of.
  desktop.settle();
  EXPECT_EQ(desktop.screens->screens()[0].displayUuid, kScreenUuid);
}

TEST_F(SideBySideScreensTest, AnnouncesChangedMonitorsButNotChangesThatChangeNothing) {
  auto state = desktop.start();
  ASSERT_TRUE(state);
  ObservationLog log(*state);
  server->replaceMonitor("R 960/240x700/150+1600+0 none");
  ASSERT_TRUE(desktop.waitUntil([&] {
    return state->screens().size() == 2 && state->screens()[1]->applicationFrame().height == 700;
  }));
  EXPECT_TRUE(log.contains("screens"));

  // An output property of no concern to the screens: RandR tells, nothing is announced.
  log.clear();
  const auto output = setAnOutputProperty(*desktop.connection);
  ASSERT_TRUE(output);
  desktop.settle();
  EXPECT_TRUE(log.lines().empty());
  removeTheOutputProperty(*desktop.connection, *output);
  server->replaceMonitor("R 960/240x600/150+1600+0 none");
}

// A window mapped on the root window may be a bar with a strut: the struts are
// read again. The monitors, with their outputs and EDIDs, are kept until RandR
// tells of a change.
TEST_F(SideBySideScreensTest, ATooltipOnTheRootWindowKeepsTheMonitors) {
  auto& x = *desktop.connection;
  DebugLines log;
  const auto before = desktop.screens->screens();
  EXPECT_EQ(log.count(" monitors"), 1u);
  log.clear();

  const std::uint32_t overrideRedirect = 1;
  const xcb_window_t tooltip = xcb_generate_id(x.raw());
  xcb_create_window(x.raw(), XCB_COPY_FROM_PARENT, tooltip, x.root(), 40, 40, 200, 20, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &overrideRedirect);
  xcb_map_window(x.raw(), tooltip);
  desktop.settle();
  EXPECT_EQ(desktop.screens->screens(), before);
  EXPECT_EQ(log.count(" monitors"), 0u);
  EXPECT_EQ(log.count("struts"), 1u);
  xcb_destroy_window(x.raw(), tooltip);

  // An output property of no concern to the screens: RandR tells all the same.
  log.clear();
  const auto output = setAnOutputProperty(x);
  ASSERT_TRUE(output);
  desktop.settle();
  EXPECT_EQ(desktop.screens->screens(), before);
  EXPECT_EQ(log.count(" monitors"), 1u);
  removeTheOutputProperty(x, *output);
}

// A taller monitor T above the primary monitor B: program coordinates start at
// B's top-left corner, so T lies at negative y.
struct MonitorAbovePrimary {
  static std::vector<std::string> monitors() {
    return {"T 1280/320x900/225+0+0 none", "*B 1920/480x600/150+0+900 screen"};
  }
};

class MonitorAbovePrimaryTest : public testing::OpenboxServerOn<MonitorAbovePrimary> {};

TEST_F(MonitorAbovePrimaryTest, ProgramCoordinatesStartAtThePrimaryMonitor) {
  auto screens = desktop.screens->screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].localizedName, "screen");
  EXPECT_EQ(desktop.screens->origin(), (Point{0, 900}));

  auto state = desktop.start();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->screens()[1]->applicationFrame(), (Rect{0, -900, 1280, 900}));

  TestClient client(server->display());
  const auto id = client.open("upper", "title=Upper geometry=300x200+50+50");
  WindowRef window;
  ASSERT_TRUE(
      desktop.waitUntil([&] { return (window = testing::knownWindow(*state, id)) != nullptr; }));
  ASSERT_TRUE(desktop.frames->setFrame(*window, Rect::from({100, -800}, window->frame().size())));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame().origin() == Point{100, -800}; }));
  EXPECT_EQ(desktop.frames->position(*window), (Point{100, -800}));
  // On the root window the frame is 900 pixels further down.
  auto placement = x11clients::readPlacement(*desktop.connection, id);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->outer().origin(), (Point{100, 100}));
}

// One screen, with Openbox and a started observation.
class SingleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(desktop.start()); }

  // The window manager runs before the desktop looks for it.
  static XServer& startedServer(XServer& server) {
    server.startWindowManager();
    return server;
  }

  XServer server;
  XServer& withWindowManager = startedServer(server);
  X11TestDesktop desktop{server.display()};
  TestClient client{server.display()};
};

TEST_F(SingleScreenTest, TheVisibleFrameAgreesWithTheWorkArea) {
  client.open("panel", "type=dock geometry=2560x25+0+0 strut=0,0,25,0,0,0,0,0,0,2559,0,0");
  auto& x = *desktop.connection;
  auto workArea = [&] {
    auto values = x11props::values(
        x11props::wait(x, x11props::request(x, x.root(), Atom::_NET_WORKAREA)).get());
    return values.size() < 4
               ? Rect{}
               : Rect{double(values[0]), double(values[1]), double(values[2]), double(values[3])};
  };
  ASSERT_TRUE(desktop.waitUntil([&] { return workArea().y == 25; }));
  // The work area's change may still wait in our queue: let it be heard first.
  desktop.settle();
  EXPECT_EQ(desktop.screens->screens().front().visibleFrame, workArea());
}

// Screens are kept between reads: a strut that changes, appears or goes must
// still reach the visible frame, whether the window manager manages its
// window or not.
TEST_F(SingleScreenTest, TheVisibleFrameFollowsStrutsThatChange) {
  auto& x = *desktop.connection;
  auto top = [&] { return desktop.screens->screens().front().visibleFrame.y; };
  ASSERT_EQ(top(), 0);

  const auto panel =
      client.open("panel", "type=dock geometry=2560x25+0+0 strut=0,0,25,0,0,0,0,0,0,2559,0,0");
  ASSERT_TRUE(desktop.waitUntil([&] { return top() == 25; }));
  setTopStrut(x, panel, 40);
  ASSERT_TRUE(desktop.waitUntil([&] { return top() == 40; }));
  client.close("panel");
  ASSERT_TRUE(desktop.waitUntil([&] { return top() == 0; }));

  // A bar the window manager does not manage, straight on the root window.
  const std::uint32_t overrideRedirect = 1;
  const xcb_window_t bar = xcb_generate_id(x.raw());
  xcb_create_window(x.raw(), XCB_COPY_FROM_PARENT, bar, x.root(), 0, 0, 2560, 30, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &overrideRedirect);
  setTopStrut(x, bar, 30);
  xcb_map_window(x.raw(), bar);
  xcb_flush(x.raw());
  ASSERT_TRUE(desktop.waitUntil([&] { return top() == 30; }));
  xcb_unmap_window(x.raw(), bar);
  xcb_flush(x.raw());
  ASSERT_TRUE(desktop.waitUntil([&] { return top() == 0; }));
}

// The test plays the window manager: it lists a dock, changes its strut and
// takes it off the list, and never touches _NET_WORKAREA (Openbox changes it
// before it lists the dock now and then; with several monitors it may not
// change at all). The screens the observation tracks follow each step.
TEST(ListedDockTest, TheTrackedScreensFollowAListedDocksStrutWithoutTheWorkArea) {
  XServer server;
  X11TestDesktop desktop(server.display());
  auto& x = *desktop.connection;
  auto newWindow = [&] {
    const xcb_window_t window = xcb_generate_id(x.raw());
    xcb_create_window(x.raw(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 2560, 30, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
  };
  const xcb_window_t check = newWindow();
  setCardinals(x, check, Atom::_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, {check});
  setCardinals(x, x.root(), Atom::_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, {check});
  auto state = desktop.start();
  ASSERT_TRUE(state);
  auto trackedTop = [&] { return state->screens().front()->applicationFrame().y; };
  const xcb_window_t dock = newWindow();
  setTopStrut(x, dock, 30);
  ASSERT_EQ(trackedTop(), 0);

  setCardinals(x, x.root(), Atom::_NET_CLIENT_LIST, XCB_ATOM_WINDOW, {dock});
  EXPECT_TRUE(desktop.waitUntil([&] { return trackedTop() == 30; }));
  setTopStrut(x, dock, 45);
  EXPECT_TRUE(desktop.waitUntil([&] { return trackedTop() == 45; }));
  setCardinals(x, x.root(), Atom::_NET_CLIENT_LIST, XCB_ATOM_WINDOW, {});
  EXPECT_TRUE(desktop.waitUntil([&] { return trackedTop() == 0; }));
}

TEST(NoRandrTest, TheRootWindowIsTheOneScreen) {
  XServer server({"-extension", "RANDR"});
  X11TestDesktop desktop(server.display());
  auto screens = desktop.screens->screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, XServer::kWidth, XServer::kHeight}));
  EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
  EXPECT_EQ(screens[0].displayNumber, std::nullopt);
}

}  // namespace
}  // namespace tilora
