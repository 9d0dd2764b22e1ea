// CFxtChart's multi-security list (the tab strip of a custom layout's K-line unit) and its ring
// of scrolling comments.
#include <algorithm>
#include <cstring>

#include "app/util/appmsgbox.h"
#include "datastore/hqdatamgr.h"
#include "kline/fxtchart.h"
#include "panels/bulletfetch.h"
#include "platform/win/winuser.h"
#include "toolkit/securitypickdlg.h"
#include "units/unitmsg.h"

namespace {
constexpr int kListMax = 20;
const char* const kListFullText = "最多支持添加20只品种!";
const char* const kListLastText = "最少保留一只品种!";
}  // namespace

// Takes over a new list, turns the list on if it was off, and refreshes the tabs. The count is cut
// to 20, and a current position outside the list becomes 0. Returns 0 unless switchNow is set and
// the switch succeeds.
int CFxtChart::SetStockList(const int* list, int count, int current, BOOL switchNow) {
  if (!m_pListStrip || !list) return 0;
  count = std::clamp(count, 0, kListMax);
  if (current < 0 || current >= count) current = 0;
  // Read before the flag is set, because it decides below whether the chart must be laid out again
  // or only the strip refilled.
  const bool wasOn = m_bListOn != 0;
  m_bListOn = 1;
  m_nListCount = count;
  m_nListCurrent = current;
  // memmove also allows a caller to pass m_StockList itself.
  std::memmove(m_StockList, list, sizeof(int) * (size_t)count);
  m_ListTabs = SecurityListLabels(m_StockList, count);
  if (wasOn) PlaceListStrip();
  else   // the chart gives the strip's band up (and places the strip)
    UnitProc(kUmSetRect, MAKELONG(m_rcUnit.left, m_rcUnit.top), MAKELONG(m_rcUnit.Width(), m_rcUnit.Height()));
  // The switch comes last because it reads the selected tab, which must already belong to the new
  // list.
  return switchNow ? SwitchToListEntry() : 0;
}

void CFxtChart::PlaceListStrip() {
  if (!m_pListStrip || !m_bListOn) return;
  CRect below = m_rcUnit;   // the chart starts 18 pixels lower
  // In a unit lower than 18 pixels the top stops at the bottom, so the rectangle never turns
  // upside down.
  below.top = std::min(below.top + 18, below.bottom);
  FillSecurityStrip(m_pListStrip, m_ListTabs, m_nListCurrent, below, m_nSlot);
  const CRect r = ChartRectInView();
  LayoutListStrips(r, r.Height() >= 19);
}

// Brings the chart to the security of the selected tab. Returns 1 only after the security has been
// found and sent to the unit; each failed lookup returns 0 and leaves the chart's security alone.
int CFxtChart::SwitchToListEntry() {
  if (!m_pListStrip) return 0;
  // Once the strip has a window its selection counts; before that, the stored position does. A
  // selection outside the list, such as -1 for none, leaves the stored position unchanged.
  const int sel = m_pListStrip->m_hWnd ? m_pListStrip->GetCurSel() : m_nListCurrent;
  if (sel >= 0 && sel < m_nListCount) m_nListCurrent = sel;
  if (m_nListCurrent < 0 || m_nListCurrent >= m_nListCount || !g_pHqDataMgr) return 0;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(m_StockList[m_nListCurrent]);
  if (!s) return 0;
  // The index as a security change from outside finds it: home codes through the market's
  // table, extended securities through the store.
  const StockInfo* again = s->nMarket <= 1 ? g_pHqDataMgr->FindStockByCodeInMarket(s->Code, s->nMarket)
                                           : g_pHqDataMgr->FindExtStock(s->nMarket, s->Code);
  // An extended security not found under its market gets a second try by code alone.
  if (!again && s->nMarket > 1) again = g_pHqDataMgr->FindStockByCode(s->Code, TRUE);
  if (!again) return 0;
  UnitProc(kUmSetSecurity, (WPARAM)g_pHqDataMgr->GetIndexOf(again), 0);
  UnitProc(kUmPaint, 1, 0);
  return 1;
}

// Puts the chart's present security into the list: as its only entry when the list is still off,
// otherwise over the current entry. Both paths pass FALSE for switchNow, since the chart already
// shows that security.
void CFxtChart::NoteFirstSecurity() {
  if (!m_pListStrip || m_nGpIndex < 0) return;
  if (!m_bListOn) {
    const int one = m_nGpIndex;
    SetStockList(&one, 1, 0, FALSE);
    return;
  }
  if (m_nListCurrent < 0 || m_nListCurrent >= m_nListCount) return;
  m_StockList[m_nListCurrent] = m_nGpIndex;
  int list[kListMax];
  std::memcpy(list, m_StockList, sizeof list);
  SetStockList(list, m_nListCount, m_nListCurrent, FALSE);
}

