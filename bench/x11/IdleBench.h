#pragma once

#include <chrono>

namespace tilora::bench {

// Tilora left alone on its desktop once settled (started, one ruled window
// laid out): its CPU time and wake-ups over `span`, and its resident memory.
void runIdleBench(std::chrono::seconds span);

}  // namespace tilora::bench
