/*
 * Integration tests that run a real X server with Openbox and check what the observation layer
 * reports about windows and applications. They cover launch and creation, title and frame changes,
 * destruction and termination, grouping by process, main-window tracking and the
 * running-application list. The suite fixture writes desktop entries into a temporary data folder
 * and sets the environment before the server starts, so application ids resolve only against these
 * entries. Each test starts its own observation state and test client on the shared display.
 * Because X events arrive asynchronously, tests wait on ObservationLog lines or state predicates
 * rather than checking at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11Window.h"
#include "support/ObservationLog.h"
#include "support/TempDir.h"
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

// Writes a minimal entry whose Name is the file name itself; any extra keys are appended after
// Exec and must bring their own trailing newline.
void writeEntry(const std::filesystem::path& folder, const std::string& id,
                const std::string& extra = "") {
  testing::writeFile(folder / id,
                     "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=true\n" + extra);
}

// One server and window manager for the suite, and desktop entries in a
// temporary XDG data folder that the environment points at before GIO first
// reads it.
class X11ObservationTest : public ::testing::Test {
 protected:
  // The order matters: entries are written and the environment is set before the server and window
  // manager start.
  static void SetUpTestSuite() {
    data = std::make_unique<testing::TempDir>();
    const auto applications = data->path() / "applications";
    std::filesystem::create_directories(applications);
    writeEntry(applications, "org.example.Notes.desktop", "StartupWMClass=NotesWindow\n");
    writeEntry(applications, "scratchpad.desktop");
    writeEntry(applications, "org.example.Gtk.desktop");
    writeEntry(applications, "org.kde.viewer.desktop");
    setenv("XDG_DATA_HOME", data->path().c_str(), 1);
    // Points the system data path at a subfolder this code never creates, so only the entries
    // written above can match.
    setenv("XDG_DATA_DIRS", (data->path() / "none").c_str(), 1);
    server = std::make_unique<XServer>();
    server->startWindowManager();
  }
  // The server goes first, so no client still uses the display while the data folder is removed.
  static void TearDownTestSuite() {
    server.reset();
    data.reset();
  }

  // start returns null on failure, and ASSERT_TRUE ends the test before any test dereferences
  // state.
  void SetUp() override {
    state = desktop.start();
    ASSERT_TRUE(state);
  }

  // The predicate assigns on every try, so the last lookup is returned. On timeout EXPECT_TRUE
  // records a failure and null comes back, so callers still check the result.
  WindowRef waitForWindow(xcb_window_t id) {
    WindowRef window;
    EXPECT_TRUE(desktop.waitUntil([&] { return (window = knownWindow(*state, id)) != nullptr; }));
    return window;
  }

  static inline std::unique_ptr<testing::TempDir> data;
  static inline std::unique_ptr<XServer> server;
  // desktop and client read server->display() at construction, which relies on SetUpTestSuite
  // having already created the static server.
  X11TestDesktop desktop{server->display()};
  std::shared_ptr<ObservationState> state;
  TestClient client{server->display()};
};

// Returns -1 when the line is absent, e.g. {"a","b"} with "b" gives 1. An absent line therefore
// sorts before every present one in the EXPECT_LT comparisons.
std::ptrdiff_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
  auto found = std::find(lines.begin(), lines.end(), line);
  return found == lines.end() ? -1 : found - lines.begin();
}

TEST_F(X11ObservationTest, ReportsAWindowsLifeFromLaunchToTermination) {
  ObservationLog log(*state);
  // pid=self gives the window the test process's own id; WM_CLASS "NotesWindow" matches the
  // StartupWMClass of the Notes entry.
  const auto id = client.open("a", "class=notes,NotesWindow pid=self title=First");
  ASSERT_TRUE(desktop.waitUntil([&] { return log.contains("created external First"); }));
  // The launch must be reported before the window that launched it.
  const auto launched = indexOf(log.lines(), "launched external org.example.Notes.desktop");
  ASSERT_GE(launched, 0);
  EXPECT_LT(launched, indexOf(log.lines(), "created external First"));
  // Openbox focuses new windows: the application comes to the front.
  ASSERT_TRUE(desktop.waitUntil([&] { return log.contains("frontmost"); }));
  auto window = knownWindow(*state, id);
  ASSERT_TRUE(window);
  EXPECT_EQ(state->frontmostApplication(), window->application());
  EXPECT_EQ(window->application()->mainWindow(), window);

  // Clearing keeps lines from the window's creation from satisfying the waits that follow.
  log.clear();
  client.setTitle("a", "Renamed draft");
  ASSERT_TRUE(desktop.waitUntil([&] { return log.contains("title Renamed draft"); }));
  EXPECT_EQ(window->title(), "Renamed draft");

  client.close("a");
  ASSERT_TRUE(
      desktop.waitUntil([&] { return log.contains("terminated org.example.Notes.desktop"); }));
  // The window's destruction is reported before its application terminates, and the dropped window
  // reference turns invalid.
  EXPECT_LT(indexOf(log.lines(), "destroyed external Renamed draft"),
            indexOf(log.lines(), "terminated org.example.Notes.desktop"));
  EXPECT_FALSE(window->isValid());
  EXPECT_TRUE(state->knownWindows().empty());
}

TEST_F(X11ObservationTest, FrameChangesCarryBothFramesAndTellOursFromOthers) {
  ObservationLog log(*state);
  const auto id = client.open("a", "class=notes,NotesWindow pid=self title=Editor");
  auto window = waitForWindow(id);
  ASSERT_TRUE(window);
  const Rect before = window->frame();

  // A move made through the desktop's own frames is reported with external false.
  ASSERT_TRUE(desktop.frames->setFrame(*window, Rect::from({300, 200}, before.size())));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame().origin() == Point{300, 200}; }));
  ASSERT_FALSE(log.frameChanges().empty());
  EXPECT_FALSE(log.frameChanges().back().external);
  EXPECT_EQ(log.frameChanges().front().oldFrame, before);
  EXPECT_EQ(log.frameChanges().back().newFrame, (Rect{300, 200, before.width, before.height}));

  // Someone else moves it.
  const std::size_t seen = log.frameChanges().size();
  // A separate connection issues this move, so the observation cannot count it as its own and must
  // mark it external.
  auto stranger = X11Connection::open(server->display());
  ASSERT_TRUE(stranger);
  const std::uint32_t position[] = {500, 400};
  stranger->check(xcb_configure_window_checked(stranger->raw(), id,
                                               XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position),
                  "move");
  ASSERT_TRUE(desktop.waitUntil([&] { return log.frameChanges().size() > seen; }));
  EXPECT_TRUE(log.frameChanges().back().external);
  EXPECT_NE(window->frame().origin(), (Point{300, 200}));
}

TEST_F(X11ObservationTest, ApplicationIdsComeFromDesktopEntries) {
  struct Case {
    std::string options;
    std::string id;
  };
  const std::vector<Case> cases{
      {"class=notes,NotesWindow", "org.example.Notes.desktop"},  // StartupWMClass
      {"class=scratchpad,Scratchpad", "scratchpad.desktop"},     // file name, any case
      {"class=SCRATCHPAD,Other", "scratchpad.desktop"},          // the instance name too
      {"class=tool,Tool gtk=org.example.Gtk", "org.example.Gtk.desktop"},
      {"class=viewer,Viewer kde=org.kde.viewer", "org.kde.viewer.desktop"},
      {"class=unknown,Unknown gtk=org.example.Missing", "Unknown"},  // no entry: the class
  };
  // Each window gets a distinct name, w0 to w5, so the client's windows do not collide across
  // cases.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto name = "w" + std::to_string(i);
    auto window = waitForWindow(client.open(name, cases[i].options + " title=" + name));
    ASSERT_TRUE(window) << cases[i].options;
    EXPECT_EQ(window->application()->bundleIdentifier(), cases[i].id) << cases[i].options;
  }
}

TEST_F(X11ObservationTest, GroupsWindowsByProcessAndFollowsTheMainWindow) {
  ObservationLog log(*state);
  // The fake pid 4000 ties these three windows to one application even though they are separate
  // windows.
  auto first = waitForWindow(client.open("first", "class=notes,NotesWindow pid=4000 title=One"));
  auto second = waitForWindow(client.open("second", "class=notes,NotesWindow pid=4000 title=Two"));
  auto dialog = waitForWindow(client.open(
      "dialog", "class=notes,NotesWindow pid=4000 title=Find type=dialog transient=second"));
  // Without a process id, windows group by WM_CLASS.
  auto other = waitForWindow(client.open("other", "class=scratchpad,Scratchpad title=Pad"));
  ASSERT_TRUE(first && second && dialog && other);
  auto notes = first->application();
  EXPECT_EQ(second->application(), notes);
  EXPECT_EQ(dialog->application(), notes);
  EXPECT_NE(other->application(), notes);
  EXPECT_EQ(notes->windows().size(), 3u);
  EXPECT_EQ(state->knownWindows().size(), 4u);

  // Setting second as main brings Notes to the front; the dialog is then focused but must not take
  // over as main window.
  ASSERT_TRUE(desktop.frames->setMain(*second));
  ASSERT_TRUE(desktop.waitUntil(
      [&] { return state->frontmostApplication() == notes && notes->mainWindow() == second; }));
  // A dialog comes to the front, but stays no main window.
  ASSERT_TRUE(desktop.frames->setMain(*dialog));
  ASSERT_TRUE(desktop.frames->setMain(*other));
  ASSERT_TRUE(
      desktop.waitUntil([&] { return state->frontmostApplication() == other->application(); }));
  EXPECT_EQ(notes->mainWindow(), second);

  // Clearing first means the "main" line can only come from closing second, after which main
  // passes to the remaining first.
  log.clear();
  client.close("second");
  ASSERT_TRUE(desktop.waitUntil([&] { return log.contains("main org.example.Notes.desktop"); }));
  EXPECT_EQ(notes->mainWindow(), first);
}

TEST_F(X11ObservationTest, WindowsPresentAtStartAreKnownWithoutCreatedEvents) {
  const auto id = client.open("early", "class=notes,NotesWindow title=Early");
  ASSERT_TRUE(waitForWindow(id));
  // A second observation started after the window exists must list it but log nothing, not even a
  // created line.
  X11TestDesktop later(server->display());
  auto laterState = later.start();
  ASSERT_TRUE(laterState);
  ObservationLog log(*laterState);
  // settle lets pending events arrive before the empty log is checked.
  later.settle();
  EXPECT_TRUE(knownWindow(*laterState, id));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(X11ObservationTest, RunningApplicationsAreRegularWithATaskBarWindow) {
  waitForWindow(client.open("plain", "class=notes,NotesWindow pid=4100 title=Plain"));
  // skiptaskbar keeps this window off the task bar, so its application is reported as not regular.
  waitForWindow(client.open("hidden", "class=pad,Scratchpad pid=4200 title=Hidden skiptaskbar"));
  client.open("dock", "class=bar,Bar pid=4300 type=dock geometry=100x20+0+0");
  desktop.settle();

  X11RunningApplications running(*desktop.connection);
  const auto applications = running.runningApplications();
  auto find = [&](const std::string& id) {
    return std::find_if(applications.begin(), applications.end(),
                        [&](const auto& a) { return a.bundleId == id; });
  };
  ASSERT_NE(find("org.example.Notes.desktop"), applications.end());
  EXPECT_TRUE(find("org.example.Notes.desktop")->regular);
  ASSERT_NE(find("scratchpad.desktop"), applications.end());
  EXPECT_FALSE(find("scratchpad.desktop")->regular);
  // A dock may be left out of the running applications entirely, so it is checked only if it is
  // listed.
  if (find("Bar") != applications.end()) {
    EXPECT_FALSE(find("Bar")->regular);
  }
}

}  // namespace
}  // namespace tilora
