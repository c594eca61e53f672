/*
 * Checks ApplicationIdIndex against a direct walk over GIO's full application list, using desktop
 * entries written to temporary user and system data folders before GIO first reads them. The
 * reference walk takes the first entry whose StartupWMClass names the window's class or instance
 * name, ignoring ASCII case, else the first whose id minus ".desktop" does. The index must answer
 * as the walk does, list only what GIO lists, be built once while nothing changes, and pick up an
 * entry written later.
 */
#include "platform/x11/ApplicationIdIndex.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "support/TempDir.h"

namespace tilora {
namespace {

// A minimal application entry named after its id with Exec=true; extra lines are appended as
// given.
void writeEntry(const std::filesystem::path& folder, const std::string& id,
                const std::string& extra = "") {
  testing::writeFile(folder / id,
                     "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=true\n" + extra);
}

bool sameIgnoringCase(const char* name, const std::string& text) {
  // A null name or empty text never matches, so an empty class or instance name matches no entry.
  return name && !text.empty() && g_ascii_strcasecmp(name, text.c_str()) == 0;
}

bool names(const char* name, const ClientProperties& client) {
  return sameIgnoringCase(name, client.className) || sameIgnoringCase(name, client.instanceName);
}

struct FreeList {
  // Frees the list and drops the reference on every app info it holds.
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

// What a walk over GIO's whole list finds: the first entry whose
// StartupWMClass, else whose id stem, names the window.
std::optional<std::string> firstListedFor(const ClientProperties& client) {
  std::unique_ptr<GList, FreeList> entries(g_app_info_get_all());
  // Scans the entries in GIO's order and returns the id of the first one the predicate accepts.
  const auto first = [&](const std::function<bool(GDesktopAppInfo*, std::string)>& matches) {
    for (GList* item = entries.get(); item; item = item->next) {
      auto* info = G_DESKTOP_APP_INFO(item->data);
      const std::string id = g_app_info_get_id(G_APP_INFO(info));
      if (matches(info, id)) return std::optional<std::string>(id);
    }
    return std::optional<std::string>();
  };
  if (auto id = first([&](GDesktopAppInfo* info, const std::string&) {
        return names(g_desktop_app_info_get_startup_wm_class(info), client);
      })) {
    return id;
  }
  return first([&](GDesktopAppInfo*, const std::string& id) {
    // Drops the 8 characters of ".desktop": "pad-window.desktop" becomes "pad-window".
    return names(id.substr(0, id.size() - std::string(".desktop").size()).c_str(), client);
  });
}

// Entries in a user and a system data folder that the environment points at
// before GIO first reads it.
class ApplicationIdIndexTest : public ::testing::Test {
 protected:
  // Runs once for the suite, before any test makes GIO read. b-notes and a-notes claim the same
  // class in different case, notes.desktop matches only by its stem, and pad-window has both a
  // class and a matching stem.
  static void SetUpTestSuite() {
    data = std::make_unique<testing::TempDir>();
    std::filesystem::create_directories(user());
    std::filesystem::create_directories(system());
    writeEntry(user(), "b-notes.desktop", "StartupWMClass=Notes\n");
    writeEntry(user(), "a-notes.desktop", "StartupWMClass=NOTES\n");
    writeEntry(user(), "notes.desktop");
    writeEntry(user(), "pad.desktop");
    writeEntry(user(), "pad-window.desktop", "StartupWMClass=PadWindow\n");
    writeEntry(user(), "editor.desktop");
    writeEntry(user(), "gone.desktop", "Hidden=true\nStartupWMClass=Gone\n");
    // The user's editor.desktop hides this one, StartupWMClass and all.
    writeEntry(system(), "editor.desktop", "StartupWMClass=Masked\n");
    writeEntry(system(), "viewer.desktop", "StartupWMClass=Pad\n");
    // Both variables are overwritten (third argument 1), so GIO sees only these two folders.
    setenv("XDG_DATA_HOME", (data->path() / "user").c_str(), 1);
    setenv("XDG_DATA_DIRS", (data->path() / "system").c_str(), 1);
  }
  // Removes the folders after the last test of the suite.
  static void TearDownTestSuite() { data.reset(); }

  static std::filesystem::path user() { return data->path() / "user" / "applications"; }
  static std::filesystem::path system() { return data->path() / "system" / "applications"; }

  static inline std::unique_ptr<testing::TempDir> data;
  // Each test gets a fresh index, so builds() starts from zero in each.
  ApplicationIdIndex index;
};

TEST_F(ApplicationIdIndexTest, AnswersAsAWalkOverGiosListDoes) {
  const std::vector<ClientProperties> windows{
      {.instanceName = "notes", .className = "Notes"},      // two StartupWMClass, one stem
      {.instanceName = "x", .className = "nOtEs"},          // any case
      {.instanceName = "pad", .className = "PadWindow"},    // class and instance name two
      {.instanceName = "PAD", .className = "Other"},        // the instance name alone
      {.instanceName = "editor", .className = "Masked"},    // a hidden system entry's class
      {.instanceName = "gone", .className = "Gone"},        // a hidden entry
      {.instanceName = "unknown", .className = "Unknown"},  // nothing
      {.instanceName = "", .className = ""},
  };
  for (const auto& window : windows) {
    // The expected answer comes from GIO's own order, so the test does not fix which of two
    // matching entries wins.
    EXPECT_EQ(index.idForClass(window), firstListedFor(window))
        << window.instanceName << "," << window.className;
  }
  EXPECT_TRUE(index.lists("editor.desktop"));
  EXPECT_TRUE(index.lists("viewer.desktop"));
  EXPECT_FALSE(index.lists("gone.desktop"));
  // lists() takes whole ids including ".desktop"; the bare stem is not listed.
  EXPECT_FALSE(index.lists("editor"));
}

TEST_F(ApplicationIdIndexTest, IsBuiltOnceWhileNothingChanges) {
  // Nothing is built before the first lookup.
  EXPECT_EQ(index.builds(), 0u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(index.idForClass({.instanceName = "pad-window", .className = "Unknown"}),
              "pad-window.desktop");
    EXPECT_TRUE(index.lists("notes.desktop"));
  }
  // Five idForClass and five lists calls share a single build.
  EXPECT_EQ(index.builds(), 1u);
}

// GIO reports the new entry shortly after it is written; the index has it
// from the first lookup after that.
TEST_F(ApplicationIdIndexTest, FindsAnEntryAddedAfterTheFirstLookup) {
  const ClientProperties window{.instanceName = "later", .className = "LaterWindow"};
  // This lookup builds the index before the entry exists.
  ASSERT_EQ(index.idForClass(window), std::nullopt);
  writeEntry(user(), "org.example.Later.desktop", "StartupWMClass=LaterWindow\n");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls every millisecond for up to 5 seconds until the index reports the new entry.
  while (!index.idForClass(window) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(index.idForClass(window), "org.example.Later.desktop");
  EXPECT_TRUE(index.lists("org.example.Later.desktop"));
  // The new entry can only be known through at least one rebuild.
  EXPECT_GE(index.builds(), 2u);
}

}  // namespace
}  // namespace tilora
