#pragma once

#include <optional>
#include <string>

#include "platform/x11/ApplicationIdIndex.h"
#include "platform/x11/X11ClientProperties.h"

namespace tilora {

// The application id (desktop-file id, ".desktop" suffix included) of a
// client window: the installed entry named by _GTK_APPLICATION_ID or
// _KDE_NET_WM_DESKTOP_FILE; else the entry whose StartupWMClass, then whose
// file name, equals the WM_CLASS class or instance, ignoring case; else the
// WM_CLASS class itself. Absent for a window with none of these.
//
// Entries are read through GIO, which takes the XDG folders from the
// environment once per process, and kept in one index for the process.
std::optional<std::string> applicationIdOf(const ClientProperties& client);
// The same, from `index`.
std::optional<std::string> applicationIdOf(const ClientProperties& client,
                                           ApplicationIdIndex& index);

}  // namespace tilora
