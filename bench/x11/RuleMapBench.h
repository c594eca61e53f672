#pragma once

namespace tilora::bench {

// From a new window's creation (the test client creates and maps it in one
// go) to its rule frame, the left half: Tilora with a stored rule for the
// window's application, and devilspie2 with the same rule in Lua. Prints a
// table of the latencies.
void runRuleMapBench(int repetitions);

}  // namespace tilora::bench
