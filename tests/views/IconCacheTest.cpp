/*
 * Tests IconCache's fallback drawings with Qt's icon theme lookup pointed at no theme. SetUp saves
 * the theme settings and TearDown restores them, so later tests in the same process keep their
 * own. The cache is given a resolver that records each bundle id it is asked for and answers a
 * name no theme has. paintedShare measures how much of a returned pixmap is drawn.
 */
#include "platform/qt/IconCache.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <string>
#include <vector>

namespace tilora {
namespace {

// The share of pixels that are not fully transparent.
double paintedShare(const QPixmap& pixmap) {
  // Counts every pixel whose alpha is above 0 and divides by the pixel count. For example, 64
  // painted pixels out of 32x32 gives 0.0625.
  const QImage image = pixmap.toImage();
  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return static_cast<double>(painted) / (image.width() * image.height());
}

// Without any icon theme, every lookup falls back to our own drawings.
class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    searchPaths_ = QIcon::themeSearchPaths();
    themeName_ = QIcon::themeName();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(searchPaths_);
    QIcon::setThemeName(themeName_);
  }

  std::vector<std::string> asked;
  // The resolver's second argument is ignored. Its answer always misses, so every icon must come
  // from the cache's own drawing.
  IconCache icons{[this](const std::string& bundleId, int) {
    asked.push_back(bundleId);
    return std::string("no-such-icon");
  }};

 private:
  QStringList searchPaths_;
  QString themeName_;
};

// Asking again for the same id at 32 is served from the cache, so the resolver is still asked only
// once. Asking at 64 asks again (two calls), which shows that entries are kept per id and size.
TEST_F(IconCacheTest, AnApplicationWithoutAnIconGetsTheGenericOneOnce) {
  const QPixmap& first = icons.appIcon("org.example.Editor.desktop", 32);
  EXPECT_EQ(first.deviceIndependentSize().toSize(), QSize(32, 32));
  EXPECT_GT(paintedShare(first), 0.05);

  icons.appIcon("org.example.Editor.desktop", 32);
  EXPECT_EQ(asked.size(), 1u);
  icons.appIcon("org.example.Editor.desktop", 64);
  EXPECT_EQ(asked.size(), 2u);
}

// Each symbol must cover at least 3% of its 24x24 image and contain at least one pixel exactly
// equal to the red that was asked for.
TEST_F(IconCacheTest, SymbolsMissingFromTheThemeArePaintedInTheColourAsked) {
  for (const char* name : {"questionmark.square", "minus.circle", "chevron.down", "plus"}) {
    const QImage image = icons.symbol(name, 24, Qt::red).toImage();
    EXPECT_GT(paintedShare(QPixmap::fromImage(image)), 0.03) << name;
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y) {
      for (int x = 0; x < image.width() && !red; ++x) red = image.pixel(x, y) == qRgb(255, 0, 0);
    }
    EXPECT_TRUE(red) << name;
  }
}

}  // namespace
}  // namespace tilora
