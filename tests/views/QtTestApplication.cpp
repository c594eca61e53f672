#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace tilora::testing {
namespace {

// One QApplication for the whole test executable, on Qt's offscreen platform
// so that views draw without a display.
class QtTestApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "tilora_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

const auto* const kQtApplication = ::testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace
}  // namespace tilora::testing
