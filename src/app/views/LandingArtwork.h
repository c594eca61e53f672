#pragma once

#include <QPalette>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <string_view>

class QPainter;

namespace tilora {

// The first-run window's pictures, drawn by our own code in the palette's
// colours so that they read in light and dark palettes alike:
// - "tutorial-1": windows snapping to the two halves of a screen;
// - "tutorial-2": a desktop with its window manager's title bars and a tray;
// - "tutorial-3": a screen split into a grid, one cell taken, and a start mark;
// - "tutorial-1-bg", "tutorial-2-bg", "tutorial-3-bg": gentle gradients
//   behind the pages.
class LandingArtwork {
 public:
  // Draws the picture `name` fitted into `area`, keeping its proportions
  // (backgrounds fill it). False, and nothing drawn, for a name not ours.
  static bool paint(QPainter& painter, const QRectF& area, std::string_view name,
                    const QPalette& palette);
};

// A widget showing one of the pictures over its whole area; none for an empty name.
class ArtworkView : public QWidget {
 public:
  explicit ArtworkView(QString name, QWidget* parent = nullptr);

  const QString& name() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
};

}  // namespace tilora
