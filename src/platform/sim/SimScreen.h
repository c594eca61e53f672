#pragma once

#include <optional>
#include <utility>

#include "platform/WindowObservation.h"

namespace tilora {

// A screen of the simulated desktop: either a display the screen services know
// (a native screen, in root-window coordinates) or one that only the observation
// layer reports. Only SimScreenLayout changes it.
class SimScreen : public TrackedScreen {
 public:
  // A screen the observation layer reports with no native screen behind it.
  explicit SimScreen(Rect applicationFrame) : applicationFrame_(applicationFrame) {}
  explicit SimScreen(NativeScreen native) : native_(std::move(native)) {}

  std::optional<ScreenId> nativeScreen() const override;
  Rect applicationFrame() const override { return applicationFrame_; }

  const std::optional<NativeScreen>& native() const { return native_; }

 private:
  friend class SimScreenLayout;

  std::optional<NativeScreen> native_;
  // In program coordinates.
  Rect applicationFrame_;
};

}  // namespace tilora
