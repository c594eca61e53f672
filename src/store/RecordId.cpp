/*
 * Gives stored records compact identifiers and converts them to and from URI text made of the
 * scheme, the store identifier, the entity name and "p" followed by the row. Store identifier
 * strings are interned in one process-wide table guarded by a mutex, so a RecordId holds only a
 * small index. Equal store text always yields the same index within a process. fromUri checks and
 * splits the text, then goes through the constructor, which interns it; uri() looks the index back
 * up.
 */
#include "store/RecordId.h"

#include <array>
#include <charconv>
#include <mutex>
#include <vector>

namespace tilora {

namespace {

constexpr std::string_view kScheme = "x-tilora://";

constexpr std::array<std::string_view, 6> kEntityNames = {
    "ExtraApp", "Layout", "Rule", "RuledApp", "Shortcut", "WorkingGroupWindow"};

// Store identifiers seen by this process; a RecordId keeps only an index.
class StoreIdentifiers {
 public:
  // Linear scan. The table only grows, so an index once handed out keeps naming the same text for
  // the life of the process.
  std::uint32_t intern(std::string_view identifier) {
    std::lock_guard lock(mutex_);
    for (std::uint32_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == identifier) return i;
    }
    names_.emplace_back(identifier);
    return static_cast<std::uint32_t>(names_.size() - 1);
  }

  std::string name(std::uint32_t index) {
    std::lock_guard lock(mutex_);
    return index < names_.size() ? names_[index] : std::string();
  }

 private:
  std::mutex mutex_;
  // Slot 0 is filled up front, so a default-constructed RecordId, whose store index is 0, still
  // maps to a table entry.
  std::vector<std::string> names_{""};
};

StoreIdentifiers& storeIdentifiers() {
  static StoreIdentifiers identifiers;
  return identifiers;
}

std::optional<Entity> entityNamed(std::string_view name) {
  for (std::size_t i = 0; i < kEntityNames.size(); ++i) {
    if (kEntityNames[i] == name) return static_cast<Entity>(i);
  }
  return std::nullopt;
}

}  // namespace

// Indexes by the enum's numeric value, so kEntityNames must list the names in the enum's
// declaration order.
std::string_view entityName(Entity entity) {
  return kEntityNames[static_cast<std::size_t>(entity)];
}

RecordId::RecordId(std::string_view storeIdentifier, Entity entity, std::int64_t row)
    : store_(storeIdentifiers().intern(storeIdentifier)), entity_(entity), row_(row) {}

std::optional<RecordId> RecordId::fromUri(std::string_view uri) {
  if (!uri.starts_with(kScheme)) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // The store part ends at the first '/', so a store identifier containing '/' cannot round-trip.
  auto storeEnd = uri.find('/');
  if (storeEnd == std::string_view::npos) return std::nullopt;
  auto entityEnd = uri.find('/', storeEnd + 1);
  if (entityEnd == std::string_view::npos) return std::nullopt;
  auto entity = entityNamed(uri.substr(storeEnd + 1, entityEnd - storeEnd - 1));
  auto rowText = uri.substr(entityEnd + 1);
  if (!entity || !rowText.starts_with('p')) return std::nullopt;
  std::int64_t row = 0;
  // Parsing starts after the 'p' and must consume the rest of the text: "p12" gives 12, while
  // "p12x" or a bare "p" fails.
  auto [end, error] = std::from_chars(rowText.data() + 1, rowText.data() + rowText.size(), row);
  if (error != std::errc() || end != rowText.data() + rowText.size()) return std::nullopt;
  return RecordId(uri.substr(0, storeEnd), *entity, row);
}

std::string RecordId::uri() const {
  return std::string(kScheme) + storeIdentifiers().name(store_) + "/" +
         std::string(entityName(entity_)) + "/p" + std::to_string(row_);
}

}  // namespace tilora
