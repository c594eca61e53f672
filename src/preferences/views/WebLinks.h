#pragma once

#include <QString>
#include <QUrl>
#include <string_view>
#include <vector>

namespace tilora {

// A page about the program the panes link to: its caption, its symbol and
// where it opens; a link without an address is not shown.
struct WebLink {
  QString title;
  std::string_view symbol;
  QUrl address;
};

// The General pane's row of links, in order: the user guide (the installed
// README, or the one in the source tree), the website, the social page, the
// terms and the privacy policy.
std::vector<WebLink> generalPaneLinks();
// Where feedback is written to; empty while there is no address.
QUrl feedbackAddress();

}  // namespace tilora
