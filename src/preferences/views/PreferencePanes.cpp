#include "preferences/views/PreferencePanes.h"

#include <QLabel>
#include <QVBoxLayout>

#include "preferences/views/AboutPane.h"
#include "preferences/views/GeneralPane.h"
#include "preferences/views/HotkeysPane.h"
#include "preferences/views/PaneHeader.h"
#include "preferences/views/WebLinks.h"
#include "preferences/views/WorkingGroupPreferenceView.h"

namespace tilora {

namespace {

// A pane whose controls come in a later version: its title and a note saying so.
QWidget* comingPane(const QString& title, const QString& note) {
  auto* pane = new QWidget;
  QVBoxLayout* body = PaneHeader::build(pane, title);
  auto* label = new QLabel(note);
  label->setObjectName(QStringLiteral("comingNote"));
  body->addWidget(label);
  return pane;
}

}  // namespace

QWidget* makePane(PreferenceType pane, PreferenceLinks& links,
                  const std::function<void(PreferenceType)>& select) {
  switch (pane) {
    case PreferenceType::general:
      return new GeneralPane(links, generalPaneLinks(),
                             [select] { select(PreferenceType::hotkeys); });
    case PreferenceType::hotkeys:
      return new HotkeysPane(links, nullptr);
    case PreferenceType::workingGroup:
      return new WorkingGroupPreferenceView(links, nullptr);
    case PreferenceType::rules:
      return comingPane(QStringLiteral("Rules"),
                        QStringLiteral("Rules are edited here in a coming version."));
    case PreferenceType::mainWindow:
      return comingPane(
          QStringLiteral("Main window"),
          QStringLiteral("The main windows of applications are chosen here in a coming version."));
    case PreferenceType::excluded:
      return comingPane(
          QStringLiteral("Excluded"),
          QStringLiteral("Applications Tilora leaves alone are chosen here in a coming version."));
    case PreferenceType::about:
      return new AboutPane(links.version, feedbackAddress());
    case PreferenceType::usage:
      return nullptr;
  }
  return nullptr;
}

}  // namespace tilora
