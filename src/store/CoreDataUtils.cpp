#include "store/CoreDataUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arch/DebugLog.h"

namespace tilora {

CoreDataUtils::CoreDataUtils(const std::filesystem::path& file) {
  auto result = ObjectStore::open(file);
  if (!result.store) {
    std::string message = "Unresolved error " + result.error + ", " + result.details + "\n";
    std::fputs(message.c_str(), stderr);
    std::exit(EXIT_FAILURE);
  }
  container_ = std::move(result.store);
}

void CoreDataUtils::save() {
  if (!container_->hasChanges()) return;
  if (auto error = container_->save()) debugLog("Unresolved error ", *error, ", {}");
}

}  // namespace tilora
