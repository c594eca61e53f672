#pragma once

namespace tilora::bench {

// From the start of a process to the active window standing at the left half:
// `tilora layout left-half` (handed to the running Tilora) and
// `wmctrl -r :ACTIVE: -e` with the same frame, taking turns. Prints a table of
// the latencies.
void runCommandBench(int repetitions);

}  // namespace tilora::bench
