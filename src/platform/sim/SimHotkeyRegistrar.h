#pragma once

#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/HotkeyRegistrar.h"

namespace tilora {

// System-wide hotkeys of the simulated desktop: records what is registered and
// fires the handlers when the test presses a chord.
class SimHotkeyRegistrar : public HotkeyRegistrar {
 public:
  struct Registration {
    std::string identifier;
    HotKeyChord chord;

    bool operator==(const Registration&) const = default;
  };

  explicit SimHotkeyRegistrar(Scheduler& scheduler) : scheduler_(scheduler) {}

  // False, registering nothing, for a chord scripted to fail.
  bool registerHotKey(const std::string& identifier, const HotKeyChord& chord,
                      Handler handler) override;
  void unregisterAll() override { hotkeys_.clear(); }

  // The chord is held by another program from now on: registering it fails.
  void failRegistration(const HotKeyChord& chord) { refused_.push_back(chord); }
  // The user presses `chord`: each hotkey registered for it runs its handler with
  // its identifier on a later turn of the main queue. Returns how many matched.
  // A doubled-modifier chord matches on its modifiers alone.
  int press(const HotKeyChord& chord);
  // In registration order.
  std::vector<Registration> registrations() const;

 private:
  struct Hotkey {
    Registration registration;
    Handler handler;
  };

  Scheduler& scheduler_;
  std::vector<Hotkey> hotkeys_;
  std::vector<HotKeyChord> refused_;
};

}  // namespace tilora
