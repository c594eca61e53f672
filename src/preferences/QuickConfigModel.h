#pragma once

#include <string>
#include <utility>

#include "platform/Geometry.h"
#include "preferences/PreferenceAction.h"
#include "preferences/RuleGridEditor.h"
#include "store/AppInfo.h"

namespace tilora {

// What the quick-config panel edits before Save: the application, the grid
// (edited as in the rule editor) and the two toggles. Nothing is stored until
// Save, which stores all of it at once.
class QuickConfigModel {
 public:
  // The panel for `app`, proposing the grid that best fits a window at
  // `windowRect` (fractions of its screen's usable area) in "Fixed position".
  static QuickConfigModel proposing(AppInfo app, Rect windowRect);

  const AppInfo& app() const { return app_; }
  RuleGridEditor& grid() { return grid_; }
  const RuleGridEditor& grid() const { return grid_; }

  bool exclude() const { return exclude_; }
  void setExclude(bool exclude) { exclude_ = exclude; }
  bool mainWindowOnly() const { return mainWindowOnly_; }
  void setMainWindowOnly(bool mainOnly) { mainWindowOnly_ = mainOnly; }

  // Save needs a cell, unless the application is excluded or the mode is
  // "Auto fullscreen": a rule without cells would replace the application's
  // rule with one that places nothing.
  bool canSave() const;
  // What Save stores.
  PreferenceActions::AddRuleByBundleID rule() const;

 private:
  explicit QuickConfigModel(AppInfo app) : app_(std::move(app)) {}

  AppInfo app_;
  RuleGridEditor grid_;
  bool exclude_ = false;
  bool mainWindowOnly_ = false;
};

}  // namespace tilora
