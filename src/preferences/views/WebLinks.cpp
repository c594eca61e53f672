#include "preferences/views/WebLinks.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tilora {

namespace {

// The README as installed under a data folder (share/doc/tilora), else the
// one in the source tree this program was built from; empty when neither is there.
QUrl userGuide() {
  QString readme =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, "doc/tilora/README.md");
  if (readme.isEmpty() && QFileInfo::exists(TILORA_SOURCE_README)) readme = TILORA_SOURCE_README;
  return readme.isEmpty() ? QUrl() : QUrl::fromLocalFile(readme);
}

}  // namespace

std::vector<WebLink> generalPaneLinks() {
  return {{"User Guide", "book.fill", userGuide()},
          {"Website", "house.fill", {}},
          {"Social page", "paperplane.fill", {}},
          {"Terms and Conditions", "person.crop.circle", {}},
          {"Privacy Policy", "lock.shield.fill", {}}};
}

QUrl feedbackAddress() {
  return {};
}

}  // namespace tilora
