#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "store/ObjectStore.h"

namespace tilora {

// The one holder of the program's object store ("Tilora3"). Every client
// reaches the records through it, on the main thread.
class CoreDataUtils {
 public:
  static constexpr const char* kStoreName = "Tilora3";

  // Loads the store at `file`. Tilora cannot run without it: when it cannot be
  // loaded, "Unresolved error " and the reason are written to standard error
  // and the process ends. The file itself is left as it was. A store that
  // opens but is not saving (read-only or damaged) is said on standard error.
  explicit CoreDataUtils(const std::filesystem::path& file);

  ObjectStore& container() { return *container_; }
  const ObjectStore& container() const { return *container_; }

  // What keeps the store from saving since it was opened (read-only or
  // damaged), as it was said on standard error; none while it saves.
  const std::optional<std::string>& problem() const { return problem_; }

  // Saves pending changes, if any. A failure is logged and the changes stay
  // pending for the next save; the first of a run of failures is also said
  // on standard error.
  void save();

 private:
  std::filesystem::path file_;
  std::unique_ptr<ObjectStore> container_;
  std::optional<std::string> problem_;
  bool saveFailureTold_ = false;
};

}  // namespace tilora
