#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

namespace tilora::testing {
namespace {

// The screens of the private desktop of scripts/run, side by side in
// root-window pixels: 1440×900 on the left (primary), 1920×1080 on the right.
constexpr const char* kScreens = R"({
  "windowFrameMargins": false,
  "screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1440, "height": 900,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 1440, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]
})";

// One QApplication for the whole executable, on Qt's offscreen platform with
// two screens, every distance scaled by 2 (QT_SCALE_FACTOR).
class ScaledQtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    const QString config = QDir::temp().filePath(
        QStringLiteral("tilora-scaled-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kScreens);
    file.close();
    configPath_ = config;
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    QFile::remove(configPath_);
  }

 private:
  int argc_ = 1;
  char name_[24] = "tilora_views_scaled";
  char* argv_[2] = {name_, nullptr};
  QString configPath_;
  std::unique_ptr<QApplication> app_;
};

const auto* const kQtApplication = ::testing::AddGlobalTestEnvironment(new ScaledQtApplication);

}  // namespace
}  // namespace tilora::testing
