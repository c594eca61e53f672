#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "layout/LayoutResult.h"

namespace tilora {

// A layout command: where to put a window relative to its screen's visible frame.
class LayoutMode {
 public:
  // In declaration order.
  enum class Case : std::uint8_t {
    custom,
    fullscreen,
    maximum,
    center,
    topHalf,
    leftHalf,
    rightHalf,
    bottomHalf,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    moveToOtherScreen,
    moveLeft,
    moveRight,
    moveUp,
    moveDown,
  };

  // Any case but custom, which is made from its result. Implicit, so that a
  // mode reads as its case: `layoutResultForMode(LayoutMode::Case::center, …)`.
  LayoutMode(Case kind);
  explicit LayoutMode(LayoutResult custom) : kind_(Case::custom), custom_(custom) {}

  Case kind() const { return kind_; }
  // The result a custom mode stands for; none for the other cases.
  const std::optional<LayoutResult>& customResult() const { return custom_; }

  // The integer identity the menus and hotkeys know the mode by.
  int id() const;
  std::string_view title() const;

  // Same case and, for custom modes, equal results.
  bool operator==(const LayoutMode&) const = default;

 private:
  Case kind_;
  std::optional<LayoutResult> custom_;
};

}  // namespace tilora
