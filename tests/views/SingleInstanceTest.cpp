#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/TempDir.h"

namespace tilora::testing {
namespace {

TEST(SingleInstanceTest, ALaterProgramHandsAReopenRequestToTheRunningOne) {
  TempDir dir;
  const QString path = QString::fromStdString((dir / "tilora.socket").string());
  SingleInstance running(path);
  EXPECT_FALSE(running.handOverToRunningInstance());
  int reopened = 0;
  ASSERT_TRUE(running.listen([&] { ++reopened; }));

  SingleInstance later(path);
  EXPECT_TRUE(later.handOverToRunningInstance());

  QElapsedTimer deadline;
  deadline.start();
  while (reopened == 0 && deadline.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  EXPECT_EQ(reopened, 1);
}

TEST(SingleInstanceTest, ReplacesTheSocketOfAProgramThatEnded) {
  TempDir dir;
  const QString path = QString::fromStdString((dir / "tilora.socket").string());
  writeFile(dir / "tilora.socket", "");

  SingleInstance program(path);
  EXPECT_FALSE(program.handOverToRunningInstance());
  EXPECT_TRUE(program.listen([] {}));
}

}  // namespace
}  // namespace tilora::testing
