#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace tilora {

// Diagnostic lines for developers; never shown to the user. The log is off
// unless the environment variable TILORA_DEBUG is "1", read the first time the
// log is consulted. Lines go to stderr with a "tilora: " prefix. Any thread may
// log; lines are written one at a time.

bool isDebugLogEnabled();

// Writes `line` when the log is on.
void debugLog(std::string_view line);

// Joins `parts` (anything that can be streamed) into one line. Nothing is
// formatted while the log is off.
template <typename... Parts>
requires(sizeof...(Parts) > 1) void debugLog(const Parts&... parts) {
  if (!isDebugLogEnabled()) return;
  std::ostringstream line;
  (line << ... << parts);
  debugLog(std::string_view(line.str()));
}

// The time on the monotonic clock (CLOCK_MONOTONIC, which every process on
// the machine shares), in milliseconds, read when it is streamed.
struct DebugTime {};
std::ostream& operator<<(std::ostream& out, DebugTime);

// A line that starts with "@", the time in milliseconds and a space: the steps
// of one piece of work, followed across threads and processes. Nothing is read
// or formatted while the log is off.
template <typename... Parts>
void debugTrace(const Parts&... parts) {
  if (!isDebugLogEnabled()) return;
  debugLog("@", DebugTime{}, " ", parts...);
}

// Receives each line without prefix or newline. It runs under the log's lock,
// so it must not log itself.
using DebugLogSink = std::function<void(std::string_view line)>;

// Sends lines to `sink` instead of stderr; an empty sink restores stderr.
void setDebugLogSink(DebugLogSink sink);

// Switches the log on or off regardless of the environment.
void setDebugLogEnabled(bool enabled);

}  // namespace tilora
