#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tilora {

// A stored setting. Stored values of any other shape read as absent.
using DefaultsValue =
    std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

// The user's settings: typed values under string keys.
class UserDefaults {
 public:
  virtual ~UserDefaults() = default;

  virtual std::optional<DefaultsValue> object(const std::string& key) const = 0;
  virtual void set(const std::string& key, DefaultsValue value) = 0;
  virtual void remove(const std::string& key) = 0;
};

}  // namespace tilora
