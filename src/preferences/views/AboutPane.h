#pragma once

#include <QUrl>
#include <QWidget>

#include "preferences/AppVersion.h"

namespace tilora {

// The About pane: the version, the "Feedback" link when there is an address to
// write to, and a few words from us. Main thread only.
class AboutPane : public QWidget {
 public:
  AboutPane(const AppVersion& version, const QUrl& feedback, QWidget* parent = nullptr);
};

}  // namespace tilora
