#pragma once

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "x11/support/WindowManager.h"

namespace tilora::matrix {

// A real application the matrix opens, as a person starts it.
struct Application {
  std::string name;
  std::vector<std::string> command;
  // Its application id as Tilora gives it, without desktop entries: the WM_CLASS class.
  std::string applicationId;
};

// One check of one application under one window manager.
struct Outcome {
  std::string windowManager;
  std::string application;
  std::string check;
  bool ok = false;
  Rect seen;
  Rect expected;
  std::string note;
};

// The applications of the matrix; `qtWindow` is our Qt Widgets program.
std::vector<Application> matrixApplications(const std::string& qtWindow);

// Runs every check of every application under the window manager, with the
// built tilora program at `tilora`, and returns the outcomes in order.
std::vector<Outcome> runMatrix(testing::WindowManager manager,
                               const std::vector<Application>& applications,
                               const std::string& tilora);

}  // namespace tilora::matrix
