/*
 * Times how long Tilora takes, on a desktop with 200 desktop entries, from a reopen request on its
 * control socket to the preference window's frame being mapped. A turn drains pending events and
 * sends the framed request, then reads the answer until the program closes the socket. Next it
 * waits, on `FrameMaps`' own connection, for a map that is not override-redirect. Then it asks the
 * window manager to close the window titled `kTitle` and waits for an unmap, so each turn opens
 * the window anew. Turns repeat every 200 ms until one succeeds or 15 s pass, and only then are
 * repetitions recorded.
 */
#include "PreferencesBench.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "BenchDesktop.h"
#include "LatencyStats.h"
#include "TiloraProcess.h"
#include "app/control/ControlProtocol.h"
#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"

namespace tilora::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTimeout{3000};
constexpr std::chrono::seconds kReadyTimeout{15};
constexpr std::chrono::milliseconds kBetweenTurns{50};
constexpr int kDesktopEntries = 200;
const std::string kTitle = "Tilora preferences";

// Sends the request a second start sends and waits for the answer; false when
// nobody listens or answers.
bool sendReopen(const std::filesystem::path& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address struct is zeroed and at most size - 1 bytes are copied, so a path that is too long
  // is cut short but stays terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const std::string request = ControlProtocol::frame(
      ControlProtocol::encodeRequest({.command = ControlRequest::Command::reopen}));
  // When connect fails or the write is short, nothing is read and the call returns false.
  bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
  // The program closes the connection once its answer is written.
  std::string answer;
  pollfd readable{.fd = fd, .events = POLLIN};
  char buffer[4096];
  // Each wait for data may last the full 3 s; the loop ends on timeout, poll failure, end of file
  // or a read error.
  while (answered && poll(&readable, 1, static_cast<int>(kTimeout.count())) > 0) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  // The first four bytes are dropped before decoding, so only answers longer than that can
  // succeed.
  return answered && answer.size() > 4 &&
         ControlProtocol::decodeAnswer(std::string_view(answer).substr(4)).ok;
}

// The root window's children (Openbox's frames) mapped and unmapped, read on
// a connection of the bench's own; each event stamped when it is read.
class FrameMaps {
 public:
  explicit FrameMaps(const std::string& display) : x_(X11Connection::open(display)) {
    if (!x_) throw std::runtime_error("cannot open the display to watch maps");
    x_->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    constexpr std::string_view name = "_NET_CLOSE_WINDOW";
    auto atom =
        x_->reply(xcb_intern_atom_reply, xcb_intern_atom(x_->raw(), 0, name.size(), name.data()),
                  "intern _NET_CLOSE_WINDOW");
    // A failed intern throws, because closing windows depends on this atom.
    if (!atom) throw std::runtime_error("cannot intern _NET_CLOSE_WINDOW");
    closeWindow_ = atom->atom;
  }

  void drain() {
    // Discards every queued event, so a turn's wait sees only events that arrive after its
    // request.
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(x_->raw())}) {
    }
  }

  // When a managed window's frame was mapped; absent by the deadline.
  std::optional<Clock::time_point> waitForFrameMap() {
    return waitFor([](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
      // The first map of any managed frame counts, not only that of the preference window.
      return !reinterpret_cast<const xcb_map_notify_event_t&>(event).override_redirect;
    });
  }

  bool waitForFrameUnmap() {
    return waitFor([](const xcb_generic_event_t& event) {
             // Any child of the root being unmapped counts.
             return (event.response_type & 0x7f) == XCB_UNMAP_NOTIFY;
           })
        .has_value();
  }

  // Asks the window manager to close the preference window; false when none is listed.
  bool closePreferences() {
    for (xcb_window_t client : x11clients::clientList(*x_)) {
      // The first client in the window manager's list whose title matches is the one closed.
      if (x11clients::readTitle(*x_, client) != kTitle) continue;
      // From a pager, as a user's click counts.
      x_->sendToRoot(client, closeWindow_, {XCB_CURRENT_TIME, 2, 0, 0, 0});
      // The sync makes sure the message has reached the server before the caller waits for the
      // unmap.
      x_->sync();
      return true;
    }
    return false;
  }

 private:
  std::optional<Clock::time_point> waitFor(
      const std::function<bool(const xcb_generic_event_t&)>& matches) {
    const auto deadline = Clock::now() + kTimeout;
    while (true) {
      while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(x_->raw())}) {
        // Each event is stamped when it is read, before the predicate runs.
        const auto read = Clock::now();
        if (matches(*event)) return read;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      // The deadline is fixed per call, and events already queued are checked before it is tested.
      if (left.count() <= 0) return std::nullopt;
      pollfd waiting{x_->fileDescriptor(), POLLIN, 0};
      // Wakes when the connection's socket is readable or the time left runs out; the result is
      // ignored because the loop rechecks both.
      poll(&waiting, 1, static_cast<int>(left.count()));
    }
  }

  std::unique_ptr<X11Connection> x_;
  xcb_atom_t closeWindow_ = XCB_ATOM_NONE;
};

// One turn: the request, then the time until the window's frame is mapped;
// the window is closed again afterwards.
std::optional<Clock::duration> turn(FrameMaps& maps, const std::filesystem::path& socketPath) {
  // Drains first, so a map left from an earlier turn cannot be taken for this one.
  maps.drain();
  const auto since = Clock::now();
  if (!sendReopen(socketPath)) return std::nullopt;
  const auto mapped = maps.waitForFrameMap();
  // The window is closed only after a map was seen; when no window matches the title, or the unmap
  // wait times out, the turn goes on.
  if (mapped && maps.closePreferences()) maps.waitForFrameUnmap();
  if (!mapped) return std::nullopt;
  return *mapped - since;
}

}  // namespace

void runPreferencesBench(int repetitions) {
  BenchDesktop desktop;
  desktop.installApplications(kDesktopEntries,
                              [](int) { return std::string("Icon=accessories-text-editor"); });
  FrameMaps maps(desktop.display());
  TiloraProcess tilora(desktop, [](CoreDataUtils&) {});
  // The socket is looked for under the desktop's runtime directory.
  const auto socketPath = desktop / "runtime" / "tilora" / "tilora.socket";

  const auto deadline = Clock::now() + kReadyTimeout;
  bool ready = false;
  while (!ready && Clock::now() < deadline) {
    // The pause before each try gives Tilora time to set up its socket and answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The successful ready turn is not recorded.
    ready = turn(maps, socketPath).has_value();
  }
  if (!ready) throw std::runtime_error("tilora never opened its preference window");

  LatencyStats stats("reopen request -> preference window mapped (200 desktop entries)");
  for (int run = 0; run < repetitions; ++run) {
    std::this_thread::sleep_for(kBetweenTurns);
    const auto latency = turn(maps, socketPath);
    latency ? stats.add(*latency) : stats.addMissed();
  }
  std::printf("%s\n%s\n", LatencyStats::heading().c_str(), stats.row().c_str());
}

}  // namespace tilora::bench
