#include "preferences/GuessGrid.h"

#include <cmath>
#include <vector>

#include "store/RuleGrid.h"

namespace tilora {

namespace {

// The grid line nearest an edge, and how far it lies.
struct Snap {
  int line = 0;
  double distance = 0;
};

// Walks the lines of a grid of `count` from line 0 up to `lastLine` while they
// come no farther; of two equally near lines the higher wins.
Snap nearestLine(double edge, int count, int lastLine) {
  Snap best{0, std::abs(edge)};
  for (int i = 1; i <= lastLine; ++i) {
    const double distance = std::abs(edge - double(i) / count);
    if (distance > best.distance) break;
    best = {i, distance};
  }
  return best;
}

// One side of the window (left and right, or top and bottom) snapped to the
// lines of the best grid: the smallest count with the least error.
struct Side {
  int count = 1;
  Snap first;
  Snap second;
};

// The walk goes one line past the grid for every edge but the top one.
Side snapSide(double first, double second, int firstLastLine) {
  Side best;
  double bestError = INFINITY;
  for (int count = 1; count <= RuleGrid::kMaxSide; ++count) {
    const Snap a = nearestLine(first, count, count + firstLastLine);
    const Snap b = nearestLine(second, count, count + 1);
    if (a.distance + b.distance < bestError) {
      bestError = a.distance + b.distance;
      best = {count, a, b};
    }
  }
  return best;
}

}  // namespace

GuessedGrid guessGrid(const Rect& window) {
  const Side across = snapSide(window.x, window.x + window.width, 1);
  const Side down = snapSide(window.y, window.y + window.height, 0);
  const RuleGrid grid{across.count - 1, down.count - 1};
  std::vector<int> cells;
  for (int r = down.first.line; r < down.second.line; ++r) {
    for (int c = across.first.line; c < across.second.line; ++c) {
      if (c < grid.columns() && r < grid.rows()) cells.push_back(grid.cellAt(r, c));
    }
  }
  return {grid.column, grid.row, grid.encode(cells)};
}

}  // namespace tilora
