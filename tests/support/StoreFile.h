#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "store/CoreDataUtils.h"
#include "support/EffectResults.h"
#include "support/TempDir.h"

namespace tilora::testing {

// A real store file in a fresh folder, closed and opened again on demand as at
// the next start. `opened` runs after each opening, to rebuild the clients.
class StoreFile {
 public:
  explicit StoreFile(std::function<void(CoreDataUtils&)> opened) : opened_(std::move(opened)) {
    open();
  }

  void reopen() {
    data_.reset();
    open();
  }

  CoreDataUtils& data() { return *data_; }
  ObjectStore& store() { return data_->container(); }

 private:
  void open() {
    data_ = std::make_unique<CoreDataUtils>(dir_ / "Tilora3.sqlite");
    opened_(*data_);
  }

  TempDir dir_;
  std::function<void(CoreDataUtils&)> opened_;
  std::unique_ptr<CoreDataUtils> data_;
};

// The one value `effect` emits; a failure when it emits none or several.
template <class Output>
Output emitted(const Effect<Output>& effect) {
  auto results = effectResults(effect);
  if (results.size() != 1) {
    ADD_FAILURE() << "the effect emitted " << results.size() << " values instead of one";
    return Output{};
  }
  return results.front();
}

}  // namespace tilora::testing
