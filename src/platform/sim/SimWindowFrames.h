#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/Uuid.h"
#include "platform/WindowFrames.h"

namespace tilora {

class SimDesktop;
class SimWindow;

// The calls WindowFrames offers.
enum class FrameCall : std::uint8_t { position, size, setFrame, setMain, setFullscreen };

// This program's reads and writes of the simulated desktop's windows. Every call
// is counted, failed ones included, and each kind of call can be made to fail.
// As on a real desktop, a closed window can be neither read nor written, a size
// below the window's minimum size is raised to it, and a window in full-screen
// mode refuses to be moved or resized.
class SimWindowFrames : public WindowFrames {
 public:
  explicit SimWindowFrames(SimDesktop& desktop) : desktop_(desktop) {}

  std::optional<Point> position(const TrackedWindow& window) const override;
  std::optional<Size> size(const TrackedWindow& window) const override;
  bool setFrame(const TrackedWindow& window, Rect frame) override;
  bool setMain(const TrackedWindow& window) override;
  bool setFullscreen(const TrackedWindow& window, bool fullscreen) override;

  // From now on, calls of this kind fail (or succeed again) without effect.
  void setFailing(FrameCall call, bool failing = true);
  int callCount(FrameCall call) const;
  // The setFrame calls aimed at this window.
  int frameWrites(const TrackedWindow& window) const;

 private:
  std::shared_ptr<SimWindow> placeable(const TrackedWindow& window) const;
  // Counts the call; false when calls of this kind fail.
  bool record(FrameCall call) const;
  bool recordFrameWrite(const TrackedWindow& window);

  SimDesktop& desktop_;
  std::set<FrameCall> failing_;
  // Reads are counted too, through the const interface.
  mutable std::map<FrameCall, int> calls_;
  std::map<Uuid, int> frameWrites_;
};

}  // namespace tilora
