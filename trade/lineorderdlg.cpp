// The chart-order confirmation and the outside order program dialogs.
#include "trade/lineorderdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/commdlg.h"
#include "records/stockrecs.h"

namespace {

constexpr int kMaxLots = 999999;
const char* const kKinds[] = {"买入开仓", "卖出开仓", "平仓"};

}  // namespace

int CLineOrderDlg::s_nOpen = 0;

BEGIN_MESSAGE_MAP(CLineOrderDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLineOrderDlg::CLineOrderDlg(CWnd* view, const StockInfo* sec, int kind)
    : CDialog(IDD, view), m_pSec(sec), m_nKind(kind) {}

CString CLineOrderDlg::Describe(const StockInfo* sec, int kind) {
  const char* what = kind >= 1 && kind <= 3 ? kKinds[kind - 1] : "";
  char text[128];
  if (sec != nullptr) {
    std::snprintf(text, sizeof text, "%.*s(%.*s) %s",
                  static_cast<int>(strnlen(sec->Name, sizeof sec->Name)), sec->Name,
                  static_cast<int>(strnlen(sec->Code, sizeof sec->Code)), sec->Code, what);
  } else {
    std::snprintf(text, sizeof text, "%s", what);
  }
  return CString(text);
}

BOOL CLineOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_bCounted) {
    m_bCounted = true;
    ++s_nOpen;
  }
  SetDlgItemText(kText, ToTradStr(Describe(m_pSec, m_nKind)));
  char lots[16];
  std::snprintf(lots, sizeof lots, "%d", m_nLots > 0 ? m_nLots : 1);
  SetDlgItemText(kLots, lots);
  return TRUE;
}

void CLineOrderDlg::OnDestroy() {
  if (m_bCounted) {
    m_bCounted = false;
    --s_nOpen;
  }
  CDialog::OnDestroy();
}

void CLineOrderDlg::OnOK() {
  CString text;
  GetDlgItemText(kLots, text);
  text.Trim();
  char* end = nullptr;
  const long lots = std::strtol(text, &end, 10);
  if (text.IsEmpty() || end == nullptr || *end != 0 || lots <= 0 || lots > kMaxLots) {
    AppMessageBox(GetSafeHwnd(), "请输入正确的下单数量!", MB_OK | MB_ICONWARNING);
    return;
  }
  m_nLots = static_cast<int>(lots);
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CExternItemDlg, CDialog)
  ON_BN_CLICKED(CExternItemDlg::kBrowse, OnBrowse)
END_MESSAGE_MAP()

CExternItemDlg::CExternItemDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CExternItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strCaption.IsEmpty()) SetWindowText(ToTradStr(m_strCaption));
  SetDlgItemText(kDesc, ToTradStr(m_strDesc));
  SetDlgItemText(kPath, m_strPath);
  return TRUE;
}

void CExternItemDlg::OnBrowse() {
  CFileDialog dlg(TRUE, "exe", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  ToTradStr("执行程序(*.exe)|*.exe||"), this);
  if (dlg.DoModal() == IDOK) SetDlgItemText(kPath, dlg.GetPathName());
}

void CExternItemDlg::OnOK() {
  CString desc, path;
  GetDlgItemText(kDesc, desc);
  GetDlgItemText(kPath, path);
  desc.Trim();
  path.Trim();
  if (desc.IsEmpty() || path.IsEmpty()) {
    AppMessageBox(GetSafeHwnd(), "请填写完整!", MB_OK | MB_ICONWARNING);
    return;
  }
  m_strDesc = ToSimpStr(desc);
  m_strPath = path;
  EndDialog(IDOK);
}
