// Thin wrappers of the common controls the forms use. Events are plain callbacks.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/ui/wnd.h"

namespace vantrel::ui {

ShiftState CurrentShiftState();

// Key-down callback shared by the controls that have one; returning true consumes the key.
using KeyDownHandler = std::function<bool(unsigned key, ShiftState shift)>;

class Edit : public Control {
 public:
  bool Create(HWND parent, int id, DWORD style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
  std::function<void()> onTextChanged;
  KeyDownHandler onKeyDown;
  // The field has lost the keyboard focus.
  std::function<void()> onExit;

 private:
  bool OnCommand(WORD code, WORD id) override;
  bool OnSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

class ImageList {
 public:
  ImageList() = default;
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ImageList(ImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
  ImageList& operator=(ImageList&& other) noexcept;

  // Makes the list afresh (a list made before is destroyed).
  bool Create(int width, int height, int initial = 16);
  HIMAGELIST Get() const { return list_; }
  void Clear() const;
  // The index of the appended icon, or -1.
  int AddIcon(HICON icon) const;
  int AddBitmap(HBITMAP bitmap, COLORREF mask) const;

 private:
  HIMAGELIST list_ = nullptr;
};

class TreeView : public Control {
 public:
  bool Create(HWND parent, int id, DWORD style);
  void SetImageList(HIMAGELIST list) const;
  void SetItemHeight(int height) const;
  void SetIndent(int indent) const;
  void Clear() const;
  // Drawing held off while the nodes are replaced, and back on (the tree repaints once).
  void SetRedraw(bool on) const;
  // `data` is the node's item data: what the node stands for, read back with ItemData.
  HTREEITEM Add(HTREEITEM parent, std::wstring_view text, int image = -1, LPARAM data = 0) const;
  LPARAM ItemData(HTREEITEM item) const;
  // The first top-level node whose item data is `data`; null when there is none.
  HTREEITEM RootWithData(LPARAM data) const;
  HTREEITEM Selected() const;
  void Select(HTREEITEM item) const;
  HTREEITEM Root() const;
  HTREEITEM Parent(HTREEITEM item) const;
  HTREEITEM FirstChild(HTREEITEM item) const;
  HTREEITEM NextSibling(HTREEITEM item) const;
  HTREEITEM PrevVisible(HTREEITEM item) const;
  HTREEITEM NextVisible(HTREEITEM item) const;
  std::wstring ItemText(HTREEITEM item) const;
  // The item's rectangle in the client area, of its text alone or of its whole row.
  bool ItemRect(HTREEITEM item, bool textOnly, RECT& rect) const;
  COLORREF BackColour() const;  // CLR_NONE while the tree takes the system's colour
  int Count() const;
  // Replaces every node by a copy of the source tree's nodes (text, images, data) in their
  // order, the texts passed through `rowText`, and takes `images` as its image list; the tree
  // measures its rows and repaints once at the end.
  void CopyFrom(const TreeView& source, HIMAGELIST images,
                const std::function<std::wstring(std::wstring_view)>& rowText) const;

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void()> onSelectionChanged;
  // Asked before a node expands; return false to refuse.
  std::function<bool(HTREEITEM)> onExpanding;
  // Before each item is painted; may change the text colour.
  std::function<void(HTREEITEM, NMTVCUSTOMDRAW&)> onCustomDrawItem;
  KeyDownHandler onKeyDown;

 private:
  bool OnNotify(NMHDR* header, LRESULT& result) override;
  bool OnSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Straight to the tree's own procedure, for the bulk messages of a rebuild and the questions
  // of a paint, which the subclass has no part in: under Wine every trip through the subclass
  // chain costs server requests.
  LRESULT CallTree(UINT message, WPARAM wParam, LPARAM lParam) const;
  HTREEITEM NextItem(HTREEITEM item, WPARAM code) const;
  void CopyChildren(const TreeView& source, HTREEITEM from, HTREEITEM to,
                    const std::function<std::wstring(std::wstring_view)>& rowText) const;

  // The scroll bars as a refill found them: a refill that leaves them as they were does not
  // paint them again.
  struct ScrollBars {
    int vertical[4];
    int horizontal[4];
    DWORD shown;
    bool operator==(const ScrollBars&) const = default;
  };
  ScrollBars CurrentScrollBars() const;

  WNDPROC treeProc_ = nullptr;
  mutable ScrollBars barsBeforeRefill_{};
  mutable bool framePending_ = true;
};

class ComboBox : public Control {
 public:
  bool Create(HWND parent, int id, int width, int dropHeight);
  void AddItem(std::wstring_view text) const;
  int SelectedIndex() const;
  void SetSelectedIndex(int index) const;
  std::function<void()> onChange;

 private:
  bool OnCommand(WORD code, WORD id) override;
};

class ListBox : public Control {
 public:
  bool Create(HWND parent, int id, DWORD style);
  void Clear() const;
  void AddItem(std::wstring_view text) const;
  int Count() const;
  std::wstring ItemText(int index) const;
  bool IsSelected(int index) const;
  int ItemHeight() const;
  void SetItemHeight(int height) const;
  bool MultiSelect() const;
};

class StatusBar : public Control {
 public:
  bool Create(HWND parent, int id);
  void SetPanelText(std::wstring_view text) const;
  int Height() const;
};

struct ToolButton {
  int id = 0;  // 0 for a separator
  int image = I_IMAGENONE;
  std::wstring caption;  // shown only on tool bars with captions
  std::wstring hint;
  int separatorWidth = 0;
};

class Toolbar : public Control {
 public:
  bool Create(HWND parent, int id, DWORD style, HIMAGELIST images, bool captions);
  void AddButtons(const std::vector<ToolButton>& buttons);
  void ClearButtons();
  void SetImageList(HIMAGELIST images) const;
  void SetButtonSize(int width, int height) const;
  void SetImage(int commandId, int image) const;
  RECT ButtonRect(int index) const;
  int Height() const;
  void AutoSize() const;
  // The hint of a button, for the tool tip.
  const std::wstring* HintFor(int commandId) const;
  // A click on one of the buttons; the argument is its command id.
  std::function<void(int)> onClick;

 private:
  bool OnCommand(WORD code, WORD id) override;
  std::vector<ToolButton> buttons_;
};

// A plain container that passes child notifications up like the main window does.
class Panel : public Form {
 public:
  bool Create(HWND parent, int id);
};

}  // namespace vantrel::ui
