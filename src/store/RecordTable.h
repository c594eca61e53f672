#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/Entities.h"

namespace tilora {

// The records of one entity, in insertion order. Rows are handed out in
// increasing order and records are loaded by row, so insertion order is row
// order and a lookup by row is a binary search.
template <class Record>
class RecordTable {
 public:
  const std::vector<StoredRecord<Record>>& records() const { return records_; }

  void reserve(std::size_t count) { records_.reserve(count); }

  const StoredRecord<Record>* find(std::int64_t row) const {
    auto position = positionOf(row);
    return position == records_.end() ? nullptr : &*position;
  }

  // `record` must have a row above every row in the table.
  void append(StoredRecord<Record> record) { records_.push_back(std::move(record)); }

  // Replaces the value of `row`; false when there is no such record.
  bool replace(std::int64_t row, Record value) {
    auto position = positionOf(row);
    if (position == records_.end()) return false;
    records_[position - records_.begin()].value = std::move(value);
    return true;
  }

  // Removes `row` and hands back its last value.
  std::optional<Record> erase(std::int64_t row) {
    auto position = positionOf(row);
    if (position == records_.end()) return std::nullopt;
    Record value = std::move(records_[position - records_.begin()].value);
    records_.erase(position);
    return value;
  }

 private:
  typename std::vector<StoredRecord<Record>>::const_iterator positionOf(std::int64_t row) const {
    auto position = std::lower_bound(
        records_.begin(), records_.end(), row,
        [](const StoredRecord<Record>& record, std::int64_t r) { return record.id.row() < r; });
    if (position == records_.end() || position->id.row() != row) return records_.end();
    return position;
  }

  std::vector<StoredRecord<Record>> records_;
};

}  // namespace tilora
