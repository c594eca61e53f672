#pragma once

#include "store/CoreDataUtils.h"

namespace tilora::bench {

// A store as a long-time user has it, 10,000 records in all: 200 rules
// shared by 400 ruled applications, 100 applications added by hand, 9,000
// remembered window frames of 300 applications, 30 hotkeys (the 3 global ones
// and 27 of rules) and 270 windows in working groups. Rules, applications and
// hotkeys are written through the clients, as the preference window does; the
// frames and working-group windows, of which the program writes one at a
// time, are inserted and saved together.
struct RecordMix {
  static constexpr int kRecords = 10'000;

  static void write(CoreDataUtils& data);
};

}  // namespace tilora::bench
