#pragma once

namespace tilora::bench {

// From the start of `tilora` (its first run over) to its tray icon's request
// to be docked reaching the tray, with an empty store and with a store of
// 10,000 records; then where the time of one start goes, from the debug log.
void runStartupBench(int repetitions);

}  // namespace tilora::bench
