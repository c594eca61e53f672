/*
 * Runs real applications under one window manager with Tilora and records, for each application
 * and check, whether its window's visible frame lands where expected. runMatrix builds one
 * MatrixSession, which starts the X server and manager, then runs the rule checks and the layout
 * checks in that order, each with its own Tilora process and a store seeded before launch. Each
 * check launches the application, finds its window by comparing client lists, drives Tilora
 * through pager requests and typed keys, and polls the frame through MatrixDesktop, allowing for
 * size steps and minimum sizes. A failed step becomes a failing Outcome rather than an exception.
 */
#include "MatrixRun.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "MatrixDesktop.h"
#include "platform/ModifierMasks.h"
#include "store/CoreDataUtils.h"
#include "store/KeyChord.h"
#include "store/RuleClient.h"
#include "store/RuleGrid.h"
#include "store/ShortcutClient.h"
#include "store/WindowClient.h"
#include "support/TempDir.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/ProbeWindow.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"
#include "x11/support/XServer.h"

namespace tilora::matrix {

namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

// Pixels a frame edge or size may be off, for rounding and manager placement.
constexpr double kTolerance = 2;
constexpr std::int32_t kFixedPosition = 0;
// The shortcut type that checkLayouts binds the Control+Alt+K chord to.
constexpr std::int32_t kLayoutHotkey = 1;
// The probe's starting geometry; waitUntilRunning waits for it to be moved to probeFrame.
const std::string kProbe = std::string(testing::kProbeOptions) + " geometry=300x200+900+900";

Rect leftHalf(Rect v) {
  // Halves are rounded: a 1024-wide area gives halves of 512 at x 0 and x 512.
  return {v.x, v.y, std::round(v.width / 2), v.height};
}
Rect rightHalf(Rect v) {
  return {v.x + std::round(v.width / 2), v.y, std::round(v.width / 2), v.height};
}
Rect topLeft(Rect v) {
  return {v.x, v.y, std::round(v.width / 2), std::round(v.height / 2)};
}

// Where a window that cannot be as small as the target goes: at its smallest
// size, pulled back inside the usable area.
Rect asTaken(Rect target, Size smallest, Rect area) {
  // Example: target 500,0 500×800 in a 1000×800 area with smallest 600×300 grows to 600×800, and
  // its x moves back from 500 to 400 so it ends at the area's edge.
  const Size size{std::max(target.width, smallest.width), std::max(target.height, smallest.height)};
  auto inside = [](double start, double length, double areaStart, double areaLength) {
    // A window running past the far edge is pulled back; the max then keeps its start inside when
    // it is larger than the area.
    if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
    return std::max(start, areaStart);
  };
  return {inside(target.x, size.width, area.x, area.width),
          inside(target.y, size.height, area.y, area.height), size.width, size.height};
}

// Within the tolerance; a window sized in steps (a terminal's character cells)
// may fall short of a size by less than one step.
bool near(Rect seen, Rect expected, Size step) {
  auto close = [](double a, double b) { return std::abs(a - b) <= kTolerance; };
  auto sized = [](double a, double b, double increment) {
    // Only a shortfall may go past the tolerance: with a 6-pixel step, 505 against 512 passes (7 <
    // 8), but 519 does not.
    return std::abs(a - b) <= kTolerance || (a < b && b - a < increment + kTolerance);
  };
  return close(seen.x, expected.x) && close(seen.y, expected.y) &&
         sized(seen.width, expected.width, step.width) &&
         sized(seen.height, expected.height, step.height);
}

// Tilora on the display with a home of its own, past its first run, and a
// store seeded before it starts. No desktop entries: an application's id is
// its WM_CLASS class.
class Tilora {
 public:
  Tilora(const std::string& program, const std::string& display,
         const std::function<void(CoreDataUtils&)>& seed) {
    {
      // Scoped so the store is destroyed before the program starts and opens the same file.
      CoreDataUtils store(home_.storeFile());
      // Every run seeds the probe's layout record, which waitUntilRunning waits on.
      WindowClient::live(store).matchLayout(testing::kProbeApplication, {}, testing::kProbeTitle,
                                            "", testing::kProbeFractions);
      seed(store);
    }
    auto options = home_.program(display);
    // The last argument of the home's command becomes the program at `program`.
    options.arguments.back() = program;
    // An empty data directory gives no desktop entries, so application ids fall back to the
    // WM_CLASS class.
    options.environment.emplace_back("XDG_DATA_DIRS", noEntries_.path().string());
    process_ = std::make_unique<ChildProcess>(std::move(options));
  }

