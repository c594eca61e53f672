#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyTable.h"
#include "store/KeyChord.h"
#include "store/ShortcutMirror.h"

namespace tilora {

// Keeps the system-wide hotkeys in step with the stored bindings. Each enabled
// binding whose chord can be rebuilt is registered under its record's URI
// text; when it is pressed, `onFire` receives that text on the main thread.
class HotkeyRegistration {
 public:
  using FireHandler = std::function<void(const std::string& identifier)>;

  HotkeyRegistration(HotkeyRegistrar& registrar, const KeyTable& keys, FireHandler onFire);

  // Replaces every registration with those of `shortcuts`, in list order.
  // Disabled bindings and bindings without a usable chord are left out, and a
  // chord the registrar refuses does not keep the others from registering.
  void registerAll(const std::vector<ShortcutMirror>& shortcuts);
  // Removes every registration; the stored bindings stay as they are.
  void unregisterAll();
  // While suspended nothing is registered: every registration is removed and
  // later passes register nothing. Whoever resumes runs a pass again.
  void setSuspended(bool suspended);

  // Whether the registrar refused `chord` in the latest pass, most often
  // because another program holds it.
  bool wasRefused(const KeyChord& chord) const;

 private:
  void registerShortcut(const ShortcutMirror& shortcut);

  HotkeyRegistrar& registrar_;
  const KeyTable& keys_;
  FireHandler onFire_;
  bool suspended_ = false;
  std::vector<HotKeyChord> refused_;
};

}  // namespace tilora
