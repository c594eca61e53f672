#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tilora {

// A read-only list that many states hold without copying it: copies share the
// one list, and two lists are equal when their items are. Replacing it makes
// a new list; the old one stays as it was for whoever still holds it.
template <typename T>
class SharedList {
 public:
  SharedList() : items_(none()) {}
  SharedList(std::vector<T> items)
      : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  const std::vector<T>& items() const { return *items_; }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }

  bool operator==(const SharedList& other) const {
    return items_ == other.items_ || *items_ == *other.items_;
  }
  bool operator==(const std::vector<T>& other) const { return *items_ == other; }

 private:
  static std::shared_ptr<const std::vector<T>> none() {
    static const auto nothing = std::make_shared<const std::vector<T>>();
    return nothing;
  }

  std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace tilora
