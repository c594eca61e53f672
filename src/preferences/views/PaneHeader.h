#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tilora {

// The frame every pane of the preference window shares: the title in a large
// font and blue, an optional one-line description beneath in the secondary
// colour, a leading margin of 24, a divider, then the pane's body in a
// vertical scroll area.
struct PaneHeader {
  // Lays `pane` out with its header and returns the body's layout, to which
  // the pane adds its rows; the body scrolls when the window is too short.
  static QVBoxLayout* build(QWidget* pane, const QString& title, const QString& description = {});
  // The same frame for a pane whose body is a list that scrolls itself: the
  // body is not put in a scroll area, and `accessory`, if any, sits at the
  // header's trailing edge.
  static QVBoxLayout* buildForList(QWidget* pane, const QString& title,
                                   const QString& description = {}, QWidget* accessory = nullptr);
};

}  // namespace tilora
