/*
 * Implements the desktop-entry chooser on a QFileDialog that opens without blocking and deletes
 * itself when it closes.
 */
#include "preferences/views/DesktopEntryChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QList>
#include <QUrl>

namespace tilora {

namespace {

// Falls back to the home folder when none of the folders exists, which includes the case of an
// empty list.
QString firstExisting(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const QString path = QString::fromStdString(folder);
    if (QDir(path).exists()) return path;
  }
  return QDir::homePath();
}

}  // namespace

void chooseDesktopEntry(QWidget* parent, const std::vector<std::string>& folders,
                        std::function<void(const std::string& path)> chosen) {
  auto* dialog =
      new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("Choose an application"),
                      firstExisting(folders), QStringLiteral("Applications (*.desktop)"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  QList<QUrl> places;
  // The sidebar lists every folder given, whether or not it exists.
  for (const std::string& folder : folders) {
    places.push_back(QUrl::fromLocalFile(QString::fromStdString(folder)));
  }
  dialog->setSidebarUrls(places);
  // The dialog owns this connection, so the callback goes away with the dialog. An empty path is
  // not passed on.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [chosen = std::move(chosen)](const QString& path) {
                     if (!path.isEmpty()) chosen(path.toStdString());
                   });
  dialog->open();
}

}  // namespace tilora
