#pragma once

#include <string>

namespace tilora {

// Names a group of effects that can be cancelled together. Each store runs
// its effects under one identifier of its own.
struct CancelId {
  std::string name;

  bool operator==(const CancelId&) const = default;
};

}  // namespace tilora
