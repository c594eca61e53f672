#pragma once

namespace tilora::bench {

// Where a new window's time goes: Tilora with the debug log on, a stored rule
// for the window's application and 200 installed desktop entries; for each
// window, the time from its CreateNotify (read by the bench) to each step
// Tilora's trace lines name ("new window: …", stamped on the same monotonic
// clock), to the frame request sent and to the rule frame reached. Prints the
// median of each step's share.
void runNewWindowSplitBench(int repetitions);

}  // namespace tilora::bench
