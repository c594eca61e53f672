#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "app/tutorial/TutorialLayers.h"
#include "app/tutorial/TutorialState.h"
#include "app/tutorial/TutorialSteps.h"

namespace tilora {

// The colours the tutorial draws with.
struct TutorialColours {
  static const QColor red;
  static const QColor green;
  static const QColor blue;
  static const QColor yellow;
  static const QColor gray;

  // The colour of a demo group: 0 red, 1 green, 2 blue.
  static QColor ofGroup(std::int32_t colour);
};

// Draws the pictures of the tutorial's screen, back to front: the wallpaper,
// the dimming, the demo desktop, the mock window with its outline, the guide
// picture, the panel's white backdrop and the mock switching panel. Texts,
// chord displays and buttons are widgets above these. A frame in fractions is
// placed on `screen`, the size the window covers.
class TutorialPainter {
 public:
  // Padding around the texts, the panel's bands and their squares.
  static constexpr qreal kPadding = 16;

  struct Pictures {
    const QPixmap& wallpaper;
    const QPixmap& guideCenter;
  };

  TutorialPainter(QPainter& painter, QSizeF screen, Pictures pictures)
      : painter_(painter), screen_(screen), pictures_(pictures) {}

  void paint(const TutorialState& state, const TutorialLayers& layers,
             const std::vector<std::vector<DemoWindow>>& windows);

  // Where the mock window is drawn for `state`.
  QRectF mockWindowFrame(const TutorialState& state) const;
  // Where the mock switching panel's bands are drawn, one per group.
  std::vector<QRectF> panelBands(const TutorialState& state,
                                 const std::vector<std::vector<DemoWindow>>& windows) const;

 private:
  QRectF place(const ScreenFraction& fraction) const;
  void fill(QColor colour, qreal opacity);
  void paintDemoDesktop(const TutorialState& state, bool frontmost,
                        const std::vector<std::vector<DemoWindow>>& windows);
  void paintDemoWindow(const DemoWindow& window);
  void paintMockWindow(const QRectF& frame, bool outline);
  void paintMockContent(const QRectF& body);
  void paintGuidePicture(const QRectF& frame);
  void paintMockPanel(const TutorialState& state,
                      const std::vector<std::vector<DemoWindow>>& windows);

  QPainter& painter_;
  QSizeF screen_;
  Pictures pictures_;
};

}  // namespace tilora
