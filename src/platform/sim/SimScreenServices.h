#pragma once

#include "platform/Screens.h"

namespace tilora {

class SimDesktop;

// The display services of a simulated desktop.
class SimScreenServices : public ScreenServices {
 public:
  explicit SimScreenServices(const SimDesktop& desktop) : desktop_(desktop) {}

  std::vector<NativeScreen> screens() const override;
  std::optional<NativeScreen> mainScreen() const override;

 private:
  const SimDesktop& desktop_;
};

}  // namespace tilora
