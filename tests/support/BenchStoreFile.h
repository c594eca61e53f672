#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "store/CoreDataUtils.h"

namespace tilora::testing {

// A benchmark's store file, in a folder of its own for this run under
// $TILORA_BENCH_DIR (the system's temporary folder when unset); the file is
// closed and the folder removed when the object goes away.
class BenchStoreFile {
 public:
  explicit BenchStoreFile(const std::string& area)
      : folder_(base() / ("tilora-" + area + "-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    data_ = std::make_unique<CoreDataUtils>(folder_ / "Tilora3.sqlite");
  }
  ~BenchStoreFile() {
    data_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchStoreFile(const BenchStoreFile&) = delete;
  BenchStoreFile& operator=(const BenchStoreFile&) = delete;

  CoreDataUtils& data() { return *data_; }

 private:
  static std::filesystem::path base() {
    const char* configured = std::getenv("TILORA_BENCH_DIR");
    return configured ? std::filesystem::path(configured) : std::filesystem::temp_directory_path();
  }

  std::filesystem::path folder_;
  std::unique_ptr<CoreDataUtils> data_;
};

}  // namespace tilora::testing
