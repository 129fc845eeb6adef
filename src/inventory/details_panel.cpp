/*
 * Builds the text lines of the details panel, works out the panel's and the main window's heights,
 * and assembles the copied text that CopySelectedLines hands to the clipboard.
 */
#include "inventory/details_panel.h"

#include "platform/text_cut.h"

namespace vantrel {

std::vector<std::wstring> DetailsPanelLines(std::wstring_view title,
                                            std::span<const std::wstring> detailLines) {
  std::vector<std::wstring> lines;
  lines.reserve(detailLines.size() + 1);
  lines.push_back(std::wstring(kWindowLinePrefix) + std::wstring(title));
  lines.insert(lines.end(), detailLines.begin(), detailLines.end());
  return lines;
}

int DetailsPanelHeight(int lineCount, int itemHeight) {
  return (lineCount + 1) * itemHeight;
}

int MainMinimumHeight(bool panelOpen, int panelHeight, int minimumHeight) {
  return minimumHeight + (panelOpen ? panelHeight : 0);
}

std::wstring CopiedLinesText(std::span<const PanelLine> lines, bool multiSelect,
                             std::size_t bufferSize, bool allLines) {
  std::wstring text;
  std::size_t count = 0;
  for (const PanelLine& line : lines) {
    const std::wstring_view cut = CutWhole(line.text, kCopyLineLimit);
    // Skipped before the cost is added, so unselected lines use up no budget.
    if (!allLines && multiSelect && !line.selected)
      continue;
    count += cut.size() + 3;
    // With a budget of 1024, lines of 255 characters cost 258 each: three come to 774, the fourth
    // would make 1032, so three are copied. Shorter lines after it are not tried.
    if (count >= bufferSize)
      break;
    text += cut;
    text += L'\r';
  }
  return text;
}

bool CopySelectedLines(std::span<const PanelLine> lines, bool multiSelect, std::size_t bufferSize,
                       bool allLines, Clipboard& clipboard) {
  return clipboard.SetText(CopiedLinesText(lines, multiSelect, bufferSize, allLines));
}

}  // namespace vantrel
