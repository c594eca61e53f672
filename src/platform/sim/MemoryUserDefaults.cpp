/*
 * Keeps defaults in a std::map: set replaces any earlier value under the key, remove of an absent
 * key does nothing, and object returns a copy or nothing.
 */
#include "platform/sim/MemoryUserDefaults.h"

namespace tilora {

std::optional<DefaultsValue> MemoryUserDefaults::object(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void MemoryUserDefaults::set(const std::string& key, DefaultsValue value) {
  values_.insert_or_assign(key, std::move(value));
}

void MemoryUserDefaults::remove(const std::string& key) {
  values_.erase(key);
}

}  // namespace tilora
