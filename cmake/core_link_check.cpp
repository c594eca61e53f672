// Links tilora_core alone: if the core ever needed Qt or X11 symbols, this
// executable would fail to link.
#include "arch/TestScheduler.h"

int main() {
  tilora::TestScheduler scheduler;
  bool ran = false;
  scheduler.post([&] { ran = true; });
  scheduler.runUntilIdle();
  return ran ? 0 : 1;
}
