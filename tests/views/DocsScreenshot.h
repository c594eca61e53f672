#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tilora::testing {

// With TILORA_SCREENSHOTS set to a folder, writes what `widget` shows there as
// `name`.png ("@2x" added at a device pixel ratio of 2), as the README shows
// it; does nothing without it. False when the picture could not be written.
inline bool saveDocsScreenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("TILORA_SCREENSHOTS");
  if (folder.isEmpty()) return true;
  const QPixmap shot = widget.grab();
  const qreal ratio = shot.devicePixelRatio();
  const QString suffix = ratio > 1 ? QStringLiteral("@%1x").arg(ratio) : QString();
  return shot.save(folder + QStringLiteral("/%1%2.png").arg(name, suffix));
}

}  // namespace tilora::testing
