#pragma once

#include <string>
#include <unordered_map>

#include "store/AppCatalogue.h"

namespace tilora {

// Whether the catalogue locates an application, asked once per identifier
// for the life of the panel: the panel asks for every tile it draws, and on
// the key path. Main thread only.
class KnownApps {
 public:
  explicit KnownApps(const AppCatalogue& catalogue) : catalogue_(catalogue) {}

  bool contains(const std::string& bundleID);

 private:
  const AppCatalogue& catalogue_;
  std::unordered_map<std::string, bool> known_;
};

}  // namespace tilora
