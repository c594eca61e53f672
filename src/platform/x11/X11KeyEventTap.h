#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/KeyEvents.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyGrabs.h"
#include "platform/x11/X11RawKeyReader.h"

namespace tilora {

// The system-wide key tap on X11. It watches XInput 2 raw key events on a
// thread of its own (see X11RawKeyReader), which cannot be dropped: the
// callback's verdict is not used. Keys are held back from the focused
// application with grabs on the program's connection instead, made on the
// main thread while the tap runs: passive grabs of the chords it is given, in
// the table of grabs it shares with the hotkeys, and an active grab of the
// whole keyboard while it is captured. While captured, hotkeys rest.
class X11KeyEventTap : public KeyEventTap {
 public:
  // `display` is the one `connection` is on (the DISPLAY variable when absent).
  X11KeyEventTap(X11Connection& connection, X11HotkeyRegistrar& hotkeys,
                 std::optional<std::string> display = {});
  ~X11KeyEventTap() override;
  X11KeyEventTap(const X11KeyEventTap&) = delete;
  X11KeyEventTap& operator=(const X11KeyEventTap&) = delete;

  // Main thread. False when the display lacks XInput 2.0 or XKB; a second
  // start while running creates nothing more and returns true.
  bool start(Callback callback) override;
  // Any thread: the modifiers held, from the raw events.
  std::uint64_t currentModifierFlags() const override { return flags_.load(); }
  // Main thread; the grabs are in effect when these return.
  void setKeyboardCaptured(bool captured) override;
  void setPassiveChords(std::vector<HotKeyChord> chords) override;
  void onChordsRefused(RefusedHandler handler) override { refused_ = std::move(handler); }

 private:
  void grabChords();
  void reportRefused();
  void applyCapture();

  X11Connection& connection_;
  X11HotkeyRegistrar& hotkeys_;
  std::optional<std::string> display_;
  X11KeyGrabs& grabs_;
  X11KeyGrabs::HandlerId keymapHandler_;
  RefusedHandler refused_;
  std::unique_ptr<X11RawKeyReader> reader_;
  // Written on the reader's thread.
  std::atomic<std::uint64_t> flags_{0};
  // Main thread: what is asked for, and whether the keyboard is grabbed.
  std::vector<HotKeyChord> chords_;
  bool captured_ = false;
  bool keyboardGrabbed_ = false;
};

}  // namespace tilora
