/*
 * Checks that findRule returns an identifier only when it names a live Rule record of the store it
 * is asked about, and not a removed rule, a record of another type or a rule from a second store
 * file.
 */
#include "store/FindRule.h"

#include <gtest/gtest.h>

#include "store/CoreDataUtils.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

using testing::TempDir;

TEST(FindRuleTest, FindsOnlyAStoredRuleOfThisStore) {
  TempDir dir;
  CoreDataUtils data(dir / "Tilora3.sqlite");
  CoreDataUtils otherData(dir / "Other.sqlite");
  ObjectStore& store = data.container();
  auto rule = store.insert(Rule{.value = 1});
  auto gone = store.insert(Rule{.value = 2});
  store.remove(gone);
  auto app = store.insert(RuledApp{.bundleID = "org.example.Editor"});
  auto foreign = otherData.container().insert(Rule{.value = 1});

  EXPECT_EQ(findRule(store, rule), rule);
  EXPECT_EQ(findRule(store, gone), std::nullopt);
  EXPECT_EQ(findRule(store, app), std::nullopt);
  // The foreign rule has the same row number in its own file, so only the store it belongs to
  // tells the two apart.
  ASSERT_EQ(foreign.row(), rule.row());
  EXPECT_EQ(findRule(store, foreign), std::nullopt);
}

}  // namespace
}  // namespace tilora
