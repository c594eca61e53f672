#pragma once

namespace tilora::bench {

// From the XTest request of Tab, with Alt held, to the switcher's window
// mapped: Tilora's working-group panel, Openbox's own NextWindow dialog and
// the alttab program. Prints a table of the latencies and Tilora's resident
// memory once its panel has been shown.
void runPanelBench(int repetitions);

}  // namespace tilora::bench
