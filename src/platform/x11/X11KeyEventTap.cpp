/*
 * Runs the key tap. Raw key events come from an X11RawKeyReader on its own thread, while grabs on
 * the main connection hold keys back from other windows. The reader's callback stores each event's
 * modifier flags in flags_ before passing the event on. Passive chords live in the grab table
 * shared with the hotkeys, under the keyTap client. Capture toggles an active keyboard grab and
 * suspends the hotkeys. Settings made before start are stored and applied once the reader exists.
 */
#include "platform/x11/X11KeyEventTap.h"

#include <utility>

#include "arch/DebugLog.h"

namespace tilora {

X11KeyEventTap::X11KeyEventTap(X11Connection& connection, X11HotkeyRegistrar& hotkeys,
                               std::optional<std::string> display)
    : connection_(connection),
      hotkeys_(hotkeys),
      display_(std::move(display)),
      grabs_(hotkeys.keyGrabs()),
      keymapHandler_(grabs_.onKeymapChanged([this] {
        // After a map change the table has retried every chord, and the refused handler hears the
        // new list only while the tap runs.
        if (reader_) reportRefused();
      })) {}

X11KeyEventTap::~X11KeyEventTap() {
  reader_.reset();
  grabs_.removeKeymapHandler(keymapHandler_);
  grabs_.ungrabAll(GrabClient::keyTap);
  if (keyboardGrabbed_) xcb_ungrab_keyboard(connection_.raw(), XCB_CURRENT_TIME);
  // Hotkeys resume even when the tap is destroyed while captured.
  hotkeys_.setSuspended(false);
}

bool X11KeyEventTap::start(Callback callback) {
  // A running tap keeps its first callback; the new one is dropped.
  if (reader_) return true;
  reader_ = X11RawKeyReader::start(display_,
                                   [this, callback = std::move(callback)](const KeyEvent& event) {
                                     flags_.store(event.flags);
                                     callback(event);
                                   });
  if (!reader_) return false;
  debugLog("x11: the key tap started on XInput2 raw key events");
  // Chords and capture set before start take effect now.
  grabChords();
  applyCapture();
  return true;
}

void X11KeyEventTap::setKeyboardCaptured(bool captured) {
  captured_ = captured;
  if (reader_) applyCapture();
}

void X11KeyEventTap::setPassiveChords(std::vector<HotKeyChord> chords) {
  chords_ = std::move(chords);
  if (reader_) grabChords();
}

void X11KeyEventTap::grabChords() {
  // Every keyTap request is dropped and redone from chords_, so refused() reflects only the
  // current list.
  grabs_.ungrabAll(GrabClient::keyTap);
  for (const auto& chord : chords_) grabs_.grab(GrabClient::keyTap, chord);
  reportRefused();
}

void X11KeyEventTap::reportRefused() {
  if (refused_) refused_(grabs_.refused(GrabClient::keyTap));
}

// Hotkeys rest while the keyboard is captured, even when another program
// keeps it from being grabbed: the tap's keys are never hotkeys then.
void X11KeyEventTap::applyCapture() {
  hotkeys_.setSuspended(captured_);
  // Nothing is sent when the grab already matches the wish. After a failed grab, captured_ is true
  // and keyboardGrabbed_ is false, so each call tries again.
  if (captured_ == keyboardGrabbed_) return;
  xcb_connection_t* raw = connection_.raw();
  if (!captured_) {
    xcb_ungrab_keyboard(raw, XCB_CURRENT_TIME);
    keyboardGrabbed_ = false;
    // sync waits until the server has handled the ungrab.
    connection_.sync();
    return;
  }
  auto grab = connection_.reply(xcb_grab_keyboard_reply,
                                xcb_grab_keyboard(raw, 0, connection_.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                "keyboard grab");
  // A null reply (its error already logged by reply) and a non-success status both count as not
  // grabbed; only the status case is explained below.
  keyboardGrabbed_ = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
  if (grab && !keyboardGrabbed_) {
    debugLog("x11: another program holds the keyboard (grab status ",
             static_cast<int>(grab->status),
             "), so keys typed in layout mode or on the switching panel also reach the "
             "focused window; close that program's menu or dialog and try again");
  }
}

}  // namespace tilora
