#pragma once

#include <QPointer>

#include "preferences/QuickConfigModel.h"
#include "preferences/QuickConfigView.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace tilora {

class IconCache;
class ClosableWindow;
class RuleGridWidget;

// The quick-config panel on Qt: a utility window that stays above the others
// and does not take the focus, so the window it configures stays active. It
// draws its model and forwards every edit to it; Save hands the model's rule
// to the owner.
class QuickConfigPanel : public QuickConfigView {
 public:
  QuickConfigPanel(QuickConfigModel model, Rect frame, Intents intents, IconCache& icons);
  ~QuickConfigPanel() override;
  QuickConfigPanel(const QuickConfigPanel&) = delete;
  QuickConfigPanel& operator=(const QuickConfigPanel&) = delete;

  // Makes panels that draw application icons from `icons`, which outlives them.
  static Factory factory(IconCache& icons);

  void show() override;

  QWidget& window();
  const QuickConfigModel& model() const { return model_; }

 private:
  QWidget* header(IconCache& icons);
  QWidget* editingArea();
  QWidget* settingsColumn();
  QWidget* buttons();
  // Shows the model's values; the pickers do not call back.
  void refresh();
  void pickerChanged();
  void cancel();
  void save();

  QuickConfigModel model_;
  Intents intents_;
  // Deleted later, not at once: the owner may drop this view from within a
  // click on the panel.
  QPointer<ClosableWindow> window_;
  QCheckBox* exclude_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QLabel* instruction_ = nullptr;
  QComboBox* mode_ = nullptr;
  QFormLayout* form_ = nullptr;
  QComboBox* column_ = nullptr;
  QComboBox* row_ = nullptr;
  QCheckBox* mainWindowOnly_ = nullptr;
  RuleGridWidget* grid_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace tilora
