#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "store/Entities.h"

namespace tilora {

// The records of one entity, in insertion order, with a lookup by row.
template <class Record>
class RecordTable {
 public:
  const std::vector<StoredRecord<Record>>& records() const { return records_; }

  const StoredRecord<Record>* find(std::int64_t row) const {
    auto position = indexOf(row);
    return position ? &records_[*position] : nullptr;
  }

  void append(StoredRecord<Record> record) {
    if (indexValid_) index_.emplace(record.id.row(), records_.size());
    records_.push_back(std::move(record));
  }

  // Replaces the value of `row`; false when there is no such record.
  bool replace(std::int64_t row, Record value) {
    auto position = indexOf(row);
    if (!position) return false;
    records_[*position].value = std::move(value);
    return true;
  }

  // Removes `row` and hands back its last value.
  std::optional<Record> erase(std::int64_t row) {
    auto position = indexOf(row);
    if (!position) return std::nullopt;
    Record value = std::move(records_[*position].value);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(*position));
    indexValid_ = false;
    return value;
  }

 private:
  std::optional<std::size_t> indexOf(std::int64_t row) const {
    if (!indexValid_) rebuildIndex();
    auto found = index_.find(row);
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }

  void rebuildIndex() const {
    index_.clear();
    index_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) index_.emplace(records_[i].id.row(), i);
    indexValid_ = true;
  }

  std::vector<StoredRecord<Record>> records_;
  mutable std::unordered_map<std::int64_t, std::size_t> index_;
  mutable bool indexValid_ = true;
};

}  // namespace tilora
