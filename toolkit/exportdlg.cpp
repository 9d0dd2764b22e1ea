// The export dialog: the tabs of the kinds, the rows, the path and the remembered choices.
#include "toolkit/exportdlg.h"

#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/gdi/gdiobj.h"
#include "platform/wnd/windc.h"
#include "toolkit/drawtoolkit.h"

namespace {
AdvancedExportRunner g_advanced = nullptr;
ExportBarHider g_barHider = nullptr;
// Both arrays follow the order of kText, kExcel and kPicture, because the tab's index is stored as
// the kind and later picks the filter.
const char* const kTabNames[3] = {"格式文本文件", "Excel文件", "图像文件"};
const char* const kFilters[3] = {"文本文件(*.txt)|*.txt||", "Excel文件(*.xls)|*.xls||", "PNG图像文件(*.png)|*.png||"};
}  // namespace

void SetAdvancedExportRunner(AdvancedExportRunner runner) { g_advanced = runner; }
void SetExportBarHider(ExportBarHider hider) { g_barHider = hider; }

std::string CExportDlg::s_strFolder;
int CExportDlg::s_nKind = 0;
int CExportDlg::s_nRange = 0;

const char* CExportDlg::Extension(int kind) { return kind == kExcel ? ".xls" : kind == kPicture ? ".png" : ".txt"; }

BEGIN_MESSAGE_MAP(CExportDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CExportDlg::kTabs, OnTabChange)
  ON_BN_CLICKED(CExportDlg::kBrowse, OnBrowse)
  ON_BN_CLICKED(CExportDlg::kAdvanced, OnAdvanced)
END_MESSAGE_MAP()

CExportDlg::CExportDlg(CWnd* parent) : CDialog(IDD, parent) {
  // The dialog works on copies: kind and range go back to the statics in OnOK alone, so cancelling
  // leaves them as they were. The folder differs, as OnBrowse stores it at once.
  m_nKind = s_nKind;
  m_nRange = s_nRange;
}

BOOL CExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (s_strFolder.empty()) s_strFolder = std::string(g_UserDir) + "export\\";
  m_desc.SubclassDlgItem(kDesc, this);
  m_desc.SetTextColor(RGB(0, 64, 64));
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    for (int i = 0; i < 3; ++i) tabs->InsertItem(i, ToTradStr(kTabNames[i]));
    // Tab and radio button are set before Rebuild, which reads kind and range back from the
    // controls. SetCurSel sends no TCN_SELCHANGE, hence the explicit Rebuild below.
    tabs->SetCurSel(m_nKind);
  }
  if (CWnd* adv = GetDlgItem(kAdvanced))
    if (g_DZVersion || !g_advanced) adv->ShowWindow(SW_HIDE);
  CheckRadioButton(kScreen, kAll, m_nRange == 1 ? kAll : kScreen);
  Rebuild();
  return TRUE;
}

void CExportDlg::Rebuild() {
  // GetCurSel gives -1 when no tab is selected; raising it to 0 keeps the index into kFilters
  // valid.
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) m_nKind = std::max(tabs->GetCurSel(), 0);
  m_nRange = IsDlgButtonChecked(kAll) == BST_CHECKED ? 1 : 0;
  const int show = m_nKind != kPicture && m_bAllDataOffered ? SW_SHOW : SW_HIDE;
  for (int id : {kScreen, kAll, kHint})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
  // The path is GB; the box shows its display form.
  SetDlgItemText(kPath, ToTradStr((s_strFolder + m_strDefaultName + Extension(m_nKind)).c_str()));
}

void CExportDlg::OnTabChange(NMHDR*, LRESULT* result) {
  *result = 0;
  Rebuild();
}

