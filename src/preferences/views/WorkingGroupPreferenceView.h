#pragma once

#include <QWidget>

#include "preferences/PreferenceLinks.h"
#include "workinggroup/WorkingGroupSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tilora {

class HotkeyView;

// The "Working Group" pane of the preference window: the working group on or
// off; while on, the number of groups, whether Super+Tab opens the panel
// (instead of Alt+Tab), the modifier of the number keys, and the chords that
// work now, each marked when another program holds it. Every change takes
// effect at once. Main thread only.
class WorkingGroupPreferenceView : public QWidget {
 public:
  explicit WorkingGroupPreferenceView(PreferenceLinks& links, QWidget* parent = nullptr);

 protected:
  // Each appearance applies the stored choice again and reads everything anew.
  void showEvent(QShowEvent* event) override;

 private:
  // One of the three chord displays, with the mark shown when it is taken.
  struct ChordRow {
    HotkeyView* display = nullptr;
    QLabel* taken = nullptr;
  };

  QWidget* buildDetails();
  QToolButton* buildGroupCountMenu();
  QComboBox* buildDigitModifierChooser();
  void addChordRow(QVBoxLayout* rows, const QString& label, ChordRow& row, int width,
                   const QString& after, const QString& caption);
  // Shows the settings and the chords as they are now.
  void refresh();
  void refreshChords();

  PreferenceLinks& links_;
  WorkingGroupSettings settings_;
  QCheckBox* enabled_;
  QWidget* details_;
  QToolButton* groupCount_ = nullptr;
  QCheckBox* useSuperTab_ = nullptr;
  QComboBox* digitModifier_ = nullptr;
  ChordRow toggle_;
  ChordRow sameApp_;
  ChordRow groupAccess_;
};

}  // namespace tilora
