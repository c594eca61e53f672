#pragma once

#include <utility>
#include <vector>

#include "arch/Effect.h"

namespace tilora::testing {

// Runs every piece of work of `effect` at once and returns what it emitted,
// in order. Delivery kinds and cancellation identifiers are ignored.
template <class Output>
std::vector<Output> effectResults(const Effect<Output>& effect) {
  std::vector<Output> results;
  for (const auto& item : effect.items()) {
    if (item.work) item.work([&](Output value) { results.push_back(std::move(value)); });
  }
  return results;
}

}  // namespace tilora::testing
