#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/UserDefaults.h"

namespace tilora {

// User defaults kept in a JSON object file, by default
// $XDG_CONFIG_HOME/tilora/defaults.json. The file is read once, here; every
// change rewrites it whole and atomically. Stored values of a shape the
// interface cannot carry (null, objects, mixed arrays, integers beyond 64
// bits) read as absent and are written back untouched.
//
// A file that was read and is not a JSON object reads as empty. It is moved
// aside to "defaults.json.corrupt" (or ".corrupt.1", ".corrupt.2", …) before
// the first write, and never overwritten. A file that cannot be read (a
// folder, no permission) reads as empty and is never written: changes stay in
// memory, and `problem` says so. A symbolic link is written through only when
// it leads to a JSON object file; otherwise neither the link nor what it leads
// to is renamed or replaced, as for an unreadable file. A write that fails is
// logged; the value stays in memory for this process.
//
// Safe to read from any thread while the main thread writes.
class JsonUserDefaults : public UserDefaults {
 public:
  JsonUserDefaults();
  explicit JsonUserDefaults(std::filesystem::path file);
  ~JsonUserDefaults() override;

  static std::filesystem::path defaultFile();

  std::optional<DefaultsValue> object(const std::string& key) const override;
  void set(const std::string& key, DefaultsValue value) override;
  void remove(const std::string& key) override;

  // Why changes are kept in memory only, in words the user can act on; none
  // while they are written to the file.
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  struct Document;

  // Applies `change` to the document and writes the file.
  template <typename Change>
  void update(Change&& change);
  void readFile();
  void readThroughLink();
  void refuseWrites(std::string problem);
  bool keepCorruptFile();
  void writeFile(const std::string& text);

  std::filesystem::path file_;
  std::unique_ptr<Document> document_;
  mutable std::mutex documentMutex_;  // guards document_
  std::mutex writeMutex_;             // orders writes and guards the corrupt-file flag
  bool hasCorruptFile_ = false;
  // Set while constructing only.
  bool writesRefused_ = false;
  std::optional<std::string> problem_;
};

}  // namespace tilora
