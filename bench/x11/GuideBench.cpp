/*
 * Times how long Tilora takes to map its layout guide after the layout hotkey's last key is
 * injected, and prints its resident memory. runGuideBench opens one editor window, then starts
 * Tilora with Control-Alt-L stored as the layout shortcut. Warm-up turns repeat until the first
 * override-redirect window whose _NET_WM_PID is Tilora's is mapped, which fixes the guide's id.
 * Each measured turn holds Control and Alt, drops stale events, stamps the time, presses L and
 * waits on MapWatcher's own connection for the guide's MapNotify. Escape then ends layout mode,
 * and the next turn waits for the unmap first.
 */
#include "GuideBench.h"

#include <poll.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "KeyInjector.h"
#include "LatencyStats.h"
#include "ProcessSample.h"
#include "TiloraProcess.h"
#include "platform/ModifierMasks.h"
#include "platform/x11/X11Connection.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

// Each wait for a map or an unmap gives up after this.
constexpr std::chrono::milliseconds kTimeout{2000};
// For Tilora to grab its hotkey at all after it has been started.
constexpr std::chrono::seconds kReadyTimeout{15};
// Between turns, for the guide's unmapping and the keys' release to settle.
constexpr std::chrono::milliseconds kBetweenTurns{50};

// Reads the root window's substructure events on a connection of its own:
// an override-redirect window mapped or unmapped anywhere.
class MapWatcher {
 public:
  explicit MapWatcher(const std::string& display) : x_(X11Connection::open(display)) {
    if (!x_) throw std::runtime_error("cannot open the display to watch maps");
    x_->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    // The round trip makes sure the mask is applied before any turn starts.
    x_->sync();
  }

  // When a MapNotify that `wanted` accepts was read; absent by the deadline.
  std::optional<Clock::time_point> waitForMap(const std::function<bool(xcb_window_t)>& wanted,
                                              std::chrono::milliseconds timeout) {
    return waitFor(timeout, [&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      // Only override-redirect maps reach wanted, so isTilorasOverlay reads _NET_WM_PID only for
      // those.
      return map.override_redirect && wanted(map.window);
    });
  }

  bool waitForUnmap(xcb_window_t window, std::chrono::milliseconds timeout) {
    return waitFor(timeout,
                   [window](const xcb_generic_event_t& event) {
                     if ((event.response_type & 0x7f) != XCB_UNMAP_NOTIFY) return false;
                     return reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window ==
                            window;
                   })
        .has_value();
  }

  // Drops every event read so far.
  void drain() {
    while (auto* event = xcb_poll_for_event(x_->raw())) std::free(event);
  }

  // The window's _NET_WM_PID; 0 when it has none.
  std::uint32_t pidOf(xcb_window_t window) const {
    // Asks for one 32-bit value at offset 0.
    auto reply = x_->reply(xcb_get_property_reply,
                           xcb_get_property(x_->raw(), 0, window, x_->atom(Atom::_NET_WM_PID),
                                            XCB_ATOM_CARDINAL, 0, 1),
                           "read _NET_WM_PID");
    // A window without the property gives 0.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  }

 private:
  std::optional<Clock::time_point> waitFor(
      std::chrono::milliseconds timeout,
      const std::function<bool(const xcb_generic_event_t&)>& matches) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
      // Everything already queued is checked first, each event stamped when it is read.
      while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(x_->raw())}) {
        const auto read = Clock::now();
        if (matches(*event)) return read;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      // The deadline is checked after draining, so an event queued just before it is still caught.
      if (left.count() <= 0) return std::nullopt;
      pollfd waiting{x_->fileDescriptor(), POLLIN, 0};
      // poll returns on new data on the X socket or once the time left has passed; the loop then
      // reads again.
      poll(&waiting, 1, static_cast<int>(left.count()));
    }
  }

  std::unique_ptr<X11Connection> x_;
};

void typeLayoutHotkey(KeyInjector& keys) {
  keys.press(keys.keycodeOf(XKB_KEY_Control_L));
  keys.press(keys.keycodeOf(XKB_KEY_Alt_L));
  // The round trip puts both modifiers down on the server before the stamp, keeping their handling
  // out of the timed span.
  keys.sync();
}

