/*
 * Tests the scripted trust check. isProcessTrusted answers what setTrusted set, and is trusted by
 * default. Every query is counted, and queries that ask to prompt are also counted separately.
 * setWhatIsMissing supplies the text that whatIsMissing returns.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimTrust.h"

namespace tilora {
namespace {

TEST(SimTrustTest, AnswersAsScriptedAndCountsPromptingQueries) {
  SimTrust trust;
  EXPECT_TRUE(trust.isProcessTrusted(false)) << "trusted unless the test says otherwise";

  trust.setTrusted(false);
  trust.setWhatIsMissing("No X11 display could be opened.");
  EXPECT_FALSE(trust.isProcessTrusted(true));
  EXPECT_FALSE(trust.isProcessTrusted(false));

  EXPECT_EQ(trust.whatIsMissing(), "No X11 display could be opened.");
  EXPECT_EQ(trust.promptCount(), 1);
  EXPECT_EQ(trust.queryCount(), 3);
}

}  // namespace
}  // namespace tilora
