#pragma once

namespace tilora::bench {

// From the XTest request of a key press to the active window standing at the
// left half: Tilora's layout mode (its layout hotkey, then Left), Openbox's
// own MoveResizeTo keybinding, and xbindkeys running wmctrl. Prints a table
// of the latencies.
void runLayoutKeyBench(int repetitions);

}  // namespace tilora::bench