void releaseLayoutHotkey(KeyInjector& keys) {
  // L goes up first, then the modifiers in reverse order of their presses.
  keys.release(keys.keycodeOf(XKB_KEY_l));
  keys.release(keys.keycodeOf(XKB_KEY_Alt_L));
  keys.release(keys.keycodeOf(XKB_KEY_Control_L));
}

void leaveLayoutMode(KeyInjector& keys) {
  keys.press(keys.keycodeOf(XKB_KEY_Escape));
  keys.release(keys.keycodeOf(XKB_KEY_Escape));
  keys.sync();
}

// One turn: Control and Alt held, then the timed press of L; the time until
// the guide is mapped. Escape ends layout mode again.
std::optional<Clock::duration> turn(KeyInjector& keys, MapWatcher& maps,
                                    const std::function<bool(xcb_window_t)>& isGuide) {
  typeLayoutHotkey(keys);
  // Drops maps from earlier turns so an old MapNotify is not taken for this one.
  maps.drain();
  // The stamp is taken just before the timed request is sent.
  const auto since = Clock::now();
  keys.press(keys.keycodeOf(XKB_KEY_l));
  const auto mapped = maps.waitForMap(isGuide, kTimeout);
  // The keys are released even on a miss, so none stay held into the next turn.
  releaseLayoutHotkey(keys);
  keys.sync();
  if (!mapped) return std::nullopt;
  // Example: stamped at t and the map read at t + 4.2 ms gives 4.2 ms.
  return *mapped - since;
}

void printMemory(const char* when, pid_t pid) {
  std::printf("resident memory %s: %s\n", when, ProcessSample::of(pid).residentText().c_str());
}

}  // namespace

void runGuideBench(int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  EditorWindow::open(client, watcher, "notes");
  KeyInjector keys(desktop.display());
  MapWatcher maps(desktop.display());
  TiloraProcess tilora(desktop, [](CoreDataUtils& store) {
    // Control and Option with an unshifted l, as the layout shortcut.
    const KeyChord chord{"l", ClassicModifiers::control | ClassicModifiers::option, false};
    ShortcutClient::live(store).updateShortcut(chord, ShortcutClient::kLayoutWindowType);
  });

  // The first map of an override-redirect window of Tilora's names the guide.
  xcb_window_t guide = XCB_NONE;
  // Remembers the matching window as the guide for every later turn.
  const auto isTilorasOverlay = [&](xcb_window_t window) {
    if (maps.pidOf(window) != std::uint32_t(tilora.pid())) return false;
    guide = window;
    return true;
  };
  const auto deadline = Clock::now() + kReadyTimeout;
  bool ready = false;
  // Tilora grabs its hotkey some time after it starts, so a turn is tried every 200 ms for up to
  // 15 s, with Escape after each in case layout mode opened.
  while (!ready && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ready = turn(keys, maps, isTilorasOverlay).has_value();
    leaveLayoutMode(keys);
  }
  if (!ready) throw std::runtime_error("tilora never mapped its layout guide");
  printMemory("after the guide was first shown", tilora.pid());
  // The guide must go first, or the first measured turn could find it still mapped.
  maps.waitForUnmap(guide, kTimeout);

  LatencyStats stats("layout hotkey -> guide mapped");
  const auto isGuide = [&](xcb_window_t window) { return window == guide; };
  for (int run = 0; run < repetitions; ++run) {
    std::this_thread::sleep_for(kBetweenTurns);
    const auto latency = turn(keys, maps, isGuide);
    // A turn with no map counts as missed.
    latency ? stats.add(*latency) : stats.addMissed();
    leaveLayoutMode(keys);
    // Waiting for the unmap keeps the next turn's map a fresh one.
    maps.waitForUnmap(guide, kTimeout);
  }
  std::printf("%s\n%s\n", LatencyStats::heading().c_str(), stats.row().c_str());
  printMemory("after the runs", tilora.pid());
}

}  // namespace tilora::bench
