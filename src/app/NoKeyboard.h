#pragma once

#include <cstdint>
#include <string>

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyEvents.h"

namespace tilora {

// Until the window system's keyboard is wired in: no key tap can be made (the
// tap's owner keeps retrying) and every hotkey is refused. Layout commands are
// then reached from the tray menu only.
class NoKeyEventTap : public KeyEventTap {
 public:
  bool start(Callback) override { return false; }
  std::uint64_t currentModifierFlags() const override { return 0; }
};

class NoHotkeyRegistrar : public HotkeyRegistrar {
 public:
  bool registerHotKey(const std::string&, const HotKeyChord&, Handler) override { return false; }
  void unregisterAll() override {}
};

}  // namespace tilora
