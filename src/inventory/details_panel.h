// The details panel of the main window: the lines it shows for a branch, its height, the
// main window's minimum height around it, and the text its Copy command puts on the clipboard.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"

namespace vantrel {

inline constexpr std::wstring_view kWindowLinePrefix = L"Window: ";
inline constexpr int kDetailsItemHeight = 13;
// What the panel shows until its first fill.
inline constexpr std::array<std::wstring_view, 6> kDesignDetailsLines = {
    L"Window:", L"Owner Process:", L"Handle:", L"Position:", L"State:", L"Visibility:"};

inline constexpr int kMainMinHeight = 224;  // pixel numbers here are at 96 DPI
inline constexpr std::size_t kCopyBufferSize = 1024;
inline constexpr std::size_t kCopyLineLimit = 255;

// "Window: " + title, then the branch's detail lines in tree order.
std::vector<std::wstring> DetailsPanelLines(std::wstring_view title,
                                            std::span<const std::wstring> detailLines);

// One blank line's worth more than the lines, so the last line never sits on the edge.
int DetailsPanelHeight(int lineCount, int itemHeight);

// The panel counts once while it is open, whatever its history of toggles and shows;
// minimumHeight is kMainMinHeight scaled for the window's DPI.
int MainMinimumHeight(bool panelOpen, int panelHeight, int minimumHeight = kMainMinHeight);

struct PanelLine {
  std::wstring text;
  bool selected = false;
};

// The lines to copy, each cut to 255 characters and ended by a carriage return alone. Each
// line taken costs its length plus 3 of the budget; the first line that brings the running
// cost to the budget or beyond ends the text. A list without multiple selection copies all.
std::wstring CopiedLinesText(std::span<const PanelLine> lines, bool multiSelect,
                             std::size_t bufferSize, bool allLines);

// Puts CopiedLinesText on the clipboard.
bool CopySelectedLines(std::span<const PanelLine> lines, bool multiSelect, std::size_t bufferSize,
                       bool allLines, Clipboard& clipboard);

}  // namespace vantrel
