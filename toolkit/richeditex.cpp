// CRichEditEx: the edit menu of kind 0 on WM_CONTEXTMENU.
#include "toolkit/richeditex.h"

#include "app/util/tradstr.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/shell.h"
#include "platform/wnd/winapi.h"

IMPLEMENT_DYNAMIC(CRichEditEx, CRichEditCtrl)

namespace {
struct ItemDef {
  UINT item;
  const char* text;   // GB
};
const ItemDef kEditItems[] = {{CRichEditEx::kItemUndo, "撤消"},   {0, nullptr},
                              {CRichEditEx::kItemCut, "剪切"},    {CRichEditEx::kItemCopy, "复制"},
                              {CRichEditEx::kItemPaste, "粘贴"},  {CRichEditEx::kItemDelete, "删除"},
                              {0, nullptr},                       {CRichEditEx::kItemSelectAll, "全选"}};
}  // namespace

BOOL CRichEditEx::CanDo(UINT item) const {
  const BOOL writable = (GetStyle() & ES_READONLY) == 0;
  long from = 0, to = 0;
  GetSel(from, to);
  const BOOL selected = to > from;
  switch (item) {
    case kItemUndo: return writable && CanUndo();
    case kItemCut:
    case kItemDelete: return writable && selected;
    case kItemCopy: return selected;
    case kItemPaste: return writable && (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT));
    case kItemSelectAll: return GetTextLength() > 0;
    default: return FALSE;
  }
}

BOOL CRichEditEx::Do(UINT item) {
  if (!CanDo(item)) return FALSE;
  switch (item) {
    case kItemUndo: Undo(); break;
    case kItemCut: Cut(); break;
    case kItemCopy: Copy(); break;
    case kItemPaste: Paste(); break;
    case kItemDelete: Clear(); break;
    case kItemSelectAll: SetSel(0, -1); break;
    default: return FALSE;
  }
  return TRUE;
}

void CRichEditEx::ShowMenu(CPoint screen) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const ItemDef& d : kEditItems) {
    if (!d.text) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    menu.AppendMenu(MF_STRING | (CanDo(d.item) ? MF_ENABLED : MF_GRAYED), d.item, ToTradStr(d.text));
  }
  if (screen.x == -1 && screen.y == -1) {
    screen = GetCaretPos();
    ClientToScreen(&screen);
  }
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this);
  if (chosen) Do(chosen);
}

LRESULT CRichEditEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU && m_nMenuKind == kMenuEdit) {
    SetFocus();
    ShowMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
  }
  return CRichEditCtrl::WindowProc(message, wParam, lParam);
}