 private:
  // Declared before process_, so the process is destroyed first when a Tilora goes.
  testing::TiloraHome home_;
  testing::TempDir noEntries_;
  std::unique_ptr<ChildProcess> process_;
};

// The checks of one window manager.
class MatrixSession {
 public:
  MatrixSession(testing::WindowManager manager, const std::string& tilora)
      : manager_(manager), tilora_(tilora) {
    // The manager starts before any connection, so the desktop, typist and client all see a
    // managed display.
    server_.startWindowManager(manager);
    desktop_ = std::make_unique<MatrixDesktop>(server_.display());
    keys_ = std::make_unique<testing::KeyTyper>(server_.display());
    client_ = std::make_unique<testing::TestClient>(server_.display());
  }

  // Every application's window laid out by a rule as it opens: the right half.
  void checkRules(const std::vector<Application>& applications) {
    // This Tilora lives until checkRules returns, across every application's launch.
    Tilora tilora(tilora_, server_.display(), [&](CoreDataUtils& store) {
      const RuleGrid grid{.column = 1, .row = 0};
      for (const auto& application : applications) {
        // One fixed-position rule per application, keyed by its applicationId, which must match
        // the id Tilora derives from WM_CLASS.
        RuleClient::live(store).addRuleByBundleID(kFixedPosition, grid.column, grid.row,
                                                  grid.encode({grid.cellAt(0, 1)}), false, false,
                                                  application.applicationId);
      }
    });
    // If Tilora never places the probe, every application gets a failing outcome for this check.
    if (!waitUntilRunning()) return noteEverywhere(applications, "rule at launch");
    for (const auto& application : applications) {
      auto opened = launch(application);
      if (!opened) {
        record(application, "rule at launch", {}, {}, false, "no window");
        continue;
      }
      expect(application, opened->window, "rule at launch", rightHalf(desktop_->usableArea()));
      quit(*opened);
    }
  }

  // Layout mode, a maximized window laid out, and a remembered frame restored.
  void checkLayouts(const std::vector<Application>& applications) {
    Tilora tilora(tilora_, server_.display(), [](CoreDataUtils& store) {
      // The same chord layoutMode types to open layout mode.
      const KeyChord chord{"k", ClassicModifiers::control | ClassicModifiers::option, false};
      ShortcutClient::live(store).updateShortcut(chord, kLayoutHotkey);
    });
    if (!waitUntilRunning()) return noteEverywhere(applications, "layout mode");
    for (const auto& application : applications) checkLayoutsOf(application);
  }

  // Appended in the order the checks run.
  std::vector<Outcome> outcomes;

 private:
  struct Opened {
    std::unique_ptr<ChildProcess> process;
    xcb_window_t window;
  };

  void checkLayoutsOf(const Application& application) {
    auto opened = launch(application);
    if (!opened) return record(application, "layout mode", {}, {}, false, "no window");
    const xcb_window_t window = opened->window;
    std::this_thread::sleep_for(1s);  // Tilora takes the new window in
    const Rect v = desktop_->usableArea();
    // Each step in a layout mode of its own: layout mode ends 2 s after the last key.
    layoutMode(window, {XKB_KEY_Left});
    expect(application, window, "layout Left", leftHalf(v));
    keys_->tap(XKB_KEY_Escape);
    layoutMode(window, {XKB_KEY_Left, XKB_KEY_Up});
    expect(application, window, "layout Up", topLeft(v));
    keys_->tap(XKB_KEY_Escape);
    layoutMode(window, {XKB_KEY_Left, XKB_KEY_Up, XKB_KEY_Return});
    expect(application, window, "layout Enter", v);
    keys_->tap(XKB_KEY_Escape);

    // expect also requires the window to be unmaximized, so this checks that laying out a
    // maximized window takes it out of that state.
    desktop_->maximize(window);
    if (!MatrixDesktop::poll([&] { return desktop_->isMaximized(window); }, 3s)) {
      record(application, "maximized laid out", {}, {}, false, "not maximized by the WM");
    } else {
      layoutMode(window, {XKB_KEY_Left});
      expect(application, window, "maximized laid out", leftHalf(v));
      keys_->tap(XKB_KEY_Escape);
    }

    // The frame left by Right then Down is the one Tilora should restore when the application
    // opens again.
    layoutMode(window, {XKB_KEY_Right, XKB_KEY_Down});
    keys_->tap(XKB_KEY_Escape);
    // A window with no readable frame gives a default Rect.
    const Rect remembered = desktop_->visibleFrame(window).value_or(Rect{});
    std::this_thread::sleep_for(1s);  // the record is saved
    quit(*opened);
    auto reopened = launch(application);
    if (!reopened) return record(application, "remembered frame", {}, {}, false, "no window");
    expect(application, reopened->window, "remembered frame", remembered);
    quit(*reopened);
  }

