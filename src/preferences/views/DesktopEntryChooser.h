#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tilora {

// Asks the user for one application entry (a ".desktop" file), modal on the
// window of `parent`, starting in the first of `folders` that exists and with
// all of them at hand; `chosen` gets the path of the file picked, and is not
// called when the user cancels.
using DesktopEntryChooser =
    std::function<void(QWidget* parent, const std::vector<std::string>& folders,
                       std::function<void(const std::string& path)> chosen)>;

// The chooser on Qt's file dialog.
void chooseDesktopEntry(QWidget* parent, const std::vector<std::string>& folders,
                        std::function<void(const std::string& path)> chosen);

}  // namespace tilora
