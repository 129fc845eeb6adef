#!/usr/bin/env bash
# Fails when an executable imports a function that Windows 7 does not have: such functions are
# looked up at run time, so that the program keeps starting on Windows 7 SP1. Fails too when it
# imports a library that start-up does not need (the web client, the shell, the common
# dialogs): those are loaded at their first use, so that a start loads none of them.
# Fails too when an import table cannot be read at all, when an executable carries no manifest,
# and when it imports by name a function that only version 6 of the common controls exports
# without a manifest that asks for that version: Windows then loads 5.82 and may refuse to start
# it.
# Usage: scripts/check-imports.sh EXE...
set -uo pipefail
# The functions of Windows 8 and later that a program of this kind is tempted to call directly.
newer='GetDpiForWindow|GetDpiForSystem|GetDpiForMonitor|GetSystemMetricsForDpi|AdjustWindowRectExForDpi|SystemParametersInfoForDpi|SetThreadDpiAwarenessContext|GetThreadDpiAwarenessContext|SetProcessDpiAwarenessContext|SetProcessDpiAwareness|GetProcessDpiAwareness|GetDpiFromDpiAwarenessContext|AreDpiAwarenessContextsEqual|GetAwarenessFromDpiAwarenessContext|GetWindowDpiAwarenessContext|EnableNonClientDpiScaling|LogicalToPhysicalPointForPerMonitorDPI|PhysicalToLogicalPointForPerMonitorDPI|GetSystemDpiForProcess|OpenThreadDesktop|GetCurrentPackageId|SetThreadDescription|GetSystemTimePreciseAsFileTime|CreateFile2|PathCchCombine|GetDpiForShellUIComponent'
late='DLL Name: (wininet|shell32|comdlg32)\.dll'
# The common controls' functions that version 5.82 does not export by name.
comctl6='SetWindowSubclass|GetWindowSubclass|RemoveWindowSubclass|DefSubclassProc|TaskDialog|TaskDialogIndirect|LoadIconMetric|LoadIconWithScaleDown|DrawShadowText|ImageList_CoCreateInstance|HIMAGELIST_QueryInterface|ImageList_ReadEx|ImageList_WriteEx'
here=$(dirname "$0")
status=0
for exe in "$@"; do
  if [ ! -f "$exe" ]; then
    echo "imports: $exe is missing" >&2
    status=1
    continue
  fi
  # objdump lists each imported function under its DLL; "shcore.dll" is Windows 8.1's.
  if ! table=$(x86_64-w64-mingw32-objdump -p "$exe" 2>&1); then
    echo "imports: cannot read $exe: $table" >&2
    status=1
    continue
  fi
  # A table that lists no library at all was not read: every executable imports kernel32.
  if ! grep -qi 'DLL Name: kernel32\.dll' <<<"$table"; then
    echo "imports: no import table could be read from $exe" >&2
    status=1
    continue
  fi
  found=$(echo "$table" | grep -Eiw "$newer|DLL Name: (shcore|api-ms-win-[a-z0-9-]+)\.dll" || true)
  if [ -n "$found" ]; then
    echo "imports: $exe imports what Windows 7 lacks:" >&2
    echo "$found" >&2
    status=1
  else
    echo "imports: $exe imports nothing newer than Windows 7"
  fi
  manifest=$(python3 "$here/pe_manifest.py" "$exe")
  case $? in
    0) ;;
    1)
      echo "imports: $exe carries no manifest" >&2
      status=1
      ;;
    *)
      echo "imports: cannot read the resources of $exe" >&2
      status=1
      ;;
  esac
  # The functions listed under COMCTL32.dll, up to the next library's table.
  version6=$(echo "$table" | awk 'tolower($0) ~ /dll name: /{inside = tolower($0) ~ /comctl32\.dll/; next}
    inside && NF >= 3 {print $NF}' | grep -Ew "$comctl6" || true)
  wanted='Microsoft\.Windows\.Common-Controls"[[:space:]]+version="6\.'
  if [ -n "$version6" ] && ! grep -Eq "$wanted" <<<"$(tr -d '\r\n' <<<"$manifest")"; then
    echo "imports: $exe imports what only common controls 6 export, without a manifest that asks for them:" >&2
    echo "$version6" >&2
    status=1
  fi
  early=$(echo "$table" | grep -Ei "$late" || true)
  if [ -n "$early" ]; then
    echo "imports: $exe loads at start what it should load at first use:" >&2
    echo "$early" >&2
    status=1
  fi
done
exit $status
