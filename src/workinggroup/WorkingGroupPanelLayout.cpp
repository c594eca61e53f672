/*
 * Computes where the panel's rows, add tiles, tiles and remove buttons go, blends between two such
 * layouts, and answers what lies under a point. `of` stacks the content's rows in the panel's
 * vertical middle and places each row's tiles from its leading edge, applying the row's scroll
 * offset clamped to the range `setScrollRange` works out. `between` moves a new layout from where
 * an earlier one had its rows and tiles, for gliding rows. `hit` and `rowAt` read a finished
 * layout for clicks and hovering.
 */
#include "workinggroup/WorkingGroupPanelLayout.h"

#include <algorithm>

namespace tilora {

namespace {

// Gap between neighbouring tiles and the row's leading inset. With the large
// tile's width they give the pitch the selection's scrolling estimates.
constexpr double kTileSpacing = 9;
constexpr double kInset = 16;

// The large pitch counts the inset as well as the gap, so large tiles stand 140 + 16 + 9 = 165
// apart and small ones 70 + 9 = 79.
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
    // Spacing lies only between rows: rows of 60, 110 and 20 stack to 190 + 2 × 8 = 206.
    height += WorkingGroupPanelLayout::kRowSpacing * (content.rows.size() - 1);
  }
  return height;
}

// The width of a row's add tile and tiles with the insets before and after.
double contentWidth(const PanelRow& row, const PanelRowMetrics& m) {
  // The add tile counts as one more tile in numbered rows; a trailing row with no tiles has width
  // 0.
  const std::size_t count = row.tiles.size() + (row.numbered ? 1 : 0);
  if (count == 0) return 0;
  // A selected numbered row with three windows has count 4: 16 + 3 × 165 + 140 + 16 = 667.
  return m.inset + (count - 1) * m.pitch + m.tile.width + m.inset;
}

// Scrolling moves the tiles toward the leading edge by the offset, on top of
// the leading padding, as far as the last tile reaching the trailing edge.
void setScrollRange(WorkingGroupPanelLayout::Row& laid, const PanelRow& row, double width) {
  const double overflow =
      std::max(contentWidth(row, PanelRowMetrics::of(row.selected)) - width, 0.0);
  // A positive padding is treated as zero for the range.
  const double padding = std::min(row.leadingPadding, 0.0);
  laid.minScroll = padding;
  // Width 600, content 667 and padding −20 give overflow 67, so the range is −20 to 47: at −20 the
  // first slot sits at x 16, at 47 the last tile ends 16 before x 600. `minScroll` ≤ 0 ≤
  // `maxScroll` always holds, which `clampScroll` needs.
  laid.maxScroll = std::max(padding + overflow, 0.0);
}

WorkingGroupPanelLayout::Row rowLayout(const PanelRow& row, double top, double width,
                                       double scroll) {
  const auto& m = PanelRowMetrics::of(row.selected);
  WorkingGroupPanelLayout::Row laid{
      .position = row.position, .large = row.selected, .frame = {0, top, width, row.height}};
  setScrollRange(laid, row, width);
  // Tiles are centred in the row's height: a 110 high selected row with 100 high tiles puts them 5
  // below its top.
  const double y = top + (row.height - m.tile.height) / 2;
  // The offset is clamped here, so a stored offset outside the row's range cannot push tiles past
  // either end.
  double x = row.leadingPadding - laid.clampScroll(scroll) + m.inset;
  if (row.numbered) {
    laid.addTile = Rect::from({x, y}, m.tile);
    x += m.pitch;
  }
  for (const auto& tile : row.tiles) {
    const Rect frame = Rect::from({x, y}, m.tile);
    WorkingGroupPanelLayout::Tile placed{.id = tile.id, .frame = frame};
    if (row.numbered) {
      const double side = WorkingGroupPanelLayout::kRemoveSide;
      // The remove square sits inside the tile's top-right corner, `removeTop` below its top edge
      // (5 large, 0 small); trailing-row tiles get none.
      placed.remove = Rect{frame.maxX() - side, frame.y + m.removeTop, side, side};
    }
    laid.tiles.push_back(placed);
    x += m.pitch;
  }
  return laid;
}

