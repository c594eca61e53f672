#pragma once

namespace tilora::bench {

// From a new window's creation (the test client creates and maps it in one
// go) to its target frame, the left half: Openbox's own per-application rule,
// devilspie2 with the rule in Lua, Tilora with a stored rule for the window's
// application, and Tilora restoring a remembered frame of the application and
// title. Also when the window's frame was first shown and how often it moved
// after that. Prints tables of both.
void runRuleMapBench(int repetitions);

}  // namespace tilora::bench
