// Store files that cannot take changes: read-only, with a damaged page, with a
// row that cannot be read. Each opens with every record that can be read,
// says why it is not saving, and is left byte for byte as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/CoreDataUtils.h"
#include "store/ObjectStore.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace tilora {
namespace {

using testing::TempDir;

// Long enough to spill onto overflow pages, which isOverflowOfTheLongTitle finds and the bad-row
// case spoils.
const std::string kLongTitle(20000, 'Q');

// The size of the file's pages, from its header.
std::size_t pageSize(const std::string& bytes) {
  // The SQLite header keeps the page size big-endian at bytes 16 and 17. 65536 does not fit in two
  // bytes, so it is written as 1.
  const auto size = static_cast<std::size_t>(static_cast<unsigned char>(bytes[16]) << 8 |
                                             static_cast<unsigned char>(bytes[17]));
  return size == 1 ? 65536 : size;
}

// Overwrites the start of every page `matches` picks with `garbage`.
void spoilPages(const std::filesystem::path& file, const std::string& garbage,
                const std::function<bool(std::string_view page)>& matches) {
  std::string bytes = testing::readFile(file);
  const std::size_t size = pageSize(bytes);
  int spoiled = 0;
  // Starts at the second page, which leaves page one and its header readable, and stops before a
  // partial page at the end.
  for (std::size_t start = size; start + size <= bytes.size(); start += size) {
    if (!matches(std::string_view(bytes).substr(start, size))) continue;
    bytes.replace(start, garbage.size(), garbage);
    ++spoiled;
  }
  ASSERT_GT(spoiled, 0) << "no page to spoil";
  testing::writeFile(file, bytes);
}

// A page of the long title, after the number of the next such page.
bool isOverflowOfTheLongTitle(std::string_view page) {
  // An overflow page starts with the four-byte number of the next one, so the title's bytes begin
  // at offset 4. Spoiling the start of such a page spoils only the long title's row, and the other
  // rows stay readable, as the case's titles expect.
  return page.substr(4, 64) == std::string(64, 'Q');
}

bool holdsTheShortTitles(std::string_view page) {
  // Spoiling this page leaves no window readable while the rule is still read, as the damaged-page
  // case expects.
  return page.find("first window") != std::string_view::npos &&
         page.find("last window") != std::string_view::npos;
}

struct Spoiled {
  const char* name;
  std::function<void(const std::filesystem::path&)> spoil;
  // Part of the reason the store gives for not saving.
  const char* why;
  // The working-group window titles still read, in order.
  std::vector<std::string> titles;
};

class StoreDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stores one rule and three windows, with the long title between two short ones, and saves
    // them before each test.
    auto store = ObjectStore::open(file).store;
    ASSERT_TRUE(store);
    store->insert(Rule{.value = 7});
    store->insert(WorkingGroupWindow{.bundleID = "org.example.A", .title = "first window"});
    store->insert(WorkingGroupWindow{.bundleID = "org.example.A", .title = kLongTitle});
    store->insert(WorkingGroupWindow{.bundleID = "org.example.A", .title = "last window"});
    ASSERT_EQ(store->save(), std::nullopt);
    store.reset();
    // No -wal file may remain, so every saved row is in the main file that the cases overwrite
    // byte for byte.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  }

  static std::vector<std::string> titlesIn(const ObjectStore& store) {
    std::vector<std::string> titles;
    for (const auto& window : store.fetchAll<WorkingGroupWindow>()) {
      // A window without a title reads as an empty string.
      titles.push_back(window.value.title.value_or(""));
    }
    return titles;
  }

  TempDir dir;
  std::filesystem::path file = dir / "Tilora3.sqlite";
};

TEST_F(StoreDamageTest, AStoreThatCannotTakeChangesOpensWithWhatItHoldsAndIsLeftAsItIs) {
  const Spoiled cases[] = {
      {"read-only",
       [](const std::filesystem::path& file) { ASSERT_EQ(::chmod(file.c_str(), 0444), 0); },
       "is read-only",
       {"first window", kLongTitle, "last window"}},
      {"a damaged page",
       [](const std::filesystem::path& file) {
         spoilPages(file, std::string(512, '\xA5'), holdsTheShortTitles);
       },
       "is damaged",
       {}},
      {"a bad row in the middle",
       [](const std::filesystem::path& file) {
         spoilPages(file, "\xFF\xFF\xFF\xF0", isOverflowOfTheLongTitle);
       },
       "WorkingGroupWindow records that cannot be read",
       {"first window", "last window"}},
  };
  // The undamaged bytes are written back, with a writable mode, before each case, so no case
  // builds on the damage of the one before.
  const std::string sound = testing::readFile(file);
  for (const auto& spoiled : cases) {
    SCOPED_TRACE(spoiled.name);
    testing::writeFile(file, sound);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

    // Runs without privileges, since a privileged process can write a 0444 file anyway and the
    // read-only case would not hold.
    testing::asUserWithoutPrivileges(dir.path(), [&] {
      spoiled.spoil(file);
      // Taken after spoiling and before opening, so the final comparison covers everything the
      // store does to the file.
      const std::string before = testing::readFile(file);
      auto result = ObjectStore::open(file);
      ASSERT_TRUE(result.store) << result.error;
      auto& store = *result.store;

      ASSERT_TRUE(store.whyNotSaving());
      EXPECT_NE(store.whyNotSaving()->find(spoiled.why), std::string::npos)
          << *store.whyNotSaving();
      EXPECT_EQ(titlesIn(store), spoiled.titles);
      ASSERT_EQ(store.fetchAll<Rule>().size(), 1u);
      EXPECT_EQ(store.fetchAll<Rule>()[0].value.value, 7);

      // Changes are still accepted and save reports no error, but they stay in memory: once the
      // store is closed, the file must still match before.
      const auto added = store.insert(WorkingGroupWindow{.title = "added while running"});
      EXPECT_EQ(store.save(), std::nullopt);
      EXPECT_NE(store.find<WorkingGroupWindow>(added), nullptr);
      result.store.reset();
      EXPECT_EQ(testing::readFile(file), before) << "the file was changed";
    });
  }
}

TEST_F(StoreDamageTest, ADamagedStoreIsSaidOnStandardErrorAndTiloraRuns) {
  // Only the long title's row is spoiled, so the store opens with the two short titles.
  spoilPages(file, "\xFF\xFF\xFF\xF0", isOverflowOfTheLongTitle);

  ::testing::internal::CaptureStderr();
  // Opening must write exactly one line to standard error, made of the prefix and the path.
  // problem() must keep the same text without the prefix or the newline.
  CoreDataUtils data(file);
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(said.rfind("tilora: The store " + file.string() + " is damaged", 0), 0u) << said;
  EXPECT_NE(said.find("runs without saving changes"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  ASSERT_TRUE(data.problem()) << "kept for the tray to show";
  EXPECT_EQ("tilora: " + *data.problem() + "\n", said);
  EXPECT_EQ(titlesIn(data.container()), (std::vector<std::string>{"first window", "last window"}));
}

}  // namespace
}  // namespace tilora