void CExportDlg::OnBrowse() {
  Rebuild();
  CString proposed;
  GetDlgItemText(kPath, proposed);
  CFileDialog dlg(FALSE, nullptr, proposed, 0x40E, ToTradStr(kFilters[m_nKind]), this);
  if (dlg.DoModal() != IDOK) return;
  std::string path = ToSimpStr(dlg.GetPathName().GetString());
  const size_t cut = path.find_last_of("\\/");
  // cut + 1 keeps the separator that Rebuild relies on: in "D:\out\a.txt" cut is 6 and the folder
  // becomes "D:\out\".
  if (cut != std::string::npos) s_strFolder = path.substr(0, cut + 1);
  const std::string ext = Extension(m_nKind);
  // The case is ignored, so "a.TXT" stays while "a.csv" becomes "a.csv.txt". The size test keeps
  // the pointer from starting before the text.
  if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ext.c_str()) != 0) path += ext;
  SetDlgItemText(kPath, ToTradStr(path.c_str()));
}

void CExportDlg::OnAdvanced() {
  // The opener gets IDCANCEL and so does no export of its own. EndDialog only ends the modal loop;
  // the window still exists here, so GetParent works.
  EndDialog(IDCANCEL);
  if (g_advanced) g_advanced(GetParent());
}

void CExportDlg::OnOK() {
  CString text;
  GetDlgItemText(kPath, text);
  TrimString(text);
  if (text.IsEmpty()) {
    GotoDlgCtrl(GetDlgItem(kPath));
    return;
  }
  m_strPath = ToSimpStr(text.GetString());
  const size_t cut = m_strPath.find_last_of('\\');
  // A bare file name has no folder part and leaves the remembered folder unchanged.
  if (cut != std::string::npos && cut > 0) s_strFolder = m_strPath.substr(0, cut + 1);
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) m_nKind = std::max(tabs->GetCurSel(), 0);
  m_nRange = IsDlgButtonChecked(kAll) == BST_CHECKED ? 1 : 0;
  s_nKind = m_nKind;
  s_nRange = m_nRange;
  EndDialog(IDOK);
}

std::string ExportFileTitle(std::string title) {
  for (size_t i = 0; i < title.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(title[i]);
    if (c >= 0x81 && i + 1 < title.size()) {
      ++i;
      continue;
    }
    // "A/B" becomes "A_B". The control-character test comes first, so strchr never gets a zero
    // byte, which would match the string's terminator.
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) title[i] = '_';
  }
  return title;
}

BOOL ExportWindowPicture(const char* path, CWnd* window) {
  if (!path || !window || !window->GetSafeHwnd()) return FALSE;
  if (g_barHider) g_barHider();
  CRect rc;
  window->GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return FALSE;
  // The pixels are copied from the window's own DC, so pending painting has to be finished first.
  window->UpdateWindow();
  CClientDC screen(window);
  CDC mem;
  if (!mem.CreateCompatibleDC(&screen)) return FALSE;
  CBitmap bitmap;
  // Made compatible with the screen DC: a new memory DC holds a monochrome bitmap and would yield
  // a monochrome one.
  if (!bitmap.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height())) return FALSE;
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.BitBlt(0, 0, rc.Width(), rc.Height(), &screen, 0, 0, SRCCOPY);
  CPen* pen = g_DrawToolkit.GetPen(0);
  CPen* oldPen = pen ? mem.SelectObject(pen) : nullptr;
  // With the null brush Rectangle draws just the outline; a filling brush would wipe out the
  // copied picture.
  CBrush* oldBrush = static_cast<CBrush*>(mem.SelectStockObject(NULL_BRUSH));
  mem.Rectangle(0, 0, rc.Width(), rc.Height());
  if (oldBrush) mem.SelectObject(oldBrush);
  if (oldPen) mem.SelectObject(oldPen);
  // The bitmap leaves the DC before it is saved and destroyed, since GDI neither reads a selected
  // bitmap through GetDIBits nor deletes it.
  mem.SelectObject(old);
  return QelSaveBitmapFile(static_cast<HBITMAP>(bitmap.GetSafeHandle()), path);
}
