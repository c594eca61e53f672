#pragma once

namespace tilora::bench {

// From the reopen request a second start sends (the tray item's
// "Preferences..." takes the same path inside Tilora) to the preference
// window's frame mapped by Openbox, with 200 desktop entries installed. The
// window is closed through the window manager between turns. Prints the
// figures.
void runPreferencesBench(int repetitions);

}  // namespace tilora::bench
