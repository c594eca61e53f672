#include "platform/sim/SimTrust.h"

namespace tilora {

bool SimTrust::isProcessTrusted(bool prompt) {
  ++queryCount_;
  if (prompt) ++promptCount_;
  return trusted_;
}

}  // namespace tilora
