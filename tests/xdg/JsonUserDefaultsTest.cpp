/*
 * Tests JsonUserDefaults on real files in a fresh temporary folder per test. The tests cover round
 * trips of every value type, creation of missing folders and keeping JSON it cannot represent.
 * They also cover setting aside damaged files as numbered .corrupt copies, resolving the XDG path,
 * and paths that are blocked, linked, folders or unreadable. The fixture captures the debug log so
 * tests can check what was reported, and it restores the earlier logging state afterwards.
 */
#include "platform/xdg/JsonUserDefaults.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arch/DebugLog.h"
#include "support/Unprivileged.h"

namespace tilora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
  // The temporary stream truncates the file; a failed write goes unreported.
  std::ofstream(file, std::ios::binary) << text;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // Only the pointer is kept, so name must outlive the object, as literals do. old_ stays empty
  // when the variable was unset, so the destructor unsets it rather than leaving it empty.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder per test, and the debug log captured.
class JsonUserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tilora-defaults-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; the ASSERT ends the test before any file is used if it
    // fails.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "defaults.json";
    // The previous logging state is saved for TearDown, and every logged line lands in log_.
    wasLogging_ = isDebugLogEnabled();
    setDebugLogEnabled(true);
    setDebugLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }

  void TearDown() override {
    // The sink captures this, so it is cleared before the fixture goes away.
    setDebugLogSink(nullptr);
    setDebugLogEnabled(wasLogging_);
    fs::remove_all(folder_);
  }

  // Lists top-level names only, enough to catch leftover temporary files or extra .corrupt copies.
  std::set<std::string> namesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Throws if the file is not valid JSON, which makes the test an error.
  Json fileJson() const { return Json::parse(readText(file_)); }

  // Every entry under the folder: its kind, and its text or where it leads.
  std::map<std::string, std::string> everythingIn(const fs::path& folder) const {
    std::map<std::string, std::string> entries;
    // The default iteration does not descend into linked folders. is_symlink is asked first
    // because is_directory follows a link, which would report a linked folder as "folder" or read
    // the linked file's text.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // Names relative to the folder, so the snapshots before and after compare equal.
      const std::string name = fs::relative(entry.path(), folder).string();
      if (entry.is_symlink()) {
        entries[name] = "link to " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_directory()) {
        entries[name] = "folder";
      } else {
        entries[name] = "file " + readText(entry.path());
      }
    }
    return entries;
  }

  bool logMentions(const std::string& text) const {
    // A substring of any captured line counts.
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  fs::path folder_;
  fs::path file_;
  std::vector<std::string> log_;

 private:
  bool wasLogging_ = false;
};

TEST_F(JsonUserDefaultsTest, RoundTripsEveryTypeThroughTheFile) {
  // The values include the int64 maximum, a double with no fraction, quotes, a newline and
  // non-ASCII text, and empty text and lists.
  const std::pair<std::string, DefaultsValue> values[] = {
      {"yes", true},
      {"no", false},
      {"count", std::int64_t{42}},
      {"negative", std::int64_t{-5}},
      {"largest", std::numeric_limits<std::int64_t>::max()},
      {"whole double", 2.0},
      {"fraction", 0.25},
      {"text", std::string("héllo \"quoted\"\n")},
      {"empty text", std::string()},
      {"list", Strings{"a", "b", ""}},
      {"empty list", Strings{}},
  };
  {
    // The scope ends this object before reread opens, so the values can come only from the file.
    JsonUserDefaults defaults(file_);
    for (const auto& [key, value] : values) defaults.set(key, value);
  }
  JsonUserDefaults reread(file_);
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reread.object(key), value);
  }
}

TEST_F(JsonUserDefaultsTest, MissingFileReadsAbsentAndIsCreatedOnFirstWrite) {
  // Two folder levels are missing, and set must create them.
  const fs::path nested = folder_ / "a" / "b" / "defaults.json";
  JsonUserDefaults defaults(nested);
  EXPECT_EQ(defaults.object("anything"), std::nullopt);
  // Constructing and reading must not create the file.
  EXPECT_FALSE(fs::exists(nested));

  defaults.set("k", std::int64_t{1});
  // set writes at once; no separate save call exists.
  EXPECT_EQ(Json::parse(readText(nested)), Json({{"k", 1}}));
}

TEST_F(JsonUserDefaultsTest, RemoveTakesTheKeyOutOfTheFile) {
  JsonUserDefaults defaults(file_);
  defaults.set("keep", true);
  defaults.set("drop", true);
  defaults.remove("drop");
  EXPECT_EQ(defaults.object("drop"), std::nullopt);
  EXPECT_EQ(fileJson(), Json({{"keep", true}}));
}

