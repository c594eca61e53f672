#include "platform/x11/X11RawKeyReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "arch/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardEvents.h"

namespace tilora {

std::unique_ptr<X11RawKeyReader> X11RawKeyReader::start(const std::optional<std::string>& display,
                                                        Handler handler) {
  xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    debugLog("x11: the key tap cannot open display ", display.value_or("(DISPLAY)"));
    xcb_disconnect(connection);
    return nullptr;
  }
  std::unique_ptr<X11RawKeyReader> reader(new X11RawKeyReader(connection, std::move(handler)));
  if (!reader->prepare()) return nullptr;
  reader->thread_ = std::thread([raw = reader.get()] { raw->run(); });
  return reader;
}

X11RawKeyReader::X11RawKeyReader(xcb_connection_t* connection, Handler handler)
    : connection_(connection),
      handler_(std::move(handler)),
      wakeDescriptor_(eventfd(0, EFD_CLOEXEC)) {}

X11RawKeyReader::~X11RawKeyReader() {
  stopping_.store(true);
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wakeDescriptor_, &one, sizeof one);
    thread_.join();
  }
  if (wakeDescriptor_ >= 0) close(wakeDescriptor_);
  xcb_disconnect(connection_);
}

bool X11RawKeyReader::prepare() {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  if (wakeDescriptor_ < 0 || !selectRawKeyEvents(connection_, root)) return false;
  xinputOpcode_ = *xinputOpcode(connection_);
  keymap_ = X11Keymap::load(connection_);
  if (!keymap_) return false;
  keyState_.emplace(*keymap_);
  xkbFirstEvent_ = xkbFirstEvent(connection_);
  return selectKeymapEvents(connection_);
}

// The keys held carry over to a new map; a map like the current one changes
// nothing. Without a readable map the old one stays.
void X11RawKeyReader::keymapChanged() {
  auto fresh = X11Keymap::load(connection_);
  if (!fresh) {
    debugLog("x11: the key tap cannot read the new keyboard map; it keeps the old one");
    return;
  }
  if (fresh->sameAs(*keymap_)) return;
  keymap_ = std::move(fresh);
  keyState_->useKeymap(*keymap_);
}

// Events already read (while waiting for a reply) are handled before waiting
// on the socket again.
void X11RawKeyReader::run() {
  std::array<pollfd, 2> waiting{
      {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}}};
  while (!stopping_.load()) {
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) handle(*event);
    if (xcb_connection_has_error(connection_)) {
      debugLog("x11: the key tap lost its connection to the X server");
      return;
    }
    poll(waiting.data(), waiting.size(), -1);
  }
}

void X11RawKeyReader::handle(const xcb_generic_event_t& event) {
  if (auto key = rawKeyOf(event, xinputOpcode_)) {
    if (auto keyEvent = keyState_->rawKey(key->keycode, key->pressed)) handler_(*keyEvent);
  } else if (isKeymapChange(event, xkbFirstEvent_)) {
    keymapChanged();
  }
}

}  // namespace tilora
