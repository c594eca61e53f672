/*
 * Holds the log's on/off flag, seeded once from the environment, and a sink slot guarded by one
 * mutex. debugLog checks the flag first, then, under the lock, hands the line to the sink or
 * writes it with the prefix to stderr, so lines from different threads never interleave.
 */
#include "arch/DebugLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace tilora {

namespace {

constexpr std::string_view kPrefix = "tilora: ";

bool enabledByEnvironment() {
  const char* value = std::getenv("TILORA_DEBUG");
  // Only exactly "1" turns the log on; an unset variable or any other value leaves it off.
  return value && std::string_view(value) == "1";
}

std::atomic<bool>& enabledFlag() {
  // A function-local static, initialised on its first call, so the environment is read once even
  // when several threads log first.
  static std::atomic<bool> enabled{enabledByEnvironment()};
  return enabled;
}

struct SinkSlot {
  std::mutex mutex;
  DebugLogSink sink;
};

// Never destroyed, so that an object logging during static destruction still
// finds it.
SinkSlot& sinkSlot() {
  static SinkSlot* slot = new SinkSlot;
  return *slot;
}

void writeToStderr(std::string_view line) {
  std::string text;
  // Prefix, line and newline go into one buffer and out in one fwrite, so that the whole line is
  // written as a single write.
  text.reserve(kPrefix.size() + line.size() + 1);
  text.append(kPrefix).append(line).push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

bool isDebugLogEnabled() {
  return enabledFlag().load(std::memory_order_relaxed);
}

void debugLog(std::string_view line) {
  if (!isDebugLogEnabled()) return;
  SinkSlot& slot = sinkSlot();
  std::lock_guard lock(slot.mutex);
  if (slot.sink) {
    slot.sink(line);
  } else {
    writeToStderr(line);
  }
}

std::ostream& operator<<(std::ostream& out, DebugTime) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  char text[32];
  // Splits microseconds into whole milliseconds and a three-digit fraction: 1234567 microseconds
  // prints as "1234.567".
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(microseconds / 1000),
                static_cast<long long>(microseconds % 1000));
  return out << text;
}

void setDebugLogSink(DebugLogSink sink) {
  SinkSlot& slot = sinkSlot();
  std::lock_guard lock(slot.mutex);
  slot.sink = std::move(sink);
}

void setDebugLogEnabled(bool enabled) {
  enabledFlag().store(enabled, std::memory_order_relaxed);
}

}  // namespace tilora
