#include "arch/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace tilora {

namespace {

constexpr std::string_view kPrefix = "tilora: ";

bool enabledByEnvironment() {
  const char* value = std::getenv("TILORA_DEBUG");
  return value && std::string_view(value) == "1";
}

std::atomic<bool>& enabledFlag() {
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

void setDebugLogSink(DebugLogSink sink) {
  SinkSlot& slot = sinkSlot();
  std::lock_guard lock(slot.mutex);
  slot.sink = std::move(sink);
}

void setDebugLogEnabled(bool enabled) {
  enabledFlag().store(enabled, std::memory_order_relaxed);
}

}  // namespace tilora
