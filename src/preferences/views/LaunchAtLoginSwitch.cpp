/*
 * Wraps a check box and a hidden problem label around LaunchAtLogin. A toggle asks LaunchAtLogin
 * for the change and shows any problem it reports. The box is then set back to what LaunchAtLogin
 * says is in effect.
 */
#include "preferences/views/LaunchAtLoginSwitch.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "preferences/views/PaneStyle.h"

namespace tilora {

LaunchAtLoginSwitch::LaunchAtLoginSwitch(LaunchAtLogin& launchAtLogin, QWidget* parent)
    : QWidget(parent),
      launchAtLogin_(launchAtLogin),
      box_(new QCheckBox(QStringLiteral("Launch at login"))),
      problem_(new QLabel) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  box_->setObjectName(QStringLiteral("startup"));
  box_->setChecked(launchAtLogin_.isEnabled());
  connect(box_, &QCheckBox::toggled, this, [this](bool on) { changed(on); });
  column->addWidget(box_);
  problem_->setObjectName(QStringLiteral("startupProblem"));
  problem_->setWordWrap(true);
  problem_->setPalette(PaneStyle::withText(palette(), PaneStyle::kProblemRed));
  problem_->hide();
  column->addWidget(problem_);
}

void LaunchAtLoginSwitch::changed(bool on) {
  // `setEnabled` returns the reason for a failure, or nothing on success.
  const std::optional<std::string> problem = launchAtLogin_.setEnabled(on);
  problem_->setText(problem ? QString::fromStdString(*problem) : QString());
  problem_->setVisible(problem.has_value());
  // Blocks signals so that setting the box does not call `changed` again; if enabling fails and
  // `isEnabled` is false, the box is unticked without a second request.
  const QSignalBlocker quiet(box_);
  box_->setChecked(launchAtLogin_.isEnabled());
}

}  // namespace tilora
