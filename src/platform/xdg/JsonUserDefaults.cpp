/*
 * Keeps user defaults as one JSON object, loaded by the constructor into Document and guarded by
 * documentMutex_. object converts a stored JSON value to a DefaultsValue on each read. set and
 * remove go through update, which changes the object and dumps it to text. Unless writes were
 * refused while constructing, it then moves a corrupt file aside once and replaces the file with a
 * synced temporary file and a rename. What the constructor finds decides the mode. A missing file
 * starts empty and is created on the first write; a non-object file is marked corrupt; an
 * unreadable file, or a link to anything but a JSON object, refuses every write.
 */
#include "platform/xdg/JsonUserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "arch/DebugLog.h"
#include "platform/xdg/XdgPaths.h"

namespace tilora {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Defined here so the header needs no JSON library.
struct JsonUserDefaults::Document {
  Json values = Json::object();
};

namespace {

// All or nothing: one non-string element makes the whole array absent, while an empty array reads
// as an empty list.
std::optional<DefaultsValue> toStringList(const Json& array) {
  std::vector<std::string> strings;
  strings.reserve(array.size());
  for (const Json& element : array) {
    if (!element.is_string()) return std::nullopt;
    strings.push_back(element.get<std::string>());
  }
  return strings;
}

std::optional<DefaultsValue> toValue(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return json.get<std::int64_t>();
    // Only values that fit int64 convert: 9223372036854775807 reads as a number,
    // 9223372036854775808 reads as absent.
    case Json::value_t::number_unsigned: {
      const auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(number);
    }
    case Json::value_t::number_float:
      return json.get<double>();
    case Json::value_t::string:
      return json.get<std::string>();
    case Json::value_t::array:
      return toStringList(json);
    // Null, objects and discarded values land here.
    default:
      return std::nullopt;
  }
}

Json toJson(const DefaultsValue& value) {
  return std::visit([](const auto& stored) { return Json(stored); }, value);
}

// symlink_status looks at the link itself, so a dangling link is not missing. An error other than
// not-found does not count as missing either.
bool isMissing(const fs::path& file) {
  std::error_code error;
  return fs::symlink_status(file, error).type() == fs::file_type::not_found;
}

// The file's whole text; on failure, why it cannot be read.
struct FileText {
  std::optional<std::string> text;
  std::string whyUnreadable;
};

FileText readText(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, std::strerror(errno)};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    // Interrupted reads are retried. The errno of a real failure is saved because close may change
    // it.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error = errno;
      ::close(fd);
      return {std::nullopt, std::strerror(error)};
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return {std::move(text), {}};
}

// The parsed object, or nothing when the text is anything but a JSON object.
std::optional<Json> parseObject(const std::string& text) {
  // With exceptions off, a parse error yields a discarded value, which fails the object check. So
  // do valid arrays, numbers and an empty file.
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

// "defaults.json.corrupt", or the first of ".corrupt.1", ".corrupt.2", … not
// yet taken.
fs::path unusedCorruptName(const fs::path& file) {
  fs::path candidate = file;
  candidate += ".corrupt";
  // If ".corrupt" and ".corrupt.1" exist, the result is ".corrupt.2". A dangling link at a name
  // counts as taken.
  for (int number = 1; !isMissing(candidate); ++number) {
    candidate = file;
    candidate += ".corrupt." + std::to_string(number);
  }
  return candidate;
}

[[noreturn]] void throwErrno(const std::string& what) {
  // errno is read at the throw, so this must follow the failing call with nothing in between that
  // may change it.
  throw std::system_error(errno, std::generic_category(), what);
}

// A folder made here holds private settings: owner only.
void createFolder(const fs::path& folder) {
  // Throws a filesystem_error, a kind of system_error, on failure; writeFile catches it. The call
  // returns false when the folder already exists, and permissions are applied only to the last
  // folder. Parents made on the way keep their usual permissions.
  if (!fs::create_directories(folder)) return;
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, ignored);
}

// Makes a rename in `folder` durable. Not every file system can sync a folder,
// and the new file is in place either way, so a failure is ignored.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A hidden temporary file beside its target; removed unless committed.
class TemporaryFile {
 public:
  TemporaryFile(const fs::path& folder, const std::string& name)
      : path_((folder / ("." + name + ".XXXXXX")).string()) {
    // mkstemp fills in the XXXXXX of path_ in place and creates and opens a new file readable by
    // its owner only. The leading dot hides it.
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throwErrno("cannot create a temporary file in " + folder.string());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Runs after any throw from write or commit, so a failed write leaves no temporary file behind.
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }

