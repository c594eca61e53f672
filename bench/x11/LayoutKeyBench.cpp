#include "LayoutKeyBench.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "BareMover.h"
#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "KeyInjector.h"
#include "LatencyStats.h"
#include "TiloraProcess.h"
#include "platform/ModifierMasks.h"
#include "platform/x11/X11Connection.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::milliseconds kTimeout{2000};
// For a program to answer its keys at all after it has been started.
constexpr std::chrono::seconds kReadyTimeout{15};
// After the layout hotkey, for the layout mode to open before Left.
constexpr std::chrono::milliseconds kAfterHotkey{150};

// Openbox's own action: Control-Alt-Left puts the active window on the left half.
constexpr const char* kOpenboxKeybind =
    "<keybind key=\"C-A-Left\"><action name=\"MoveResizeTo\">"
    "<x>0</x><y>0</y><width>50%</width><height>100%</height>"
    "</action></keybind>";

// One measured path: the keys typed before the timed press, the timed key,
// and the keys that end its turn.
struct KeyPath {
  std::function<void(KeyInjector&)> before;
  std::uint32_t timed;
  std::function<void(KeyInjector&)> after;
};

// What keeps a path's program running; made once the window is open.
using ProgramStart =
    std::function<std::shared_ptr<void>(BenchDesktop&, Size decoration, const KeyInjector&)>;

// A window stands at its frame in two steps: the window manager's frame
// (the outer frame, decorations and all) moves and takes its size, then the
// client window inside takes its new size. Each is timed.
struct Reached {
  Clock::duration frame;
  Clock::duration client;
};

struct PathStats {
  LatencyStats frame;
  LatencyStats client;

  void add(const std::optional<Reached>& reached) {
    if (!reached) {
      frame.addMissed();
      client.addMissed();
      return;
    }
    frame.add(reached->frame);
    client.add(reached->client);
  }
};

// The window manager's frame window: the client's parent once it is framed.
xcb_window_t frameWindowOf(X11Connection& x, xcb_window_t client) {
  auto tree = x.reply(xcb_query_tree_reply, xcb_query_tree(x.raw(), client), "frame window");
  if (!tree || tree->parent == x.root()) throw std::runtime_error("the window has no frame");
  return tree->parent;
}

void holdControlAlt(KeyInjector& keys) {
  keys.press(keys.keycodeOf(XKB_KEY_Control_L));
  keys.press(keys.keycodeOf(XKB_KEY_Alt_L));
}

void releaseControlAlt(KeyInjector& keys) {
  keys.release(keys.keycodeOf(XKB_KEY_Alt_L));
  keys.release(keys.keycodeOf(XKB_KEY_Control_L));
}

void tap(KeyInjector& keys, std::uint32_t keysym) {
  keys.press(keys.keycodeOf(keysym));
  keys.release(keys.keycodeOf(keysym));
}

// One turn: the times from the timed key's request to the left half, if it got there.
std::optional<Reached> turn(const KeyPath& path, KeyInjector& keys, FrameWatcher& watcher,
                            const EditorWindow& window, xcb_window_t frame,
                            std::chrono::milliseconds timeout) {
  path.before(keys);
  const auto since = Clock::now();
  keys.press(keys.keycodeOf(path.timed));
  const auto client = watcher.waitForFrame(window.id, BenchDesktop::kLeftHalf, since, timeout);
  const auto outer = watcher.waitForFrame(frame, BenchDesktop::kLeftHalf, since, timeout);
  keys.release(keys.keycodeOf(path.timed));
  path.after(keys);
  keys.sync();
  if (!client || !outer) return std::nullopt;
  return Reached{*outer - since, *client - since};
}

// A program answers the keys only once it has set up its key grabs, which
// Tilora does well after its process has started: the path is tried again
// until it works or the start timeout has passed.
bool firstTurnWorks(X11Connection& x, const KeyPath& path, KeyInjector& keys, FrameWatcher& watcher,
                    const EditorWindow& window, xcb_window_t frame) {
  const auto deadline = Clock::now() + kReadyTimeout;
  while (Clock::now() < deadline) {
    window.putBack(x, watcher);
    if (turn(path, keys, watcher, window, frame, kTimeout)) return true;
  }
  return false;
}