  // Activates the window, opens layout mode on it and types the keys.
  void layoutMode(xcb_window_t window, std::initializer_list<xkb_keysym_t> keys) {
    desktop_->activate(window);
    // The wait's result is not checked; if activation fails, expect records the wrong frame that
    // follows.
    MatrixDesktop::poll([&] { return desktop_->activeWindow() == window; }, 2s);
    keys_->chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_k);
    // 300 ms for layout mode to open, then 150 ms after each key for Tilora to act on it.
    std::this_thread::sleep_for(300ms);
    for (auto key : keys) {
      keys_->tap(key);
      std::this_thread::sleep_for(150ms);
    }
  }

  bool waitUntilRunning() {
    const auto probe = client_->open("probe", kProbe);
    const Rect v = desktop_->usableArea();
    const Rect target = testing::probeFrame(v);
    const bool placed = MatrixDesktop::poll(
        [&] {
          // A 1×1 step means only the plain tolerance applies.
          return near(desktop_->visibleFrame(probe).value_or(Rect{}), target, {1, 1});
        },
        20s);
    // Closed whether or not it was placed.
    client_->close("probe");
    return placed;
  }

  std::optional<Opened> launch(const Application& application) {
    // Listed before the program starts, so any window listed later is new.
    const auto before = desktop_->clientList();
    auto process = std::make_unique<ChildProcess>(
        ChildProcess::Options{.arguments = application.command,
                              .environment = {{"DISPLAY", server_.display()},
                                              {"GDK_BACKEND", "x11"},
                                              {"QT_QPA_PLATFORM", "xcb"},
                                              {"NO_AT_BRIDGE", "1"}}});
    const auto window = desktop_->waitForNewWindow(before, 10s);
    if (!window) return std::nullopt;
    return Opened{std::move(process), *window};
  }

  // Closes the window as a person does, then ends what is left of the program.
  void quit(Opened& opened) {
    desktop_->close(opened.window);
    desktop_->waitUntilGone(opened.window, 5s);
    opened.process.reset();
    // A window id is used again by the next client: the window must be off
    // the list before the next one opens.
    desktop_->waitUntilGone(opened.window, 5s);
  }

  void expect(const Application& application, xcb_window_t window, const std::string& check,
              Rect target) {
    // Expected is the target as this window can take it: grown to its smallest frame and pulled
    // back inside the usable area.
    const Rect expected = asTaken(target, desktop_->smallestFrame(window), desktop_->usableArea());
    const Size step = desktop_->sizeIncrement(window);
    Rect seen;
    // Polls for up to 3 s; `seen` keeps the last frame read, which is what gets recorded on
    // failure.
    const bool ok = MatrixDesktop::poll(
        [&] {
          seen = desktop_->visibleFrame(window).value_or(Rect{});
          // A window still maximized fails even at the right frame.
          return near(seen, expected, step) && !desktop_->isMaximized(window);
        },
        3s);
    // The maximized state is read again after polling, for the note only.
    record(application, check, seen, expected, ok,
           desktop_->isMaximized(window) ? "still maximized" : "");
  }

  void record(const Application& application, const std::string& check, Rect seen, Rect expected,
              bool ok, const std::string& note) {
    outcomes.push_back(
        {testing::nameOf(manager_), application.name, check, ok, seen, expected, note});
  }

  void noteEverywhere(const std::vector<Application>& applications, const std::string& check) {
    for (const auto& application : applications) {
      record(application, check, {}, {}, false, "tilora did not start");
    }
  }

  testing::WindowManager manager_;
  std::string tilora_;
  testing::XServer server_;
  std::unique_ptr<MatrixDesktop> desktop_;
  std::unique_ptr<testing::KeyTyper> keys_;
  std::unique_ptr<testing::TestClient> client_;
};

}  // namespace

std::vector<Application> matrixApplications(const std::string& qtWindow) {
  // Each id is the WM_CLASS class the rules in checkRules match; the Qt entry uses the name
  // QtWindow sets, and xterm and urxvt are sized in character cells.
  return {
      {"xterm", {"xterm", "-geometry", "80x24+40+40", "-title", "matrix-xterm"}, "XTerm"},
      {"gtk3-widget-factory (CSD)", {"gtk3-widget-factory"}, "Gtk3-widget-factory"},
      {"zenity (GTK, SSD)",
       {"zenity", "--text-info", "--filename=/etc/hostname", "--title=matrix-zenity", "--width=600",
        "--height=400"},
       "Zenity"},
      {"Qt Widgets", {qtWindow}, "TiloraMatrixQt"},
      {"urxvt (increments)",
       {"urxvt", "-geometry", "80x24+40+40", "-title", "matrix-urxvt"},
       "URxvt"},
  };
}

std::vector<Outcome> runMatrix(testing::WindowManager manager,
                               const std::vector<Application>& applications,
                               const std::string& tilora) {
  MatrixSession session(manager, tilora);
  // Rules run first; each check set starts and ends its own Tilora on the same server and manager.
  session.checkRules(applications);
  session.checkLayouts(applications);
  return session.outcomes;
}

}  // namespace tilora::matrix
