/*
 * Names the atoms the X11 backend interns. Each Atom value is an index into kAtomNames, and
 * X11Connection interns the names in this order into its table, so an atom added here needs its
 * name at the same position below. Count is not an atom: it is the number of entries.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tilora {

// Every atom the X11 backend uses, interned once per connection. The enum
// indexes kAtomNames: keep the two in the same order.
enum class Atom : std::size_t {
  UTF8_STRING,
  WM_NAME,
  WM_CLASS,
  WM_CLIENT_MACHINE,
  WM_TRANSIENT_FOR,
  EDID,
  _NET_SUPPORTED,
  _NET_SUPPORTING_WM_CHECK,
  _NET_CLIENT_LIST,
  _NET_ACTIVE_WINDOW,
  _NET_CURRENT_DESKTOP,
  _NET_WORKAREA,
  _NET_MOVERESIZE_WINDOW,
  _NET_FRAME_EXTENTS,
  _NET_WM_NAME,
  _NET_WM_PID,
  _NET_WM_STATE,
  _NET_WM_STATE_FULLSCREEN,
  _NET_WM_STATE_MAXIMIZED_VERT,
  _NET_WM_STATE_MAXIMIZED_HORZ,
  _NET_WM_STATE_SKIP_TASKBAR,
  _NET_WM_STRUT,
  _NET_WM_STRUT_PARTIAL,
  _NET_WM_WINDOW_TYPE,
  _NET_WM_WINDOW_TYPE_NORMAL,
  _NET_WM_WINDOW_TYPE_DIALOG,
  _NET_WM_WINDOW_TYPE_DOCK,
  _GTK_APPLICATION_ID,
  _GTK_FRAME_EXTENTS,
  _KDE_NET_WM_DESKTOP_FILE,
  WM_CLIENT_LEADER,
  WM_STATE,
  _MOTIF_WM_HINTS,
  Count,
};

// Sized by Count: a name too many fails to compile, but a name too few leaves the last entries as
// empty views, so a missing name is not caught by the count.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(Atom::Count)> kAtomNames{
    "UTF8_STRING",
    "WM_NAME",
    "WM_CLASS",
    "WM_CLIENT_MACHINE",
    "WM_TRANSIENT_FOR",
    "EDID",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_CLIENT_LIST",
    "_NET_ACTIVE_WINDOW",
    "_NET_CURRENT_DESKTOP",
    "_NET_WORKAREA",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STRUT",
    "_NET_WM_STRUT_PARTIAL",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_GTK_APPLICATION_ID",
    "_GTK_FRAME_EXTENTS",
    "_KDE_NET_WM_DESKTOP_FILE",
    "WM_CLIENT_LEADER",
    "WM_STATE",
    "_MOTIF_WM_HINTS",
};

}  // namespace tilora
