// ListCtrl2Txt over the list's header and item texts.
#include "app/util/listtotext.h"

#include <string>

#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/process.h"

BOOL ListCtrl2Txt(CListCtrl* list, const char* path) {
  if (!list || !path) return FALSE;
  CHeaderCtrl* header = list->GetHeaderCtrl();
  int cols = header ? header->GetItemCount() : 0;
  std::string text;
  auto field = [&](const CString& s) { text += ToSimpStr(s); };
  for (int c = 0; c < cols; ++c) {
    char title[128] = {};
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    list->GetColumn(c, &col);
    if (c) text += '\t';
    field(title);
  }
  text += "\r\n";
  for (int r = 0; r < list->GetItemCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c) text += '\t';
      field(list->GetItemText(r, c));
    }
    text += "\r\n";
  }
  return GbFileReplace(path, text.data(), text.size()) ? TRUE : FALSE;
}

BOOL ExportListAsText(CWnd* owner, CListCtrl* list, const char* askOpen) {
  CFileDialog dlg(FALSE, "*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr("文本文件(*.txt)|*.txt||"), owner);
  if (dlg.DoModal() != IDOK) return FALSE;
  std::string path = (const char*)dlg.GetPathName();
  if (!ListCtrl2Txt(list, path.c_str())) return FALSE;
  if (askOpen && AppMessageBox(owner ? owner->m_hWnd : nullptr, askOpen, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return TRUE;
  std::string quoted = "\"" + path + "\"";
  ShellExecuteA(nullptr, "open", quoted.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return TRUE;
}
