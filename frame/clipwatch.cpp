// The clipboard watch (command 33667): the frame joins the clipboard's viewer chain and looks for
// the securities a copied text names.
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/codematcher.h"
#include "datastore/hqdatamgr.h"
#include "frame/framewndproc.h"
#include "frame/mainframe.h"
#include "platform/ctl/shell.h"
#include "sectors/dialogs/batchopdlg.h"

namespace {

// Watches the clipboard on request and offers the securities named in copied text in a batch
// dialog. Switching the watch on fills a matcher once from the data store and joins the viewer
// chain; LeaveClipboardChain undoes both. HandleClipboardMessage keeps the chain linked, passes
// changes on, and hands the copied text to SecuritiesInClipText, whose indexes go to the dialog.
constexpr int kMaxClipSecurities = 9900;

}  // namespace

// Domestic securities go in under their plain index and extended ones under kExtIndexBase + i, so
// one result list can hold both kinds. Extended ones are added only when g_HasDS is set.
void FillClipboardMatcher(CCodeMatcher* matcher) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!matcher || !store) return;
  const int domestic = store->GetStockCount(10);
  for (int i = 0; i < domestic; ++i) {
    const short c = GetStockClass(store->GetStockByIndex(i));
    if (c == kClassSzAShare || c == kClassSzFund || c == kClassSzSmeBoard || c == kClassSzGrowthBoard ||
        c == kClassShAShare || c == kClassShFund)
      matcher->AddStock(i, TRUE);
  }
  if (!g_HasDS) return;
  // The Hong Kong securities (type class 2) and every security of markets 8, 9 and 44.
  for (int i = 0; i < store->GetExtCount(); ++i) {
    const StockInfo* s = store->GetStockByIndex(kExtIndexBase + i);
    if (s && (s->nType == 2 || s->nMarket == 8 || s->nMarket == 9 || s->nMarket == 44))
      matcher->AddStock(kExtIndexBase + i, TRUE);
  }
}

std::vector<int> SecuritiesInClipText(CCodeMatcher* matcher, const char* text) {
  std::vector<int> out;
  if (!matcher || !text || !text[0]) return out;
  // The matcher is reused for every copy, so results of the previous text are dropped first.
  matcher->Clear();
  const char* p = text;
  // This is the last byte itself, not one past it, which is why empty text has to return earlier.
  // The loop ends once MatchText returns a pointer beyond it.
  const char* last = text + std::strlen(text) - 1;
  while (p <= last) p = matcher->MatchText(CCodeMatcher::kMatchCodes | CCodeMatcher::kMatchNames, p, last);
  for (int i = 0; i < matcher->GetResultCount() && static_cast<int>(out.size()) < kMaxClipSecurities; ++i)
    out.push_back(matcher->GetResult(i));
  return out;
}

void CMainFrame::OnClipboardWatch() {
  if (!m_bClipWatch) {
    m_pClipMatcher = std::make_unique<CCodeMatcher>();
    FillClipboardMatcher(m_pClipMatcher.get());
    // The matcher is ready before the frame joins, and the flag is set only afterwards: a
    // clipboard message arriving during this call is consumed without a search.
    m_hNextClipViewer = SetClipboardViewer(m_hWnd);
    m_bClipWatch = TRUE;
  } else {
    LeaveClipboardChain();
  }
}

void CMainFrame::OnUpdateClipboardWatch(CCmdUI* ui) { ui->SetCheck(m_bClipWatch ? 1 : 0); }

void CMainFrame::LeaveClipboardChain() {
  // Leaving the chain needs the next viewer's handle, so this comes before the fields are cleared.
  if (m_bClipWatch) ChangeClipboardChain(m_hWnd, m_hNextClipViewer);
  m_bClipWatch = FALSE;
  m_hNextClipViewer = nullptr;
  m_pClipMatcher.reset();
}

BOOL CMainFrame::HandleClipboardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHANGECBCHAIN) {
    const HWND removed = reinterpret_cast<HWND>(wParam);
    // When the next viewer itself leaves, its successor takes its place here; other removals are
    // passed along the chain.
    if (removed == m_hNextClipViewer) m_hNextClipViewer = reinterpret_cast<HWND>(lParam);
    else if (m_hNextClipViewer) ::SendMessage(m_hNextClipViewer, message, wParam, lParam);
    return TRUE;
  }
  if (message != WM_DRAWCLIPBOARD) return FALSE;
  if (!m_bClipWatch || !m_pClipMatcher || m_bClipBusy) return TRUE;
  // The dialog it may open pumps messages: a change meanwhile is not taken.
  m_bClipBusy = TRUE;
  // Passed on before the search, so the next viewer does not wait until the modal dialog closes.
  if (m_hNextClipViewer) ::SendMessage(m_hNextClipViewer, message, wParam, lParam);
  m_lastClipSecurities.clear();
  if (IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(m_hWnd)) {
    std::string text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      if (const char* p = static_cast<const char*>(GlobalLock(h))) {
        // The block size bounds the length if the data has no terminator. The copy lets the
        // clipboard close before the search and the dialog, since other programs cannot open it
        // meanwhile.
        text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
      }
    }
    CloseClipboard();
    m_lastClipSecurities = SecuritiesInClipText(m_pClipMatcher.get(), text.c_str());
  }
  if (!m_lastClipSecurities.empty()) {
    CBatchOperateDlg dlg(this);
    dlg.SetStocks(m_lastClipSecurities.data(), static_cast<int>(m_lastClipSecurities.size()));
    dlg.m_bFromClipboard = 1;
    dlg.m_bTopMost = 1;
    dlg.m_bNoDelete = 1;
    dlg.DoModal();
  }
  m_bClipBusy = FALSE;
  return TRUE;
}
