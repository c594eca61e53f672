#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilora {

struct RunningApplication {
  // The identifier installed applications are located by (see Workspace).
  std::optional<std::string> bundleId;
  // An ordinary application with windows in the task bar (not an agent or
  // background process).
  bool regular = false;

  bool operator==(const RunningApplication&) const = default;
};

// The applications running now, as the window system sees them.
class RunningApplications {
 public:
  virtual ~RunningApplications() = default;

  virtual std::vector<RunningApplication> runningApplications() const = 0;
};

}  // namespace tilora
