# Shared helpers for running the program under Wine on a virtual X display.
# Source it; it defines functions and never changes the caller's shell options.

WINE_LOADER=${WINE_LOADER:-/usr/lib/wine/wine64}
WINE_DESKTOP_NAME=${WINE_DESKTOP_NAME:-vantrel}
WINE_DESKTOP_SIZE=${WINE_DESKTOP_SIZE:-1280x1024}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Starts Xvfb on the first free display from XVFB_DISPLAY_BASE (90) on, unless DISPLAY
# already works.
# Sets DISPLAY and XVFB_PID.
start_display() {
  XVFB_PID=""
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n=${XVFB_DISPLAY_BASE:-90}
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":${n}" -screen 0 "${WINE_DESKTOP_SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":${n}"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on ${DISPLAY}" >&2
  return 1
}

# Creates the Wine prefix at WINEPREFIX once, with our virtual desktop as the default desktop
# (so every process lands on the same one) and no crash dialog.
boot_prefix() {
  : "${WINEPREFIX:?WINEPREFIX must be set}"
  export WINEPREFIX
  if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE_LOADER" wineboot -i >/dev/null 2>&1
    local reg="$WINEPREFIX/vantrel-setup.reg"
    cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="${WINE_DESKTOP_NAME}"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"${WINE_DESKTOP_NAME}"="${WINE_DESKTOP_SIZE}"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
    "$WINE_LOADER" regedit /S "$(winepath_w "$reg")" >/dev/null 2>&1
    wineserver -w 2>/dev/null || true
    # This Wine does not pick up Debian's fonts-wine by itself: without Tahoma and Marlett the
    # forms fall back to other faces and title-bar buttons show as letters.
    local font
    for font in /usr/share/wine/fonts/*.ttf; do
      [ -f "$font" ] && cp -n "$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    done
    touch "$WINEPREFIX/.vantrel-ready"
  fi
}

# Sets the display scale of the prefix at WINEPREFIX (LogPixels: 96 = 100 %, 144 = 150 %,
# 192 = 200 %) and reads it back; the programs started afterwards see it. Says why and returns
# non-zero when the value could not be written or reads back as another.
set_display_scale() {
  local dpi=$1 out
  if ! out=$("$WINE_LOADER" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f 2>&1); then
    echo "display scale: cannot write LogPixels=$dpi in $WINEPREFIX: $out" >&2
    return 1
  fi
  wineserver -w 2>/dev/null || true
  out=$("$WINE_LOADER" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>&1 | tr -d '\r')
  if ! echo "$out" | grep -Eqi "LogPixels[[:space:]]+REG_DWORD[[:space:]]+$(printf '0x%x' "$dpi")\b"; then
    echo "display scale: LogPixels in $WINEPREFIX reads back as something else than $dpi:" >&2
    echo "$out" >&2
    return 1
  fi
}

winepath_w() {
  # Z: maps the Unix root in every Wine prefix.
  local p
  p=$(readlink -f "$1")
  echo "Z:${p//\//\\}"
}

# Ends every process of the prefix.
stop_prefix() {
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
}
