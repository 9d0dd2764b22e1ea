// CRichEditEx, the rich edit with the program's own context menu: kind 0 is the edit menu (undo,
// cut, copy, paste, delete, select all), each item enabled only where it can act; another kind
// leaves the request to the parent window.
#pragma once

#include "platform/ctl/commonctl.h"

class CRichEditEx : public CRichEditCtrl {
  DECLARE_DYNAMIC(CRichEditEx)
 public:
  enum { kMenuEdit = 0 };
  enum MenuItem : UINT { kItemUndo = 1, kItemCut, kItemCopy, kItemPaste, kItemDelete, kItemSelectAll };

  CRichEditEx() = default;
  void SetMenuKind(int kind) { m_nMenuKind = kind; }
  int GetMenuKind() const { return m_nMenuKind; }
  // Whether an item of the edit menu can act now.
  BOOL CanDo(UINT item) const;
  // Does what the item says; FALSE when it cannot act.
  BOOL Do(UINT item);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // At a screen point; (-1, -1) below the caret.
  void ShowMenu(CPoint screen);
  int m_nMenuKind = kMenuEdit;
};