// Changes the current entry and its tab text only; it does not switch the chart. Callers that want
// the new security shown must send it themselves, as command 35936 does.
void CFxtChart::ReplaceCurrentListEntry(int security) {
  if (!m_pListStrip || m_nListCurrent < 0 || m_nListCurrent >= m_nListCount) return;
  if (m_StockList[m_nListCurrent] == security) return;
  m_StockList[m_nListCurrent] = security;
  m_ListTabs = SecurityListLabels(m_StockList, m_nListCount);
  if (m_pListStrip->m_hWnd) {
    const std::string& name = m_ListTabs[(size_t)m_nListCurrent];
    m_pListStrip->SetItemText(m_nListCurrent, name.c_str(), name.c_str());
    m_pListStrip->RedrawWindow();
  }
}

int CFxtChart::PickListSecurity(CWnd* parent) {
  CSecurityPickDlg dlg(parent);
  dlg.m_bSingle = TRUE;
  return dlg.DoModal() == IDOK ? dlg.GetFirstIndex() : -1;
}

// Asks for a security where the command needs one, then hands over to StockListCommand. On a full
// list 35935 opens no dialog and goes straight to the message there. A cancelled dialog leaves -1,
// which the commands ignore.
const char* CFxtChart::RunStockListCommand(int command, CWnd* parent) {
  int picked = -1;
  if (m_pListStrip && ((command == 35935 && m_nListCount < kListMax) || command == 35936))
    picked = PickListSecurity(parent);
  return StockListCommand(command, picked);
}

// Carries out a list command without opening the pick dialog. Returns the text of the message it
// showed, or null when it showed none.
const char* CFxtChart::StockListCommand(int command, int picked) {
  if (!m_pListStrip) return nullptr;
  int list[kListMax];
  switch (command) {
    case 35935:
      if (m_nListCount >= kListMax) {
        AppMessageBox(nullptr, kListFullText, MB_ICONINFORMATION);
        return kListFullText;
      }
      if (picked < 0) return nullptr;
      std::memcpy(list, m_StockList, sizeof(int) * (size_t)m_nListCount);
      list[m_nListCount] = picked;
      // The old count is also the new entry's position: with three entries the new one goes to
      // index 3, the count becomes 4, and the chart switches to it.
      SetStockList(list, m_nListCount + 1, m_nListCount, TRUE);
      return nullptr;
    case 35936:
      if (picked < 0 || m_nListCount <= 0) return nullptr;
      ReplaceCurrentListEntry(picked);
      UnitProc(kUmSetSecurity, (WPARAM)picked, 0);
      UnitProc(kUmPaint, 1, 0);
      return nullptr;
    case 35937: {
      if (m_nListCount <= 1) {
        AppMessageBox(nullptr, kListLastText, MB_ICONINFORMATION);
        return kListLastText;
      }
      int n = 0;
      for (int i = 0; i < m_nListCount; ++i)
        if (i != m_nListCurrent) list[n++] = m_StockList[i];
      // The entry after the removed one moves into its place and becomes current. When the last of
      // three is removed, min(2, 1) selects the new last entry.
      SetStockList(list, n, std::min(m_nListCurrent, n - 1), TRUE);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// ---- Scrolling comments (none on the K-line while they are set to show on the intraday chart
// only).

namespace {
bool KlineComments() { return BulletCommentsOn() && g_BulletSettings.onlyZst != 1; }
}  // namespace

bool CFxtChart::BulletCommentsShown() const { return m_bBulletRing && KlineComments(); }

// Adding and pulling do not look at the display settings, so the ring can fill while comments are
// hidden on this chart. Stepping and drawing do check them.
void CFxtChart::AddBulletComment(const char* record) {
  if (!m_bBulletRing || g_bBulletsPaused || !record) return;
  m_Bullets.Add(record, m_rcUnit.Height());
}

void CFxtChart::PullBulletComments() {
  if (!m_bBulletRing || g_bBulletsPaused) return;
  m_Bullets.Pull(g_BulletComments, m_nGpIndex, m_rcUnit.Height());
}

// Returns FALSE without moving anything when there is no ring, comments are hidden or paused, or
// the ring is empty.
BOOL CFxtChart::StepBulletComments() {
  if (!m_bBulletRing || !KlineComments() || g_bBulletsPaused || m_Bullets.count <= 0) return FALSE;
  return m_Bullets.Step(m_rcUnit.Width() - m_nBand, m_rcUnit.Height());
}

void CFxtChart::DrawBulletComments(CDC* dc) {
  if (!m_bBulletRing || !KlineComments() || g_bBulletsPaused || m_Bullets.count <= 0) return;
  m_Bullets.Draw(dc, ListBandHeight(), m_rcUnit.Width() - m_nBand);
}
