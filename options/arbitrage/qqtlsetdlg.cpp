// The arbitrage settings dialog over g_QQTlSett; OK makes the first layout view's arbitrage units
// rebuild and recalculate.
#include "options/arbitrage/qqtlsetdlg.h"

#include <cstring>

#include "app/util/tradstr.h"
#include "datastore/basedata/extralists.h"
#include "options/arbitrage/qqtlsett.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "units/comview2.h"
#include "units/viewmanager.h"

BEGIN_MESSAGE_MAP(CQQTlSetDlg, CDialog)
  ON_BN_CLICKED(CQQTlSetDlg::kIdcStock, OnProductKind)
  ON_BN_CLICKED(CQQTlSetDlg::kIdcFutures, OnProductKind)
  ON_NOTIFY(NM_CLICK, CQQTlSetDlg::kIdcList, OnListClick)
END_MESSAGE_MAP()

CQQTlSetDlg::CQQTlSetDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CQQTlSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdcList, m_list);
  DDX_Check(pDX, kIdcStock, m_stockOptOn);
  DDX_Check(pDX, kIdcFutures, m_futuresOptOn);
  DDX_Radio(pDX, kIdcAllMonths, m_monthRange);
  DDX_Check(pDX, 2143, m_parityFwd);
  DDX_Check(pDX, 2144, m_parityRev);
  DDX_Check(pDX, 2145, m_verticalOn);
  DDX_Check(pDX, 2146, m_boxOn);
  DDX_Text(pDX, 2211, m_borrowRate);
  DDX_Text(pDX, 2149, m_lendRate);
  DDX_Text(pDX, 2150, m_monitorMultiple);
  DDX_Check(pDX, 2147, m_filterNoBook);
}

BOOL CQQTlSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  LoadQQTlSett();
  const QQTlSett& s = g_QQTlSett;
  m_stockOptOn = s.stockOptOn;
  m_futuresOptOn = s.futuresOptOn;
  m_monthRange = s.monthRange;
  m_parityFwd = s.parityFwd;
  m_parityRev = s.parityRev;
  m_verticalOn = s.verticalOn;
  m_boxOn = s.boxOn;
  m_borrowRate = s.borrowRate;
  m_lendRate = s.lendRate;
  m_monitorMultiple = s.monitorMultiple;
  m_filterNoBook = s.filterNoBook;
  m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  for (int id : {kIconUnticked, kIconTicked})
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_images.Add(icon);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.InsertColumn(0, "QQTL", LVCFMT_LEFT, 100);
  FillList();
  UpdateData(FALSE);
  return TRUE;
}

void CQQTlSetDlg::FillList() {
  m_list.DeleteAllItems();
  m_rowProduct.clear();
  m_checked.clear();
  for (int i = 0; i < GetFuturesProductCount(); ++i) {
    const FuturesProduct* p = GetFuturesProduct(i);
    if (!p || !TlSettOffersProduct(*p, m_stockOptOn, m_futuresOptOn)) continue;
    if (m_rowProduct.size() >= 9900) break;
    char name[sizeof p->Name + 1] = {};
    std::memcpy(name, p->Name, sizeof p->Name);
    const char checked = TlSettChoosesProduct(*p) ? 1 : 0;
    const int row = m_list.InsertItem(static_cast<int>(m_rowProduct.size()), ToTradStr(name), checked);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
    m_rowProduct.push_back(i);
    m_checked.push_back(checked);
  }
  if (!m_rowProduct.empty()) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CQQTlSetDlg::ShowCheck(int row) {
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = m_checked[static_cast<size_t>(row)] ? 1 : 0;
  m_list.SetItem(&item);
}

void CQQTlSetDlg::ToggleRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_checked.size())) return;
  m_checked[static_cast<size_t>(row)] = !m_checked[static_cast<size_t>(row)];
  ShowCheck(row);
}

void CQQTlSetDlg::OnProductKind() {
  UpdateData(TRUE);
  FillList();
}

void CQQTlSetDlg::OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  if (nm) ToggleRow(nm->iItem);
  *pResult = 0;
}

void CQQTlSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  QQTlSett& s = g_QQTlSett;
  s.stockOptOn = m_stockOptOn;
  s.futuresOptOn = m_futuresOptOn;
  s.monthRange = m_monthRange;
  std::vector<int> chosen;
  for (size_t r = 0; r < m_rowProduct.size(); ++r)
    if (m_checked[r]) chosen.push_back(m_rowProduct[r]);
  SetTlSettChoice(chosen);
  s.parityFwd = m_parityFwd;
  s.parityRev = m_parityRev;
  s.verticalOn = m_verticalOn;
  s.boxOn = m_boxOn;
  s.borrowRate = m_borrowRate;
  s.lendRate = m_lendRate;
  s.monitorMultiple = m_monitorMultiple;
  s.filterNoBook = m_filterNoBook;
  for (CView* v : g_ViewManager.m_views)
    if (auto* layout = dynamic_cast<CComView2*>(v)) {
      layout->RefreshArbitrageUnits(0);
      break;
    }
  ShowWindow(SW_HIDE);
}

void CQQTlSetDlg::OnCancel() { ShowWindow(SW_HIDE); }