  void write(std::string_view text) {
    while (!text.empty()) {
      // A write may take only part of the text, so the loop writes the rest; interrupted writes
      // are retried.
      const ssize_t written = ::write(fd_, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throwErrno("cannot write " + path_);
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Flushes the contents to disk and renames the file over `target`.
  void commit(const fs::path& target) {
    // The contents are flushed before the rename, so the name never points at data not yet on
    // disk.
    if (::fsync(fd_) != 0) throwErrno("cannot flush " + path_);
    const int fd = fd_;
    // fd_ is cleared first so the destructor never closes the descriptor a second time, even when
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0) throwErrno("cannot close " + path_);
    // The rename swaps the whole file in one step, so readers see the old or the new contents. On
    // failure committed_ stays false and the destructor removes the temporary file.
    if (::rename(path_.c_str(), target.c_str()) != 0)
      throwErrno("cannot replace " + target.string());
    committed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

void replaceFile(const fs::path& file, const std::string& text) {
  const fs::path folder = file.parent_path();
  createFolder(folder);
  TemporaryFile temporary(folder, file.filename().string());
  temporary.write(text);
  temporary.commit(file);
  // The new file is already in place; syncing the folder makes the rename itself last.
  syncFolder(folder);
}

}  // namespace

JsonUserDefaults::JsonUserDefaults() : JsonUserDefaults(defaultFile()) {}

// The path is made absolute once, so a later change of working folder does not move the file.
JsonUserDefaults::JsonUserDefaults(fs::path file)
    : file_(fs::absolute(std::move(file))), document_(std::make_unique<Document>()) {
  // A missing file leaves the document empty with writes allowed; the first write creates the file
  // and its folder.
  if (isMissing(file_)) return;
  std::error_code error;
  if (fs::is_symlink(file_, error)) {
    readThroughLink();
  } else {
    readFile();
  }
}

void JsonUserDefaults::readFile() {
  const FileText read = readText(file_);
  if (!read.text) {
    refuseWrites(file_.string() + " cannot be read (" + read.whyUnreadable +
                 "): Tilora runs on its default settings and leaves the file as it is.");
    return;
  }
  if (auto values = parseObject(*read.text)) {
    document_->values = std::move(*values);
    return;
  }
  // An empty file or "[1,2]" ends up here. Nothing is moved until the first write.
  hasCorruptFile_ = true;
  debugLog("user defaults: ", file_.string(), " is not a JSON object; starting empty");
}

void JsonUserDefaults::readThroughLink() {
  std::error_code error;
  // canonical follows the whole chain of links and fails for a dangling one.
  const fs::path target = fs::canonical(file_, error);
  if (!error) {
    const FileText read = readText(target);
    if (auto values = read.text ? parseObject(*read.text) : std::nullopt) {
      document_->values = std::move(*values);
      // Later writes replace the target and leave the link in place. A rename over the link's own
      // path would swap the link for a plain file.
      file_ = target;
      return;
    }
  }
  // Reached for a dangling link, an unreadable target or a target that is not a JSON object.
  // read_symlink gives the link's own text, or an empty path when it cannot be read.
  refuseWrites(file_.string() + " is a symbolic link to " +
               fs::read_symlink(file_, error).string() +
               ", which is not a Tilora settings file: Tilora runs on its default settings and "
               "leaves both as they are.");
}

void JsonUserDefaults::refuseWrites(std::string problem) {
  // Only constructor paths call this, so nothing changes the flag while update reads it.
  writesRefused_ = true;
  problem_ = std::move(problem);
  debugLog("user defaults: ", *problem_);
}

JsonUserDefaults::~JsonUserDefaults() = default;

fs::path JsonUserDefaults::defaultFile() {
  return XdgPaths::configHome() / "tilora" / "defaults.json";
}

std::optional<DefaultsValue> JsonUserDefaults::object(const std::string& key) const {
  std::lock_guard lock(documentMutex_);
  // toValue builds a copy, so the result stays valid after the lock is released.
  auto found = document_->values.find(key);
  if (found == document_->values.end()) return std::nullopt;
  return toValue(*found);
}

template <typename Change>
void JsonUserDefaults::update(Change&& change) {
  // writeMutex_ is held throughout, so files are written in the order of the changes and
  // hasCorruptFile_ changes one caller at a time. documentMutex_ is held only around the change
  // and the dump, so readers never wait on the disk.
  std::lock_guard writeLock(writeMutex_);
  std::string text;
  {
    std::lock_guard lock(documentMutex_);
    change(document_->values);
    // Indented by two spaces, without ASCII escaping, with invalid UTF-8 replaced instead of
    // throwing, and ended by a newline.
    text = document_->values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  // When the corrupt file cannot be moved aside, this write is skipped but the flag stays set, so
  // the next change tries again. The memory copy keeps the change either way.
  if (!writesRefused_ && keepCorruptFile()) writeFile(text);
}

void JsonUserDefaults::set(const std::string& key, DefaultsValue value) {
  // operator[] inserts the key or replaces its value.
  update([&](Json& values) { values[key] = toJson(value); });
}

void JsonUserDefaults::remove(const std::string& key) {
  // Erasing an absent key changes nothing, yet the file is still rewritten.
  update([&](Json& values) { values.erase(key); });
}

bool JsonUserDefaults::keepCorruptFile() {
  if (!hasCorruptFile_) return true;
  const fs::path kept = unusedCorruptName(file_);
  std::error_code error;
  fs::rename(file_, kept, error);
  // "No such file" means the file is already gone: nothing is left to keep, and writing may go
  // ahead.
  if (error && error != std::errc::no_such_file_or_directory) {
    debugLog("user defaults: cannot move ", file_.string(), " aside (", error.message(),
             "); changes are kept in memory only");
    return false;
  }
  if (!error) debugLog("user defaults: kept the unreadable file as ", kept.string());
  hasCorruptFile_ = false;
  return true;
}

void JsonUserDefaults::writeFile(const std::string& text) {
  try {
    // Catches both the throws of TemporaryFile and a filesystem_error from createFolder.
    replaceFile(file_, text);
  } catch (const std::system_error& failure) {
    debugLog("user defaults: cannot write ", file_.string(), ": ", failure.what(),
             "; changes are kept in memory only");
  }
}

}  // namespace tilora
