#pragma once

#include <QDialog>

#include "preferences/UpdateOutcome.h"

class QLabel;
class QPlainTextEdit;

namespace tilora {

// The small window that tells the outcome of an update check: up to date, a
// newer version with its notes and a link to its page, or what went wrong and
// what to do. Not modal; one at a time. Main thread only.
class UpdateDialog : public QDialog {
 public:
  explicit UpdateDialog(const UpdateOutcome& outcome, QWidget* parent = nullptr);

  // Shows `outcome` in a new dialog, in place of the one shown before.
  static void present(const UpdateOutcome& outcome);

 private:
  void fill(const UpdateOutcome& outcome);
  void showNewerVersion(const UpdateOutcome& outcome);

  QLabel* heading_;
  QLabel* body_;
  QPlainTextEdit* notes_;
  QLabel* link_;
};

}  // namespace tilora