TEST_F(JsonUserDefaultsTest, WritesLeaveNoTemporaryFilesBehind) {
  JsonUserDefaults defaults(file_);
  // Six writes: any temporary file each one uses must be gone afterwards, leaving only
  // defaults.json.
  for (int i = 0; i < 5; ++i) defaults.set("n", std::int64_t{i});
  defaults.remove("n");
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"defaults.json"});
}

TEST_F(JsonUserDefaultsTest, UnrepresentableValuesReadAbsentAndSurviveWrites) {
  // None of these has a DefaultsValue form: null, an object, a mixed list, a number list, and an
  // integer above the int64 maximum.
  const Json original = Json::parse(R"({
    "null": null,
    "object": {"nested": [1, {"deep": true}]},
    "mixed": ["a", 1],
    "numbers": [1, 2],
    "huge": 18446744073709551615,
    "plain": 1
  })");
  writeText(file_, original.dump());

  JsonUserDefaults defaults(file_);
  for (const char* key : {"null", "object", "mixed", "numbers", "huge"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(defaults.object(key), std::nullopt);
  }
  defaults.set("plain", std::int64_t{2});
  defaults.set("added", true);

  // The expected file is the original plus the two changes, so keys it cannot represent must
  // survive a rewrite verbatim.
  Json expected = original;
  expected["plain"] = 2;
  expected["added"] = true;
  EXPECT_EQ(fileJson(), expected);
}

TEST_F(JsonUserDefaultsTest, CorruptFileReadsAbsentAndIsKeptBeforeTheFirstWrite) {
  // The contents are invalid syntax, a truncated object, an array top level, a string top level,
  // and an empty file.
  const std::string contents[] = {
      "not json at all", R"({"truncated": true)", R"(["an", "array"])", R"("a string")", "",
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    // Resetting the folder per case keeps the copy's name at .corrupt instead of a numbered one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    writeText(file_, content);

    JsonUserDefaults defaults(file_);
    // The truncated text contains this key, yet it must still read absent.
    EXPECT_EQ(defaults.object("truncated"), std::nullopt);
    EXPECT_EQ(readText(file_), content) << "reading alone must not touch the file";

    // Two writes: the damaged file is set aside once, and the second write makes no further copy.
    defaults.set("k", true);
    defaults.set("k", false);
    EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"defaults.json", "defaults.json.corrupt"}));
    EXPECT_EQ(readText(folder_ / "defaults.json.corrupt"), content);
    EXPECT_EQ(fileJson(), Json({{"k", false}}));
  }
}

TEST_F(JsonUserDefaultsTest, EarlierCorruptCopiesAreNotOverwritten) {
  // .corrupt and .corrupt.1 are taken, so the copy must go to .corrupt.2, and the log must name
  // it.
  writeText(folder_ / "defaults.json.corrupt", "first");
  writeText(folder_ / "defaults.json.corrupt.1", "second");
  writeText(file_, "third");

  // The temporary object performs its write within this statement.
  JsonUserDefaults(file_).set("k", true);

  EXPECT_EQ(readText(folder_ / "defaults.json.corrupt"), "first");
  EXPECT_EQ(readText(folder_ / "defaults.json.corrupt.1"), "second");
  EXPECT_EQ(readText(folder_ / "defaults.json.corrupt.2"), "third");
  EXPECT_TRUE(logMentions("defaults.json.corrupt.2"));
}

TEST_F(JsonUserDefaultsTest, DefaultFileFollowsXdgConfigHome) {
  // defaultFile is $XDG_CONFIG_HOME/tilora/defaults.json, and the folder it creates must be
  // owner-only.
  ScopedEnvironment config("XDG_CONFIG_HOME", folder_.string());
  EXPECT_EQ(JsonUserDefaults::defaultFile(), folder_ / "tilora" / "defaults.json");

  JsonUserDefaults defaults;
  defaults.set("k", std::string("v"));

  EXPECT_EQ(Json::parse(readText(folder_ / "tilora" / "defaults.json")), Json({{"k", "v"}}));
  EXPECT_EQ(fs::status(folder_ / "tilora").permissions(), fs::perms::owner_all);
}

TEST_F(JsonUserDefaultsTest, DefaultFileFallsBackToDotConfigUnderHome) {
  ScopedEnvironment home("HOME", folder_.string());
  // An empty XDG_CONFIG_HOME counts as unset, falling back to $HOME/.config.
  ScopedEnvironment config("XDG_CONFIG_HOME", "");
  EXPECT_EQ(JsonUserDefaults::defaultFile(), folder_ / ".config" / "tilora" / "defaults.json");
}

