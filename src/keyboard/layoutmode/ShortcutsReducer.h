#pragma once

#include "arch/CancelId.h"
#include "arch/Effect.h"
#include "keyboard/layoutmode/ShortcutsAction.h"
#include "keyboard/layoutmode/ShortcutsEnvironment.h"
#include "keyboard/layoutmode/ShortcutsState.h"

namespace tilora {

// Every client effect of the shortcut store runs under this identifier; a new
// one does not cancel one in flight.
inline const CancelId ShortcutCancelID{"ShortcutCancelID"};

using ShortcutsEffect = Effect<ShortcutsAction>;

// The shortcut store's reducer: keeps the stored hotkeys and their
// registrations, carries out fired hotkeys, and drives layout mode — the guide,
// its hide timer and the keys pressed while it is up.
ShortcutsEffect reduceShortcuts(ShortcutsState& state, const ShortcutsAction& action,
                                ShortcutsEnvironment& env);

}  // namespace tilora
