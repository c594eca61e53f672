#pragma once

namespace tilora::bench {

// From the XTest request of the layout hotkey to the layout guide's window
// mapped (the MapNotify of Tilora's override-redirect window), and Tilora's
// resident memory before and after the guide was first shown. Prints both.
void runGuideBench(int repetitions);

}  // namespace tilora::bench
