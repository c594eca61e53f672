#include "preferences/views/SymbolIcon.h"

#include <QGuiApplication>

#include "platform/qt/IconCache.h"
#include "platform/qt/PaintedSymbols.h"

namespace tilora {

namespace {

// The side our drawings are made at; Qt scales them down for smaller uses.
constexpr int kPaintedSide = 32;

}  // namespace

QIcon symbolIcon(std::string_view name, QColor colour) {
  const std::string_view theme = IconCache::themeNameOf(name);
  if (!theme.empty()) {
    QIcon themed = QIcon::fromTheme(QString::fromUtf8(theme.data(), qsizetype(theme.size())));
    if (!themed.isNull()) return themed;
  }
  return QIcon(PaintedSymbols::paint(name, kPaintedSide, colour, qApp->devicePixelRatio()));
}

}  // namespace tilora
