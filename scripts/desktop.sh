# The private virtual desktop of scripts/run: Xvfb with two monitors side by
# side, Openbox, a panel at the bottom of the left monitor that hosts tray
# icons, and a few sample windows to arrange.
# shellcheck shell=bash

# Where the private desktop's display is written while it runs, for scripts/screenshot.
TILORA_DESKTOP_FILE="${TMPDIR:-/tmp}/tilora-desktop-$(id -u).display"
TILORA_DESKTOP_PIDS=()

# True when $DISPLAY names an X server that answers.
tilora_display_reachable() {
  [ -n "${DISPLAY:-}" ] && xset q >/dev/null 2>&1
}

# Waits up to ten seconds for the command to succeed.
tilora_wait_for() {
  local tries=100
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

tilora_window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

tilora_file_has_text() {
  [ -s "$1" ]
}

# Starts a program in the background and remembers it for tilora_desktop_stop.
tilora_desktop_spawn() {
  "$@" >/dev/null 2>&1 &
  TILORA_DESKTOP_PIDS+=($!)
}

# Starts Xvfb on a free display and exports DISPLAY for it.
tilora_desktop_start_server() {
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 3360x1080x24 3>"$number_file" \
    >/dev/null 2>&1 &
  TILORA_DESKTOP_PIDS+=($!)
  tilora_wait_for tilora_file_has_text "$number_file" || {
    echo "Xvfb did not start." >&2
    return 1
  }
  export DISPLAY=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  # A 1440x900 monitor (the primary one) and a 1920x1080 monitor to its right.
  xrandr --setmonitor '*left' 1440/381x900/238+0+0 screen >/dev/null
  xrandr --setmonitor right 1920/508x1080/286+1440+0 none >/dev/null
  xsetroot -solid '#4c566a'
}

# Starts the whole desktop; DISPLAY names it afterwards.
tilora_desktop_start() {
  tilora_desktop_start_server
  tilora_desktop_spawn openbox --config-file "$TILORA_ROOT/tests/x11/support/openbox-rc.xml"
  tilora_wait_for tilora_window_manager_running || {
    echo "Openbox did not start." >&2
    return 1
  }
  tilora_desktop_spawn trayer --edge bottom --align right --monitor primary --widthtype percent \
    --width 100 --height 30 --SetDockType true --SetPartialStrut true --transparent true \
    --alpha 0 --tint 0x2e3440
  tilora_desktop_spawn xclock -geometry 220x220+60+60
  tilora_desktop_spawn xlogo -geometry 300x300+400+200
  tilora_desktop_spawn xeyes -geometry 400x260+1700+150
  echo "$DISPLAY" >"$TILORA_DESKTOP_FILE"
}

# Ends everything tilora_desktop_start started, newest first.
tilora_desktop_stop() {
  local index
  for ((index = ${#TILORA_DESKTOP_PIDS[@]} - 1; index >= 0; index--)); do
    kill "${TILORA_DESKTOP_PIDS[index]}" 2>/dev/null || true
    wait "${TILORA_DESKTOP_PIDS[index]}" 2>/dev/null || true
  done
  TILORA_DESKTOP_PIDS=()
  rm -f "$TILORA_DESKTOP_FILE"
}

# Tells how to look at the private desktop.
tilora_desktop_describe() {
  echo "Tilora runs on a private virtual desktop, display $DISPLAY:"
  echo "  two monitors (1440x900 on the left, primary; 1920x1080 on the right), Openbox,"
  echo "  a panel with the tray at the bottom of the left monitor, and three sample windows."
  echo "  Screenshot:   scripts/screenshot FILE.png"
  echo "  Use it:       DISPLAY=$DISPLAY xdotool ...   (or any X program)"
  if command -v x11vnc >/dev/null; then
    echo "  Watch it:     x11vnc -display $DISPLAY -localhost -nopw -forever   then a VNC viewer on localhost:5900"
  fi
  echo "  Stop:         Ctrl-C"
}
