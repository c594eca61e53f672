/*
 * Answers trust queries from test-set state, counting every query and every prompt request.
 */
#include "platform/sim/SimTrust.h"

namespace tilora {

bool SimTrust::isProcessTrusted(bool prompt) {
  ++queryCount_;
  if (prompt) ++promptCount_;
  return trusted_;
}

DesktopReport SimTrust::describeDesktop() const {
  // A report set by the test replaces the whole default, ignoring trust and the missing-text
  // value.
  if (report_) return *report_;
  DesktopReport report{.hasDisplay = true, .displayName = ":sim"};
  if (trusted_) {
    report.windowManager = "Simulated";
    report.windowManagerSupported = true;
  }
  report.whatIsMissing = whatIsMissing_;
  return report;
}

}  // namespace tilora