// Exactly `from` at 0 and `to` at 1.
double lerp(double from, double to, double progress) {
  return from * (1 - progress) + to * progress;
}

Rect lerp(const Rect& from, const Rect& to, double progress) {
  return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress),
          lerp(from.width, to.width, progress), lerp(from.height, to.height, progress)};
}

void moveTile(WorkingGroupPanelLayout::Tile& tile, const WorkingGroupPanelLayout::Row& from,
              double progress) {
  const auto was = std::find_if(from.tiles.begin(), from.tiles.end(),
                                [&](const auto& old) { return old.id == tile.id; });
  if (was == from.tiles.end()) return;
  // A tile absent from the old row is placed at its new frame at once.
  tile.frame = lerp(was->frame, tile.frame, progress);
  // The remove button glides only when both layouts have one; otherwise the new one's (or none)
  // holds.
  if (tile.remove && was->remove) tile.remove = lerp(*was->remove, *tile.remove, progress);
}

void moveRow(WorkingGroupPanelLayout::Row& row, const WorkingGroupPanelLayout::Row& from,
             double progress) {
  row.frame = lerp(from.frame, row.frame, progress);
  if (row.addTile && from.addTile) row.addTile = lerp(*from.addTile, *row.addTile, progress);
  for (auto& tile : row.tiles) moveTile(tile, from, progress);
}

}  // namespace

const PanelRowMetrics& PanelRowMetrics::of(bool large) {
  return large ? kLarge : kSmall;
}

double WorkingGroupPanelLayout::Row::clampScroll(double offset) const {
  // Safe for `std::clamp` because every row's `minScroll` is at most its `maxScroll`.
  return std::clamp(offset, minScroll, maxScroll);
}

WorkingGroupPanelLayout WorkingGroupPanelLayout::of(const WorkingGroupPanelContent& content,
                                                    Size panel, const PanelScrollOffsets& scroll) {
  WorkingGroupPanelLayout layout;
  // A stack taller than the panel gives a negative top and spills over both edges equally.
  double top = (panel.height - stackHeight(content)) / 2;
  for (const auto& row : content.rows) {
    // Rows with no stored offset scroll by 0.
    const auto offset = scroll.find(row.position);
    layout.rows.push_back(
        rowLayout(row, top, panel.width, offset == scroll.end() ? 0 : offset->second));
    top += row.height + kRowSpacing;
  }
  return layout;
}

WorkingGroupPanelLayout WorkingGroupPanelLayout::between(const WorkingGroupPanelLayout& from,
                                                         const WorkingGroupPanelLayout& to,
                                                         double progress) {
  // Starting from `to` means rows only `from` had vanish at once.
  WorkingGroupPanelLayout moving = to;
  for (auto& row : moving.rows) {
    const auto was = std::find_if(from.rows.begin(), from.rows.end(),
                                  [&](const Row& old) { return old.position == row.position; });
    if (was != from.rows.end()) moveRow(row, *was, progress);
  }
  return moving;
}

const WorkingGroupPanelLayout::Row* WorkingGroupPanelLayout::rowAt(Point p) const {
  for (const auto& row : rows) {
    // Rows do not overlap; a point in the spacing between them lies in no row and gives null.
    if (row.frame.contains(p)) return &row;
  }
  return nullptr;
}

WorkingGroupPanelLayout::Hit WorkingGroupPanelLayout::hit(Point p) const {
  const Row* row = rowAt(p);
  if (!row) return {};
  for (const auto& tile : row->tiles) {
    // The remove button is tested before the tile's frame because it lies inside the tile's
    // corner.
    if (tile.remove && tile.remove->contains(p)) return {Hit::Kind::remove, row->position, tile.id};
    if (tile.frame.contains(p)) return {Hit::Kind::tile, row->position, tile.id};
  }
  if (row->addTile && row->addTile->contains(p)) return {Hit::Kind::addTile, row->position, {}};
  // A point inside a row but off its parts is background with that row's position; off every row,
  // the default `Hit` results.
  return {Hit::Kind::background, row->position, {}};
}

}  // namespace tilora
