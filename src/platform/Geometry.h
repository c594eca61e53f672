#pragma once

namespace tilora {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

// A rectangle in top-left coordinates: x grows rightwards, y downwards.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  static Rect from(Point origin, Size size) {
    return {origin.x, origin.y, size.width, size.height};
  }

  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }

  // The left and top edges are inside, the right and bottom edges are not.
  bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }

  bool operator==(const Rect&) const = default;
};

}  // namespace tilora
