#pragma once

#include <QPainter>
#include <optional>

#include "platform/Uuid.h"
#include "workinggroup/WorkingGroupPanelContent.h"
#include "workinggroup/WorkingGroupPanelLayout.h"

namespace tilora {

class IconCache;

// Draws the panel's rows: each row's band and number, its add tile and its
// window tiles with icon, title, highlight and, on the hovered tile of a
// numbered row, the remove button.
class PanelPainter {
 public:
  PanelPainter(QPainter& painter, IconCache& icons) : painter_(painter), icons_(icons) {}

  void paintRow(const PanelRow& row, const WorkingGroupPanelLayout::Row& laid,
                const std::optional<Uuid>& hovered);

 private:
  void paintNumber(int number, const Rect& row);
  void paintAddTile(const Rect& frame, bool large);
  void paintTile(const PanelTile& tile, const WorkingGroupPanelLayout::Tile& laid, bool large,
                 bool hovered);
  void paintTitle(const QString& title, const QRectF& box, bool large);

  QPainter& painter_;
  IconCache& icons_;
};

}  // namespace tilora
