#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Uuid.h"
#include "workinggroup/WorkingGroupPanelContent.h"

namespace tilora {

// Sizes of what a row holds; the selected row uses the large ones.
struct PanelRowMetrics {
  Size tile;
  double icon = 0;
  // From the tile's top edge to the icon and to the remove button.
  double iconTop = 0;
  double removeTop = 0;
  // On both sides of the title.
  double titlePadding = 0;
  int titleLines = 0;
  // From the row's leading edge to its first tile, and between tiles' leading edges.
  double inset = 0;
  double pitch = 0;

  static const PanelRowMetrics& of(bool large);
};

// How far the user has scrolled each row with the mouse wheel: rows are
// scroll views whose tiles move toward the leading edge by the row's offset,
// on top of the row's leading padding. Keyed by group position.
using PanelScrollOffsets = std::map<int, double>;

// Where the panel draws its rows and tiles, in its own coordinates: rows
// span the panel's width and sit stacked in its vertical middle; a row's
// tiles follow its add tile from the leading edge, shifted by the row's
// leading padding and its scroll offset.
struct WorkingGroupPanelLayout {
  static constexpr double kRowSpacing = 8;
  static constexpr double kRemoveSide = 14;
  static constexpr double kNumberPadding = 3;

  struct Tile {
    Uuid id;
    Rect frame;
    // The remove button over the tile's top-right corner; none in the trailing row.
    std::optional<Rect> remove;

    bool operator==(const Tile&) const = default;
  };
  struct Row {
    int position = 0;
    bool large = false;
    Rect frame;
    std::optional<Rect> addTile;
    std::vector<Tile> tiles;
    // The scroll offsets the row takes: from the one that shows its first
    // tile at the leading edge to the one that shows its last tile at the
    // trailing edge (or none, when the leading padding shows it already).
    double minScroll = 0;
    double maxScroll = 0;

    bool operator==(const Row&) const = default;
    double clampScroll(double offset) const;
  };

  // What lies under a point of the panel.
  struct Hit {
    enum class Kind { background, tile, remove, addTile };
    Kind kind = Kind::background;
    // The row's group position, for all but the background.
    int position = 0;
    // The tile's window, for a tile and its remove button.
    std::optional<Uuid> id;

    bool operator==(const Hit&) const = default;
  };

  std::vector<Row> rows;

  // `scroll`: the rows' offsets, each kept within what its row takes.
  static WorkingGroupPanelLayout of(const WorkingGroupPanelContent& content, Size panel,
                                    const PanelScrollOffsets& scroll = {});
  // The rows of `to` on their way from where `from` had them, `progress` from
  // 0 (there) to 1 (arrived): rows are matched by group position and tiles by
  // window, and what `from` lacks is in place at once.
  static WorkingGroupPanelLayout between(const WorkingGroupPanelLayout& from,
                                         const WorkingGroupPanelLayout& to, double progress);

  // A tile's parts count only inside its row, which clips them.
  Hit hit(Point p) const;
  const Row* rowAt(Point p) const;

  bool operator==(const WorkingGroupPanelLayout&) const = default;
};

}  // namespace tilora
