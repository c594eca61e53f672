#pragma once

#include <filesystem>

namespace tilora {

// Local crash reports. Once installed, a crash (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) writes a short report into the report folder — the
// signal, the time and a backtrace — and then ends the process as the signal
// would have. The handler uses only async-signal-safe calls, on a stack of its
// own so that a stack overflow is reported too. Nothing is sent anywhere.
class CrashHandler {
 public:
  // Creates `folder` and installs the handler; false when the folder cannot
  // be made (no reports are written then). Installing again only changes the
  // folder.
  static bool install(const std::filesystem::path& folder);
};

}  // namespace tilora
