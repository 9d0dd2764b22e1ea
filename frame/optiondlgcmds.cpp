// The option dialogs of the main window: modeless, made on their first command and shown again
// as they were left; the volatility settings dialog asks to be released when it closes.
#include "frame/optiondlgcmds.h"

#include "frame/mainframe.h"
#include "options/dialogs/qqbdlsetdlg.h"
#include "options/dialogs/qqfilterdlg.h"
#include "options/dialogs/qqpricecalcdlg.h"
#include "options/dialogs/qqsellerdlg.h"
#include "options/arbitrage/qqtlsetdlg.h"
#include "options/dialogs/qqtradestatdlg.h"

namespace {

template <class Dlg>
void ShowOptionDialog(CDialog*& slot, CWnd* parent) {
  if (!slot) {
    auto* dlg = new Dlg(parent);
    if (!dlg->Create(Dlg::IDD, parent)) {
      delete dlg;
      return;
    }
    slot = dlg;
  }
  if (slot->IsIconic()) slot->ShowWindow(SW_RESTORE);
  slot->ShowWindow(SW_SHOW);
  slot->SetActiveWindow();
}

}  // namespace

void CMainFrame::OnQQPriceCalc() { ShowOptionDialog<CQQPriceCalcDlg>(m_pQQPriceCalcDlg, this); }
void CMainFrame::OnQQFilter() { ShowOptionDialog<CQQFilterDlg>(m_pQQFilterDlg, this); }
void CMainFrame::OnQQSeller() { ShowOptionDialog<CQQSellerDlg>(m_pQQSellerDlg, this); }
void CMainFrame::OnQQBdlSet() { ShowOptionDialog<CQQBdlSetDlg>(m_pQQBdlSetDlg, this); }
void CMainFrame::OnQQTlSet() { ShowOptionDialog<CQQTlSetDlg>(m_pQQTlSetDlg, this); }
void CMainFrame::OnQQTradeStat() { ShowOptionDialog<CQQTradeStatDlg>(m_pQQTradeStatDlg, nullptr); }

BOOL CMainFrame::ReleaseOptionDialog(WPARAM wParam) {
  if (!m_pQQBdlSetDlg || reinterpret_cast<CDialog*>(wParam) != m_pQQBdlSetDlg) return FALSE;
  m_pQQBdlSetDlg->DestroyWindow();
  delete m_pQQBdlSetDlg;
  m_pQQBdlSetDlg = nullptr;
  return TRUE;
}

void CMainFrame::RecolourOptionDialogs() {
  if (m_pQQTradeStatDlg && m_pQQTradeStatDlg->GetSafeHwnd())
    static_cast<CQQTradeStatDlg*>(m_pQQTradeStatDlg)->ApplyScheme();
  if (m_pQQBdlSetDlg && m_pQQBdlSetDlg->GetSafeHwnd()) static_cast<CQQBdlSetDlg*>(m_pQQBdlSetDlg)->ApplyScheme();
  // The others paint from the scheme as they draw.
  for (CDialog* d : {m_pQQPriceCalcDlg, m_pQQSellerDlg, m_pQQFilterDlg, m_pQQTlSetDlg})
    if (d && d->GetSafeHwnd()) d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CMainFrame::DeleteOptionDialogs() {
  for (CDialog** slot : {&m_pQQPriceCalcDlg, &m_pQQSellerDlg, &m_pQQFilterDlg, &m_pQQBdlSetDlg, &m_pQQTradeStatDlg, &m_pQQTlSetDlg}) {
    if (!*slot) continue;
    if ((*slot)->GetSafeHwnd()) (*slot)->DestroyWindow();
    delete *slot;
    *slot = nullptr;
  }
}
