#pragma once

#include <vector>

#include "x11/support/WindowManager.h"

namespace tilora::bench {

// Windows of real toolkits (xterm, GTK, Qt) opened with Tilora ruling their
// applications to the left half, under each window manager given: from the
// window's creation to its target, when it was first shown and how often it
// moved after that. A program that is not installed is skipped with a line.
void runToolkitWindowBench(int repetitions, const std::vector<testing::WindowManager>& managers);

}  // namespace tilora::bench
