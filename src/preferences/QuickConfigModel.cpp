/*
 * Builds the quick-config model from a guessed grid and turns its values into the rule that Save
 * stores.
 */
#include "preferences/QuickConfigModel.h"

#include <utility>

#include "layout/RuleCells.h"
#include "preferences/GuessGrid.h"

namespace tilora {

QuickConfigModel QuickConfigModel::proposing(AppInfo app, Rect windowRect) {
  QuickConfigModel model(std::move(app));
  const auto proposal = guessGrid(windowRect);
  // The guess is always loaded in Fixed position, and nothing binds the editor to a stored rule,
  // so a later change of grid size clears the cells.
  model.grid_.load(kFixedPositionMode, proposal.column, proposal.row, proposal.value);
  return model;
}

bool QuickConfigModel::canSave() const {
  // A value of 0 means no cell is selected. For example, Fixed position with value 0 and exclude
  // off cannot be saved.
  return exclude_ || grid_.mode() == kAutoFullscreenMode || grid_.value() != 0;
}

PreferenceActions::AddRuleByBundleID QuickConfigModel::rule() const {
  return {.mode = grid_.mode(),
          .column = grid_.column(),
          .row = grid_.row(),
          .value = grid_.value(),
          .deactivated = exclude_,
          .mainOnly = mainWindowOnly_,
          .bundleID = app_.bundleID};
}

}  // namespace tilora
