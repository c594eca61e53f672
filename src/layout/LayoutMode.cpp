/*
 * Gives each layout mode its menu and hotkey id and its title from one table, indexed by the
 * case's enumerator value, so a lookup is a direct array access. A compile-time check keeps the
 * table and the enum aligned. Custom modes are made only through their result constructor.
 */
#include "layout/LayoutMode.h"

#include <array>
#include <cassert>

namespace tilora {

namespace {

struct CaseInfo {
  LayoutMode::Case kind;
  int id;
  std::string_view title;
};

using C = LayoutMode::Case;

// In declaration order, so that a case's entry is found by its position.
constexpr std::array<CaseInfo, 17> kCases{{
    {C::custom, 99, "Custom"},
    {C::fullscreen, 0, "Fullscreen"},
    {C::maximum, 1, "Maximum"},
    {C::center, 11, "Center"},
    {C::topHalf, 2, "Top-Half"},
    {C::leftHalf, 3, "Left-Half"},
    {C::rightHalf, 4, "Right-Half"},
    {C::bottomHalf, 5, "Bottom-Half"},
    {C::topLeft, 6, "Top-Left"},
    {C::topRight, 7, "Top-Right"},
    {C::bottomLeft, 8, "Bottom-Left"},
    {C::bottomRight, 9, "Bottom-Right"},
    {C::moveToOtherScreen, 10, "Move to another monitor"},
    {C::moveLeft, 12, "Custom"},
    {C::moveRight, 13, "Custom"},
    {C::moveUp, 14, "Custom"},
    {C::moveDown, 15, "Custom"},
}};

// A misplaced row fails the static_assert below. Rows left out of the initializer default to
// custom, so they fail there too.
constexpr bool casesInDeclarationOrder() {
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    if (static_cast<std::size_t>(kCases[i].kind) != i) return false;
  }
  return true;
}
static_assert(casesInDeclarationOrder());

// For example, Case::center has the value 3, so kCases[3] gives id 11 and the title Center.
const CaseInfo& infoOf(LayoutMode::Case kind) {
  return kCases[static_cast<std::size_t>(kind)];
}

}  // namespace

LayoutMode::LayoutMode(Case kind) : kind_(kind) {
  assert(kind != Case::custom);
}

int LayoutMode::id() const {
  return infoOf(kind_).id;
}

std::string_view LayoutMode::title() const {
  return infoOf(kind_).title;
}

}  // namespace tilora
