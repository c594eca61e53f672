#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/KeyTable.h"

namespace tilora::testing {

// A layout guide window that draws nothing.
class BlankGuideView : public LayoutGuideView {
 public:
  void setFrame(Rect) override {}
  void bringToFront() override {}
  void stateChanged(const LayoutGuideState&) override {}
  void close() override {}
};

// A key table that knows no names: no hotkey is stored here.
class NoKeyNames : public KeyTable {
 public:
  std::optional<std::uint16_t> keyCodeForName(std::string_view) const override {
    return std::nullopt;
  }
  std::optional<std::string> nameForKeyCode(std::uint16_t) const override { return std::nullopt; }
  std::vector<std::string> names() const override { return {}; }
};

}  // namespace tilora::testing
