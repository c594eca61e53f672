#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tilora {

// The six kinds of stored record.
enum class Entity : std::uint8_t { extraApp, layout, rule, ruledApp, shortcut, workingGroupWindow };

std::string_view entityName(Entity entity);

// Names one stored record for the record's whole life, across restarts. Two
// identifiers are equal when they name the same record of the same store file.
// The URI text names the store, the entity and the row, for example
// "x-tilora://5C1E…/Rule/p12".
class RecordId {
 public:
  RecordId() = default;

  // `storeIdentifier` is the store file's own UUID text.
  RecordId(std::string_view storeIdentifier, Entity entity, std::int64_t row);

  static std::optional<RecordId> fromUri(std::string_view uri);

  Entity entity() const { return entity_; }
  std::int64_t row() const { return row_; }
  std::string uri() const;
  // Whether both identifiers come from the same store file.
  bool sharesStoreWith(const RecordId& other) const { return store_ == other.store_; }

  bool operator==(const RecordId&) const = default;
  auto operator<=>(const RecordId&) const = default;

 private:
  std::uint32_t store_ = 0;  // index into the process's table of store identifiers
  Entity entity_ = Entity::extraApp;
  std::int64_t row_ = 0;

  friend struct std::hash<RecordId>;
};

}  // namespace tilora

template <>
struct std::hash<tilora::RecordId> {
  std::size_t operator()(const tilora::RecordId& id) const noexcept {
    return std::hash<std::int64_t>()(id.row_) ^ (static_cast<std::size_t>(id.entity_) << 56) ^
           (static_cast<std::size_t>(id.store_) << 48);
  }
};
