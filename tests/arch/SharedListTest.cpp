/*
 * Checks that copies of a SharedList point at one shared item vector, and that assigning a new
 * vector to one copy leaves the others unchanged. Also checks that equality compares items in
 * order, with a default list equal to an empty one.
 */
#include "arch/SharedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilora {
namespace {

TEST(SharedListTest, CopiesShareTheItemsAndReplacingOneLeavesTheOthers) {
  const SharedList<std::string> first(std::vector<std::string>{"a", "b"});
  SharedList<std::string> second = first;
  EXPECT_EQ(&first.items(), &second.items());

  second = std::vector<std::string>{"c"};
  EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(second, (std::vector<std::string>{"c"}));
}

TEST(SharedListTest, ListsAreEqualWhenTheirItemsAre) {
  EXPECT_EQ(SharedList<int>({1, 2}), SharedList<int>({1, 2}));
  EXPECT_NE(SharedList<int>({1, 2}), SharedList<int>({2, 1}));
  EXPECT_EQ(SharedList<int>(), SharedList<int>(std::vector<int>{}));
}

}  // namespace
}  // namespace tilora
