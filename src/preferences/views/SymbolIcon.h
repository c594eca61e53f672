#pragma once

#include <QColor>
#include <QIcon>
#include <string_view>

namespace tilora {

// A symbol named as the panes name them ("heart", "command" …) as an icon: the
// icon theme's closest icon, else our own drawing in `colour`.
QIcon symbolIcon(std::string_view name, QColor colour);

}  // namespace tilora
