#pragma once

namespace tilora::bench {

// Windows of real toolkits (xterm, GTK, Qt) opened with Tilora ruling their
// applications to the left half: from the window's creation to its target,
// when it was first shown and how often it moved after that. A program that is
// not installed is skipped with a line.
void runToolkitWindowBench(int repetitions);

}  // namespace tilora::bench