// The folder cannot be made because a plain file sits where it should be;
// this fails even for root, unlike a permission bit.
TEST_F(JsonUserDefaultsTest, UnwritableFolderKeepsValuesInMemoryAndLogs) {
  const fs::path blocked = folder_ / "blocked";
  writeText(blocked, "a file, not a folder");
  const fs::path file = blocked / "defaults.json";

  JsonUserDefaults defaults(file);
  // The write fails, but the value stays readable in memory and "cannot write <path>" is logged.
  defaults.set("k", std::int64_t{7});

  EXPECT_EQ(defaults.object("k"), DefaultsValue(std::int64_t{7}));
  EXPECT_TRUE(logMentions("cannot write " + file.string()));

  fs::remove(blocked);
  // Once the block is gone, the next write carries the earlier in-memory value as well.
  defaults.set("later", true);
  EXPECT_EQ(Json::parse(readText(file)), Json({{"k", 7}, {"later", true}}));
}

TEST_F(JsonUserDefaultsTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
  const fs::path target = folder_ / "dotfiles" / "tilora.json";
  fs::create_directories(target.parent_path());
  writeText(target, R"({"old": 1})");
  // file_ becomes a link to a file in another folder.
  fs::create_symlink(target, file_);

  JsonUserDefaults defaults(file_);
  EXPECT_EQ(defaults.object("old"), DefaultsValue(std::int64_t{1}));
  defaults.set("new", true);

  // The link stays a link; the data lands in its target, merged with the old key.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(Json::parse(readText(target)), Json({{"old", 1}, {"new", true}}));
}

// What stands at the settings path and cannot be used as the settings file:
// Tilora runs on its defaults, says so, keeps changes in memory, and renames,
// replaces or writes through none of it.
TEST_F(JsonUserDefaultsTest, ASettingsPathThatCannotBeUsedIsLeftAsItIs) {
  // Each case builds something at file_, given the folder and the file path.
  const std::pair<std::string, std::function<void(const fs::path&, const fs::path&)>> cases[] = {
      {"a folder",
       [](const fs::path&, const fs::path& file) {
         fs::create_directory(file);
         writeText(file / "inside.txt", "kept");
       }},
      {"a link to a file of the user's that is not JSON",
       [](const fs::path& folder, const fs::path& file) {
         writeText(folder / "notes.txt", "my notes, not JSON");
         fs::create_symlink(folder / "notes.txt", file);
       }},
      {"a link to nothing",
       [](const fs::path& folder, const fs::path& file) {
         fs::create_symlink(folder / "elsewhere.json", file);
       }},
  };
  for (const auto& [name, place] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    place(folder_, file_);
    // A recursive snapshot, compared at the end, proves nothing was renamed, created, replaced or
    // written.
    const auto before = everythingIn(folder_);

    JsonUserDefaults defaults(file_);
    defaults.set("k", true);
    // Removing a key that was never set must not touch the path either.
    defaults.remove("other");

    EXPECT_EQ(defaults.object("k"), DefaultsValue(true));
    ASSERT_TRUE(defaults.problem());
    // The problem text must name the settings path.
    EXPECT_NE(defaults.problem()->find(file_.string()), std::string::npos) << *defaults.problem();
    EXPECT_EQ(everythingIn(folder_), before);
  }
}

// A valid settings file that cannot be read (mode 000) is not taken for a
// damaged one: it is neither set aside nor written over.
TEST_F(JsonUserDefaultsTest, AnUnreadableSettingsFileIsLeftAsItIs) {
  const std::string content = R"({"isAutoLayoutDisabled": true})";
  writeText(file_, content);

  // Mode 000 stops reads only for a process without privileges, so the block runs as one.
  testing::asUserWithoutPrivileges(folder_, [&] {
    ASSERT_EQ(::chmod(file_.c_str(), 0), 0);
    JsonUserDefaults defaults(file_);
    // The file's value reads absent, yet the file is not treated as damaged.
    EXPECT_EQ(defaults.object("isAutoLayoutDisabled"), std::nullopt);
    defaults.set("k", true);

    EXPECT_EQ(defaults.object("k"), DefaultsValue(true));
    ASSERT_TRUE(defaults.problem());
    EXPECT_NE(defaults.problem()->find("cannot be read"), std::string::npos) << *defaults.problem();
    // No .corrupt copy and no temporary file are left.
    EXPECT_EQ(namesIn(folder_), std::set<std::string>{"defaults.json"});
  });

  // After the block, the content and the mode 000 are both unchanged.
  EXPECT_EQ(readText(file_), content);
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::none);
}

}  // namespace
}  // namespace tilora
