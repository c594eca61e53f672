/*
 * Checks the extra-application client against a real store file. Adding keeps one record per
 * bundle ID, in the order each was first added. Removing drops only the first matching record.
 * Each change is saved, so it survives a reopen.
 */
#include "store/ExtraAppClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/rules/ClientFixture.h"

namespace tilora {
namespace {

using testing::emitted;

class ExtraAppClientTest : public testing::ClientFixture {
 protected:
  static std::vector<std::string> bundleIDs(const ExtraAppClient::ExtraApps& apps) {
    std::vector<std::string> ids;
    for (const auto& app : apps) ids.push_back(app.value.bundleID.value_or("<none>"));
    return ids;
  }
};

TEST_F(ExtraAppClientTest, AddKeepsOneRecordPerApplicationInOrderOfAdding) {
  emitted(extraApps.add("org.example.Editor"));
  emitted(extraApps.add("org.example.Mail"));
  // Adding Editor a second time leaves the list as it was, with Editor still before Mail.
  auto apps = emitted(extraApps.add("org.example.Editor"));

  EXPECT_EQ(bundleIDs(apps), (std::vector<std::string>{"org.example.Editor", "org.example.Mail"}));
  EXPECT_FALSE(store().hasChanges());
  reopen();
  EXPECT_EQ(bundleIDs(emitted(extraApps.all())), bundleIDs(apps));
}

TEST_F(ExtraAppClientTest, RemoveDeletesOnlyTheFirstRecordOfTheApplication) {
  auto first = store().insert(ExtraApp{"org.example.Editor"});
  auto other = store().insert(ExtraApp{"org.example.Mail"});
  auto second = store().insert(ExtraApp{"org.example.Editor"});
  data().save();

  auto apps = emitted(extraApps.remove("org.example.Editor"));

  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].id, other);
  EXPECT_EQ(apps[1].id, second);
  EXPECT_EQ(store().find<ExtraApp>(first), nullptr);
  reopen();
  EXPECT_EQ(emitted(extraApps.all()).size(), 2u);
}

TEST_F(ExtraAppClientTest, RemovingAnUnknownApplicationChangesNothing) {
  emitted(extraApps.add("org.example.Editor"));

  // Matching is exact: the lowercase "editor" does not match the stored "org.example.Editor", so
  // nothing is deleted.
  auto apps = emitted(extraApps.remove("org.example.editor"));

  EXPECT_EQ(bundleIDs(apps), std::vector<std::string>{"org.example.Editor"});
  EXPECT_FALSE(store().hasChanges());
}

}  // namespace
}  // namespace tilora
