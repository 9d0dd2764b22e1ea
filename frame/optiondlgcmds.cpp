// The option dialogs of the main window: modeless, made on their first command and shown again
// as they were left; the volatility settings dialog asks to be released when it closes.
#include "frame/optiondlgcmds.h"

#include "frame/mainframe.h"
#include "options/dialogs/qqbdlsetdlg.h"
#include "options/dialogs/qqfilterdlg.h"
#include "options/dialogs/qqpricecalcdlg.h"
#include "options/dialogs/qqsellerdlg.h"

namespace {

template <class Dlg>
void ShowOptionDialog(CMainFrame* frame, CDialog*& slot) {
  if (!slot) {
    auto* dlg = new Dlg(frame);
    if (!dlg->Create(Dlg::IDD, frame)) {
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

void CMainFrame::OnQQPriceCalc() { ShowOptionDialog<CQQPriceCalcDlg>(this, m_pQQPriceCalcDlg); }
void CMainFrame::OnQQFilter() { ShowOptionDialog<CQQFilterDlg>(this, m_pQQFilterDlg); }
void CMainFrame::OnQQSeller() { ShowOptionDialog<CQQSellerDlg>(this, m_pQQSellerDlg); }
void CMainFrame::OnQQBdlSet() { ShowOptionDialog<CQQBdlSetDlg>(this, m_pQQBdlSetDlg); }

BOOL CMainFrame::ReleaseOptionDialog(WPARAM wParam) {
  if (!m_pQQBdlSetDlg || reinterpret_cast<CDialog*>(wParam) != m_pQQBdlSetDlg) return FALSE;
  m_pQQBdlSetDlg->DestroyWindow();
  delete m_pQQBdlSetDlg;
  m_pQQBdlSetDlg = nullptr;
  return TRUE;
}