// Opens the window, starts the path's program, waits until the path
// works, then measures it. `start` returns what keeps the program running.
PathStats measure(const std::string& name, const std::string& keybinds, const ProgramStart& start,
                  const KeyPath& path, int repetitions) {
  BenchDesktop desktop(keybinds);
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  const auto window = EditorWindow::open(client, watcher, "notes");
  KeyInjector keys(desktop.display());
  const auto program = start(desktop, window.decoration, keys);
  auto x = X11Connection::open(desktop.display());
  const xcb_window_t frame = frameWindowOf(*x, window.id);
  PathStats stats{LatencyStats(name + ": frame"), LatencyStats(name + ": client")};
  if (!firstTurnWorks(*x, path, keys, watcher, window, frame)) {
    const Rect frame = watcher.frameOf(window.id);
    std::fprintf(stderr, "%s never put the window on the left half (it stands at %g,%g %gx%g)\n",
                 name.c_str(), frame.x, frame.y, frame.width, frame.height);
    return stats;
  }
  for (int run = 0; run < repetitions; ++run) {
    window.putBack(*x, watcher);
    stats.add(turn(path, keys, watcher, window, frame, kTimeout));
  }
  return stats;
}

std::shared_ptr<void> startTilora(BenchDesktop& desktop, Size, const KeyInjector&) {
  return std::make_shared<TiloraProcess>(desktop, [](CoreDataUtils& store) {
    const KeyChord chord{"l", ClassicModifiers::control | ClassicModifiers::option, false};
    ShortcutClient::live(store).updateShortcut(chord, ShortcutClient::kLayoutWindowType);
  });
}

// xbindkeys runs wmctrl on Control-Alt-Left; wmctrl sets the client's size,
// so the frame's decoration is taken off the left half.
std::shared_ptr<void> startXbindkeys(BenchDesktop& desktop, Size decoration, const KeyInjector&) {
  const Rect half = BenchDesktop::kLeftHalf;
  char command[160];
  std::snprintf(command, sizeof command, "\"wmctrl -r :ACTIVE: -e 0,%d,%d,%d,%d\"\n", int(half.x),
                int(half.y), int(half.width - decoration.width),
                int(half.height - decoration.height));
  const auto rc = desktop / "xbindkeysrc";
  testing::writeFile(rc, std::string(command) + "  Control+Alt + Left\n");
  return std::make_shared<testing::ChildProcess>(
      testing::ChildProcess::Options{.arguments = {"xbindkeys", "-n", "-f", rc.string()},
                                     .environment = {{"DISPLAY", desktop.display()}}});
}

std::shared_ptr<void> startBareMover(BenchDesktop& desktop, Size decoration,
                                     const KeyInjector& keys) {
  return std::make_shared<BareMover>(desktop.display(), keys.keycodeOf(XKB_KEY_Left),
                                     BenchDesktop::kLeftHalf, decoration);
}

void printRatios(const char* measure, const LatencyStats& tilora, const LatencyStats& openbox,
                 const LatencyStats& wmctrl, const LatencyStats& bare) {
  if (tilora.median() <= 0 || openbox.median() <= 0 || bare.median() <= 0) return;
  std::printf("%s, medians: tilora / openbox %.2f, wmctrl / tilora %.2f, tilora / bare %.2f\n",
              measure, tilora.median() / openbox.median(), wmctrl.median() / tilora.median(),
              tilora.median() / bare.median());
}

}  // namespace

void runLayoutKeyBench(int repetitions) {
  const KeyPath layoutMode{.before =
                               [](KeyInjector& keys) {
                                 holdControlAlt(keys);
                                 tap(keys, XKB_KEY_l);
                                 releaseControlAlt(keys);
                                 keys.sync();
                                 std::this_thread::sleep_for(kAfterHotkey);
                               },
                           .timed = XKB_KEY_Left,
                           .after = [](KeyInjector& keys) { tap(keys, XKB_KEY_Escape); }};
  const KeyPath controlAltLeft{.before =
                                   [](KeyInjector& keys) {
                                     holdControlAlt(keys);
                                     keys.sync();
                                   },
                               .timed = XKB_KEY_Left,
                               .after = releaseControlAlt};
  auto nothing = [](BenchDesktop&, Size, const KeyInjector&) { return std::shared_ptr<void>(); };
  const auto tilora = measure("tilora layout mode", "", startTilora, layoutMode, repetitions);
  const auto openbox =
      measure("openbox MoveResizeTo", kOpenboxKeybind, nothing, controlAltLeft, repetitions);
  const auto wmctrl =
      measure("xbindkeys + wmctrl", "", startXbindkeys, controlAltLeft, repetitions);
  const auto bare =
      measure("key grab + moveresize message", "", startBareMover, controlAltLeft, repetitions);
  std::printf("%s\n", LatencyStats::heading().c_str());
  for (const auto* stats : {&tilora, &openbox, &wmctrl, &bare}) {
    std::printf("%s\n%s\n", stats->frame.row().c_str(), stats->client.row().c_str());
  }
  printRatios("outer frame", tilora.frame, openbox.frame, wmctrl.frame, bare.frame);
  printRatios("client", tilora.client, openbox.client, wmctrl.client, bare.client);
}

}  // namespace tilora::bench
