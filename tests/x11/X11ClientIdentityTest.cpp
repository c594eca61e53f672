#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ObservationLog.h"
#include "x11/support/OpenboxSuite.h"
#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::knownWindow;
using testing::ObservationLog;
using testing::TestClient;
using testing::X11TestDesktop;
using testing::XServer;

std::string repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

// What windows say about themselves, believed only as far as it holds
// together, on Openbox.
class X11ClientIdentityTest : public testing::OpenboxSuite {};

TEST_F(X11ClientIdentityTest, AWindowClaimingAnotherProcesssIdIsFiledByItsClass) {
  auto writer = open("writer", "class=tiloraoffice,TiloraWriter pid=5100 leader=self title=Text");
  // The same process: another class, but the same client leader.
  auto sheet = open("sheet", "class=tiloraoffice,TiloraSheet pid=5100 leader=writer title=Sheet");
  // The same process: the same class, no client leader.
  auto find = open("find", "class=tiloraoffice,TiloraWriter pid=5100 title=Find");
  // Another program that claims the process id.
  auto intruder = open("intruder", "class=intruder,Intruder pid=5100 title=Intruder");
  ASSERT_TRUE(writer && sheet && find && intruder);

  const auto office = writer->application();
  EXPECT_EQ(sheet->application(), office);
  EXPECT_EQ(find->application(), office);
  EXPECT_NE(intruder->application(), office);
  EXPECT_EQ(intruder->application()->bundleIdentifier(), "Intruder");
  EXPECT_EQ(office->windows().size(), 3u);

  // The intruder goes with its class: its own application ends with it.
  ObservationLog log(*state);
  client.close("intruder");
  ASSERT_TRUE(desktop.waitUntil([&] { return log.contains("terminated Intruder"); }));
  EXPECT_TRUE(writer->isValid());
}

// 60 windows with 200 KB titles made a 28 MB store.
TEST_F(X11ClientIdentityTest, TitlesAreKeptToAKilobyteCutBetweenCharacters) {
  // "a" and then two-byte characters: the 1,024th byte is the first half of one.
  const std::string huge = "a" + repeated("\xc3\xa9", 100'000);
  const std::string kept = "a" + repeated("\xc3\xa9", 511);

  auto window = open("a", "class=notes,Notes pid=5200 title=" + huge);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title(), kept);

  ObservationLog log(*state);
  client.setTitle("a", "Short");
  ASSERT_TRUE(desktop.waitUntil([&] { return window->title() == "Short"; }));
  client.setTitle("a", "b" + huge);
  ASSERT_TRUE(desktop.waitUntil([&] { return window->title() != "Short"; }));
  EXPECT_EQ(window->title(), "ba" + repeated("\xc3\xa9", 511)) << "1,024 bytes, whole characters";
}

}  // namespace
}  // namespace tilora
