#include "workinggroup/WorkingGroupPanelLayout.h"

namespace tilora {

namespace {

// Gap between neighbouring tiles and the row's leading inset. With the large
// tile's width they give the pitch the selection's scrolling estimates.
constexpr double kTileSpacing = 9;
constexpr double kInset = 16;

const PanelRowMetrics kLarge{.tile = {140, 100},
                             .icon = 50,
                             .iconTop = 5,
                             .removeTop = 5,
                             .titlePadding = 10,
                             .titleLines = 2,
                             .inset = kInset,
                             .pitch = 140 + kInset + kTileSpacing};
const PanelRowMetrics kSmall{.tile = {70, 50},
                             .icon = 25,
                             .iconTop = 5,
                             .removeTop = 0,
                             .titlePadding = 0,
                             .titleLines = 1,
                             .inset = kInset,
                             .pitch = 70 + kTileSpacing};

double stackHeight(const WorkingGroupPanelContent& content) {
  double height = 0;
  for (const auto& row : content.rows) height += row.height;
  if (!content.rows.empty()) {
    height += WorkingGroupPanelLayout::kRowSpacing * (content.rows.size() - 1);
  }
  return height;
}

WorkingGroupPanelLayout::Row rowLayout(const PanelRow& row, double top, double width) {
  const auto& m = PanelRowMetrics::of(row.selected);
  WorkingGroupPanelLayout::Row laid{
      .position = row.position, .large = row.selected, .frame = {0, top, width, row.height}};
  const double y = top + (row.height - m.tile.height) / 2;
  double x = row.leadingPadding + m.inset;
  if (row.numbered) {
    laid.addTile = Rect::from({x, y}, m.tile);
    x += m.pitch;
  }
  for (const auto& tile : row.tiles) {
    const Rect frame = Rect::from({x, y}, m.tile);
    WorkingGroupPanelLayout::Tile placed{.id = tile.id, .frame = frame};
    if (row.numbered) {
      const double side = WorkingGroupPanelLayout::kRemoveSide;
      placed.remove = Rect{frame.maxX() - side, frame.y + m.removeTop, side, side};
    }
    laid.tiles.push_back(placed);
    x += m.pitch;
  }
  return laid;
}

}  // namespace

const PanelRowMetrics& PanelRowMetrics::of(bool large) {
  return large ? kLarge : kSmall;
}

WorkingGroupPanelLayout WorkingGroupPanelLayout::of(const WorkingGroupPanelContent& content,
                                                    Size panel) {
  WorkingGroupPanelLayout layout;
  double top = (panel.height - stackHeight(content)) / 2;
  for (const auto& row : content.rows) {
    layout.rows.push_back(rowLayout(row, top, panel.width));
    top += row.height + kRowSpacing;
  }
  return layout;
}

WorkingGroupPanelLayout::Hit WorkingGroupPanelLayout::hit(Point p) const {
  for (const auto& row : rows) {
    if (!row.frame.contains(p)) continue;
    for (const auto& tile : row.tiles) {
      if (tile.remove && tile.remove->contains(p))
        return {Hit::Kind::remove, row.position, tile.id};
      if (tile.frame.contains(p)) return {Hit::Kind::tile, row.position, tile.id};
    }
    if (row.addTile && row.addTile->contains(p)) return {Hit::Kind::addTile, row.position, {}};
    return {Hit::Kind::background, row.position, {}};
  }
  return {};
}

}  // namespace tilora
