#pragma once

#include <map>

#include "platform/UserDefaults.h"

namespace tilora {

// User defaults held in memory, for tests and the demo desktop.
class MemoryUserDefaults : public UserDefaults {
 public:
  std::optional<DefaultsValue> object(const std::string& key) const override;
  void set(const std::string& key, DefaultsValue value) override;
  void remove(const std::string& key) override;

 private:
  std::map<std::string, DefaultsValue> values_;
};

}  // namespace tilora
