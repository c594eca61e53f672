#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimScreen.h"

namespace tilora {

// A display to connect, in root-window coordinates.
struct ScreenSpec {
  Rect frame;
  // The whole frame when absent.
  std::optional<Rect> visibleFrame;
  // "Display <id>" when empty.
  std::string name;
  // Absent for a screen that cannot be identified in stored data.
  std::optional<std::uint32_t> displayNumber;
  // Made from the display number when empty.
  std::string displayUuid;
};

// The screens of the simulated desktop in the system's order, the primary first,
// and the conversion from root-window to program coordinates.
class SimScreenLayout {
 public:
  std::shared_ptr<SimScreen> add(const ScreenSpec& spec);
  std::shared_ptr<SimScreen> addTracked(Rect applicationFrame);
  // False when no connected screen has this id.
  bool change(ScreenId id, Rect frame, std::optional<Rect> visibleFrame);
  bool remove(ScreenId id);

  const std::vector<std::shared_ptr<SimScreen>>& screens() const { return screens_; }
  std::vector<NativeScreen> nativeScreens() const;
  std::optional<NativeScreen> nativeScreen(ScreenId id) const;
  // The primary screen's top-left corner in root-window coordinates.
  Point origin() const;
  // The native screen sharing the most area with `rect` (program coordinates);
  // absent when it overlaps none.
  std::optional<NativeScreen> screenMostOverlapping(Rect rect) const;
  Rect toProgram(Rect root) const;

 private:
  std::shared_ptr<SimScreen> find(ScreenId id) const;
  // Recomputes the application frames after a change of the primary screen.
  void relocate();

  std::vector<std::shared_ptr<SimScreen>> screens_;
  ScreenId nextId_ = 1;
};

}  // namespace tilora
