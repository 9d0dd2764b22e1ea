// CMainStatusBar: the rolling rows of the marquee library, the logo and the status window as
// the bar's children, fed from the rolling settings, the information library's titles, the host's
// notice and my-stocks; and the heights of the status area.
#include "frame/mainstatusbar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/qsedition.h"
#include "app/settings/brokerpages.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostnotice.h"
#include "comm/hqprotocol.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/brisal/brisal.h"
#include "extlibs/ostrid/ostrid.h"
#include "frame/statuswnd.h"
#include "info/openers/urlopen.h"
#include "sectors/blocks/customblocks.h"
#include "platform/wnd/windc.h"

namespace {

constexpr UINT_PTR kRollTimer = 0x1234, kRollSlowTimer = 0x1235, kRollFadeTimer = 0x1236;
// The fading row is 280 wide inside a strip of 282, which leaves 2 pixels between the row and the
// right margin.
constexpr int kFadeRowWidth = 280, kFadeRowReserve = 282;

// The first line of the host's notice, at most 255 bytes and cut at a whole character.
std::string NoticeLine(const std::string& notice) {
  // Without a line break find_first_of gives npos and the whole notice is taken. A notice that
  // starts with a line break gives an empty line, and LoadRollTexts then adds no item for it.
  std::string line = notice.substr(0, notice.find_first_of("\r\n"));
  size_t keep = 0;
  for (size_t i = 0; i < line.size() && i < 255;) {
    // A byte from 0x81 up counts as the first of a two-byte character. If such a byte stands at
    // offset 254, the character would end at 256, so the loop stops and 254 bytes are kept rather
    // than half a character.
    const size_t step = static_cast<unsigned char>(line[i]) >= 0x81 ? 2 : 1;
    if (i + step > 255 || i + step > line.size()) break;
    i += step;
    keep = i;
  }
  return line.substr(0, keep);
}

CWnd* RollMainWnd() { return AfxGetMainWnd(); }

// While this is null, MakeRow uses NewMarquee.
RollRowMaker g_pfnMakeRow = nullptr;

}  // namespace

// The maker is read when the bar's window is created, so it must be set before that; rows that
// already exist are not remade.
void SetRollRowMaker(RollRowMaker maker) { g_pfnMakeRow = maker; }

// ---- Records and sources --------------------------------------------------------------------

std::string RollRecordText(const RollRecord& r) {
  // The text need not end with a null byte. The length is therefore bounded by the 138 bytes left
  // in the record.
  const char* text = r.bytes + 18;
  return std::string(text, strnlen(text, kRollRecordSize - 18));
}

// Hides a record only when its tag applies to this client and its version is not met. A record
// without a tag, with a tag that lacks the second at sign, or tagged for another broker is shown.
bool RollRecordShownFading(const RollRecord& r, int brokerId, double clientVersion) {
  if (r.bytes[112] != '@') return true;
  const char* tag = r.bytes + 113;
  const std::string text(tag, strnlen(tag, kRollRecordSize - 113));
  const size_t at = text.find('@');
  if (at == std::string::npos) return true;
  const int id = std::atoi(text.substr(0, at).c_str());
  if (id != 0 && id != brokerId) return true;
  const double version = std::atof(text.c_str() + at + 1);
  return version >= 0.0001 && clientVersion >= version + 0.0001;
}

RollSources CollectRollSources() {
  RollSources s;
  // Reads one list from row 0 until the library has no further title, at most 30 records.
  auto take = [](std::vector<RollRecord>& list, auto get) {
    for (int row = 0; row < 30; ++row) {
      InfoTitleRec title{};
      if (!get(row, &title)) break;
      RollRecord r{};
      // The title is copied as raw bytes and later read by fixed offsets, so a change in the size
      // of InfoTitleRec has to stop the build.
      static_assert(sizeof title == kRollRecordSize);
      std::memcpy(r.bytes, &title, kRollRecordSize);
      list.push_back(r);
    }
  };
  // Without a connection to the information library the three lists stay empty, but the host
  // notice is still filled in.
  if (INFO_IsConnect()) {
    take(s.lists[0], [](int row, InfoTitleRec* t) { return INFO_GetRollTitle(0, row, t); });
    take(s.lists[1], [](int row, InfoTitleRec* t) { return INFO_GetRollTitle(1, row, t); });
    take(s.lists[2], [](int row, InfoTitleRec* t) { return INFO_GetTopTitle(0, row, t); });
  }
  s.hostNotice = NoticeLine(g_strHostNotice);
  return s;
}

// ---- Heights and switches ---------------------------------------------------------------------

int GetBrokerFuncBarHeight() {
  return GetQsEditionNumber() == 3 && UserSettings.ShowVorbFuncBar ? 40 : 0;
}

// Counts the rows by their own switches and does not look at bSomeRollOpen; the callers here test
// that first. Both rows open give 48.
int GetRollInfoHeight() {
  int height = 0;
  if (UserSettings.RollOpen) height += kRollRowHeight;
  if (UserSettings.RollOpen_Slow && g_SupportSlowStatusRoll) height += kRollRowHeight;
  return height;
}

// Edition 3 has a base of 25 whatever BigStatusBar says. With both rows and the function bar it
// comes to 25 + 48 + 40 = 113. PlaceStatusWnd leaves out the same row and function bar heights
// from the top, so the two must change together.
int GetMainStatusBarHeight() {
  int height = UserSettings.BigStatusBar ? 22 : 19;
  if (GetQsEditionNumber() == 3) height = 25;
  if (UserSettings.bSomeRollOpen) height += GetRollInfoHeight();
  if (UserSettings.ShowVorbFuncBar) height += GetBrokerFuncBarHeight();
  return height;
}

// Where the edition has no second row, its stored switch is left as it was.
void SyncRollRows() {
  UserSettings.RollOpen = UserSettings.bSomeRollOpen;
  if (g_SupportSlowStatusRoll) UserSettings.RollOpen_Slow = UserSettings.bSomeRollOpen;
}

void UpdateRollShown() {
  UserSettings.bSomeRollOpen = UserSettings.RollOpen || UserSettings.RollOpen_Slow ? 1 : 0;
}

// Returns 1 when the quote is filled in and 0 otherwise. The output is cleared only after the
// security and its quote have been found, so a failed call leaves the caller's record untouched.
int RollQuoteCallback(const char* code, int market, MarqueeQuote* out) {
  if (!code || !out || !g_pHqDataMgr) return 0;
  const int index = g_pHqDataMgr->GetIndexByMarketCode(code, static_cast<short>(market));
  const StockInfo* info = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  CurrQuote q{};
  if (!info || !g_pHqDataMgr->GetCurrQuote(info, &q, nullptr, nullptr)) return 0;
  *out = MarqueeQuote{};
  out->decimals = static_cast<int16_t>(GetPriceDecimals(info));
  out->now = q.fNow;
  out->prevClose = q.fPrevClose;
  out->volume = static_cast<float>(GetVolumeEx(info, &q));
  // The change in percent: a previous close of 10 and a price of 10.5 give 5. If either price is
  // not positive the result is 0, which also avoids dividing by zero.
  out->ratio = q.fPrevClose > 0 && q.fNow > 0 ? (q.fNow - q.fPrevClose) / q.fPrevClose * 100 : 0;
  // A volume of 20000 with a unit of 100 against an fLTAG of 100000000 gives 2 percent.
  out->ratio2 = info->fLTAG > 0 ? static_cast<float>(out->volume * info->fVolUnit / info->fLTAG * 100) : 0;
  return 1;
}

// ---- The bar -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMainStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CMainStatusBar, CStatusBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kMsgRollApply, OnRollApply)
  ON_MESSAGE(kMsgRollLoad, OnRollLoad)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CMainStatusBar::~CMainStatusBar() {
  // Repeats the work of OnDestroy for a bar whose window never got that message. After OnDestroy
  // the pointers are already null and the call does nothing.
  ReleaseChildren();
  if (m_hLogo) DeleteObject(m_hLogo);
  if (m_hLogo2) DeleteObject(m_hLogo2);
  m_hLogo = m_hLogo2 = nullptr;
  if (m_wndLogo.GetSafeHwnd()) m_wndLogo.DestroyWindow();
}

// Makes one row and has it report to the bar's own window, from where WindowProc and
// PreTranslateMessage pass the notices on. The bar's window must therefore exist. A closeMsg of 0,
// as for the fading row, sets no close message. The caller keeps the row until ReleaseChildren.
IMarquee* CMainStatusBar::MakeRow(UINT id, UINT clickMsg, UINT closeMsg) {
  IMarquee* row = g_pfnMakeRow ? g_pfnMakeRow(this, id) : NewMarquee(this, id);
  if (!row) return nullptr;
  row->SetMode(0);
  if (closeMsg) row->SetCloseMessage(m_hWnd, closeMsg, 1);
  row->SetClickMessage(m_hWnd, clickMsg, 0);
  row->SetQuoteCallback(&RollQuoteCallback);
  // The style is read once, as the row is made, so m_bDarkStyle has to be set before the bar's
  // window is created. The colours are in COLORREF order, blue-green-red: 0x0000FF is red and
  // 0xC85000 is a blue.
  if (m_bDarkStyle) {
    row->SetBkColor(0x2D2D2D);
    row->SetFurtherColor(0x0000FF);
    row->SetItemColors(0xDCDCDC, 0xDCDCDC, 0x0000FF, 0x008000, 0x3C78DC, 0x808000);
  } else {
    row->SetBkColor(0xFAFAFA);
    row->SetFurtherColor(0xC85000);
    row->SetItemColors(0x000000, 0x000000, 0x0000FF, 0x008000, 0x3C78DC, 0x808000);
  }
  return row;
}

int CMainStatusBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CStatusBar::OnCreate(lpcs) == -1) return -1;
  char path[MAX_PATH * 2];
  // Nothing is put between folder and file name, so g_ProgramDir has to end with a separator.
  std::snprintf(path, sizeof path, "%sroll_logo.bmp", g_ProgramDir);
  m_hLogo = QelLoadBitmapFile(path);
  std::snprintf(path, sizeof path, "%sroll_logo2.bmp", g_ProgramDir);
  m_hLogo2 = QelLoadBitmapFile(path);
  m_nLogoWidth = 0;
  // The logo gets a width only when each picture it may need has loaded: with a second row
  // supported, PlaceLogo switches between both. A width of 0 means no logo, and then the rows
  // start further left and clicks and cursor are not handled.
  if (g_SupportStatusRoll && m_hLogo && (!g_SupportSlowStatusRoll || m_hLogo2))
    m_nLogoWidth = g_nJyMode == 1 ? 82 : 44;
  m_pStatusWnd = new CStatusWnd;
  // The bar can live without its status window, so a failure here only leaves the pointer null,
  // which the users of m_pStatusWnd test. A failed row below ends the creation instead.
  if (!m_pStatusWnd->CreateIn(this)) {
    delete m_pStatusWnd;
    m_pStatusWnd = nullptr;
  }
  if (g_SupportStatusRoll) {
    if (!(m_pRoll = MakeRow(kRollRowId, kMsgRollClick, kMsgRollClose))) return -1;
    if (g_SupportSlowStatusRoll && !(m_pRollSlow = MakeRow(kRollSlowRowId, kMsgRollSlowClick, kMsgRollSlowClose)))
      return -1;
    if (g_SupportFadeStatusRoll && !(m_pRollFade = MakeRow(kRollFadeRowId, kMsgRollFadeClick, 0))) return -1;
  }
  if (m_nLogoWidth > 0)
    m_wndLogo.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 0, 0), this, kRollLogoId);
  // Posted rather than sent, so the work starts only after the window's creation has finished.
  // Messages arrive in the order posted: the settings are applied before the texts and quotes are
  // loaded.
  PostMessage(kMsgRollApply, 1, 0);
  PostMessage(kMsgRollLoad, 0, 0);
  PostMessage(kMsgRollLoad, 1, 0);
  PostMessage(kMsgRollLoad, 2, 0);
  return 0;
}

void CMainStatusBar::OnSize(UINT nType, int cx, int cy) {
  CStatusBar::OnSize(nType, cx, cy);
  PlaceRows();
  PlaceStatusWnd();
  PlaceLogo();
}

// Places the rows between the logo and the right margin. A row that is switched off is shrunk to
// nothing but keeps its window and items, so switching it on again needs only a new placement.
void CMainStatusBar::PlaceRows() {
  CRect c;
  GetClientRect(&c);
  const UserSettingsRec& u = UserSettings;
  const int x0 = c.left + m_nLogoWidth + m_nLeftMargin;
  const bool shown = u.bSomeRollOpen != 0;
  if (m_pRoll) {
    if (shown && u.RollOpen) {
      // In a client area 1000 wide with a logo of 44, no margins and a fading row, the right edge
      // is 1000 - 282 - 2 = 716 and the row is 672 wide. The fading row then runs from 718 to 998.
      const int right = c.right - m_nRightMargin - (g_SupportFadeStatusRoll ? kFadeRowReserve : 0) - 2;
      // The second row lies above the first: when both are open, the first moves down by one row
      // height.
      const int y = u.RollOpen_Slow && m_pRollSlow ? c.top + kRollRowHeight + 1 : c.top + 2;
      m_pRoll->Place(x0, y, std::max(0, right - x0), 22);
      m_pRoll->RunTimer(kRollTimer, u.MovingSpaceTime_Fast);
    } else {
      m_pRoll->Place(0, 0, 0, 0);
    }
  }
  if (m_pRollSlow) {
    if (shown && u.RollOpen_Slow) {
      // A bar narrower than the logo and margins would give a negative width; it is held at 0.
      m_pRollSlow->Place(x0, c.top + 3, std::max(0, c.right - m_nRightMargin - 2 - x0), 22);
      m_pRollSlow->RunTimer(kRollSlowTimer, u.MovingSpaceTime_Slow);
    } else {
      m_pRollSlow->Place(0, 0, 0, 0);
    }
  }
  if (m_pRollFade) {
    // The fading row has no switch of its own and follows that of the first row.
    if (shown && u.RollOpen) {
      m_pRollFade->Place(c.right - m_nRightMargin - kFadeRowReserve, c.top + 3, kFadeRowWidth, 22);
      m_pRollFade->RunTimer(kRollFadeTimer, u.MovingSpaceTime_Slow);
    } else {
      m_pRollFade->Place(0, 0, 0, 0);
    }
  }
}

// Gives the status window what remains below the rows and the function bar. With both rows open
// outside edition 3 its top is 2 + 48 - 1 = 49.
void CMainStatusBar::PlaceStatusWnd() {
  if (!m_pStatusWnd || !m_pStatusWnd->GetSafeHwnd()) return;
  const UserSettingsRec& u = UserSettings;
  CRect r;
  GetClientRect(&r);
  r.top += 2;
  if (u.bSomeRollOpen) r.top += GetRollInfoHeight();
  if (u.RollOpen && u.RollOpen_Slow) r.top -= 1;
  if (GetQsEditionNumber() == 3) r.top += GetBrokerFuncBarHeight();
  // During a resize the bar can be lower than its rows; the window then gets height 0 instead of a
  // negative one.
  if (r.top > r.bottom) r.top = r.bottom;
  m_pStatusWnd->MoveWindow(r.left, r.top, r.Width(), r.Height());
}

void CMainStatusBar::PlaceLogo() {
  if (!m_wndLogo.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  const UserSettingsRec& u = UserSettings;
  const bool both = u.RollOpen && u.RollOpen_Slow;
  if (u.bSomeRollOpen) {
    // One row gives the logo a height of 24, both rows 48 - 2 = 46, together with the taller
    // picture.
    const int height = GetRollInfoHeight() - (both ? 2 : 0);
    // The picture first: a bitmap control takes the size of its picture when it gets one.
    m_wndLogo.SetBitmap(both ? m_hLogo2 : m_hLogo);
    m_wndLogo.MoveWindow(c.left, c.top, m_nLogoWidth, height);
    m_wndLogo.Invalidate();
  } else {
    m_wndLogo.MoveWindow(c.left, c.top, m_nLogoWidth, 0);
  }
}

// Passes the current settings to the rows and restarts their timers; it can be posted again after
// a settings change. The items are not touched, that is the work of OnRollLoad.
LRESULT CMainStatusBar::OnRollApply(WPARAM, LPARAM) {
  const UserSettingsRec& u = UserSettings;
  PlaceRows();
  if (m_pRoll) {
    // The address handed over is that of the shared settings, not of a local copy, so it stays
    // valid after this call.
    m_pRoll->SetIntervalFactor(&u.MovingSpaceTime_Fast);
    m_pRoll->SetPauseFactor(u.MovingStopTime);
    m_pRoll->SetRowKind(kMarqueeRolling);
    // An InfoType of 1 shows quotes, and other values show texts. The fading row below is set to
    // texts regardless.
    m_pRoll->SetContent(u.InfoType == 1 ? kMarqueeQuotes : kMarqueeTexts);
    m_pRoll->SetScrollStyle(u.ScrollType);
    m_pRoll->RunTimer(kRollTimer, u.MovingSpaceTime_Fast);
  }
  if (m_pRollSlow) {
    m_pRollSlow->SetIntervalFactor(&u.MovingSpaceTime_Slow);
    m_pRollSlow->SetPauseFactor(u.MovingStopTime_Slow);
    m_pRollSlow->SetRowKind(kMarqueeRolling);
    m_pRollSlow->SetContent(u.InfoType_Slow == 1 ? kMarqueeQuotes : kMarqueeTexts);
    m_pRollSlow->SetScrollStyle(u.ScrollType_Slow);
    m_pRollSlow->RunTimer(kRollSlowTimer, u.MovingSpaceTime_Slow);
  }
  if (m_pRollFade) {
    m_pRollFade->SetIntervalFactor(&u.MovingSpaceTime_Fast);
    m_pRollFade->SetPauseFactor(u.MovingStopTime);
    m_pRollFade->SetRowKind(kMarqueeFading);
    m_pRollFade->SetContent(kMarqueeTexts);
    m_pRollFade->SetScrollStyle(u.ScrollType);
    m_pRollFade->RunTimer(kRollFadeTimer, u.MovingSpaceTime_Fast);
  }
  return 0;
}

// Replaces the text items of the existing rows and starts them again, even when a list is empty.
// Each row numbers its items from 1.
void CMainStatusBar::LoadRollTexts(const RollSources& sources) {
  IMarquee* rows[3] = {m_pRoll, m_pRollSlow, m_pRollFade};
  const COLORREF colours[3] = {UserSettings.Color, UserSettings.Color_Slow, 0x0000FF};
  const int broker = std::atoi(g_QSID);
  for (int k = 0; k < 3; ++k) {
    IMarquee* row = rows[k];
    if (!row) continue;
    row->ClearTextItems();
    COLORREF colour = colours[k];
    // 0xFF0000 is pure blue in COLORREF order; on the dark background it is replaced by an orange.
    // Other chosen colours are kept.
    if (m_bDarkStyle && colour == 0xFF0000) colour = 0x0093F5;
    int number = 0;
    auto add = [&](const std::string& gb) {
      MarqueeTextItem item{};
      item.kind = 2;
      item.number = ++number;
      item.colour = colour;
      // Only the first item of the first two rows gets the leading star.
      std::string text = k < 2 && number == 1 ? "*" + gb : gb;
      const char* shown = text.empty() ? "" : ToTradStr(text.c_str());
      // The item holds 255 bytes and the terminator, so longer text is cut here.
      std::snprintf(item.text, 256, "%s", shown);
      row->AddTextItem(&item);
    };
    for (const RollRecord& r : sources.lists[k]) {
      // If the first of two records is hidden, the second is still added as number 2.
      if (k == 2 && !RollRecordShownFading(r, broker, kRollClientVersion)) {
        ++number;   // an item keeps its list position for the click
        continue;
      }
      add(RollRecordText(r));
    }
    // The notice comes last in the first row: after 30 titles it is item 31. When there are no
    // titles it is the first item and gets the star.
    if (k == 0 && !sources.hostNotice.empty()) add(sources.hostNotice);
    row->Start();
  }
}

void CMainStatusBar::LoadRollQuotes(const std::vector<int>& myStocks) {
  for (IMarquee* row : {m_pRoll, m_pRollSlow, m_pRollFade}) {
    if (!row) continue;
    row->ClearQuoteItems();
    int added = 0;
    // Indexes the store does not know are skipped and do not count towards the limit. Without a
    // store the rows end up empty.
    for (int index : myStocks) {
      if (added >= kMaxRollQuotes) break;
      const StockInfo* info = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
      if (!info) continue;
      MarqueeQuoteItem item{};
      item.market = info->nMarket;
      // The precisions bound how much is read from the security's fields, and sizeof bounds what
      // is written.
      std::snprintf(item.code, sizeof item.code, "%.19s", info->Code);
      std::snprintf(item.name, sizeof item.name, "%.8s", info->Name);
      item.index = index;
      row->AddQuoteItem(&item);
      ++added;
    }
    row->Start();
  }
}

LRESULT CMainStatusBar::OnRollLoad(WPARAM wParam, LPARAM) {
  if (wParam == 0) {
    LoadRollTexts(CollectRollSources());
  } else if (wParam == 1) {
    std::vector<int> members(400);
    const int n = GetCustomBlockGp(kZxgBlock, members.data(), static_cast<int>(members.size()), FALSE);
    // The buffer is cut to the count returned; a negative count is treated as an empty list.
    members.resize(static_cast<size_t>(std::max(0, n)));
    LoadRollQuotes(members);
  }
  return 0;
}

LRESULT CMainStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The rows' notices go on to the main window.
  if (message >= kMsgRollClick && message <= kMsgRollSlowClose) {
    if (CWnd* main = RollMainWnd()) main->PostMessage(message, wParam, lParam);
    return 0;
  }
  return CStatusBar::WindowProc(message, wParam, lParam);
}

// Catches posted notices before they are dispatched; sent ones bypass this step and are handled in
// WindowProc. Returning TRUE ends the dispatch, so a notice is not forwarded twice.
BOOL CMainStatusBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= kMsgRollClick && pMsg->message <= kMsgRollSlowClose) {
    if (CWnd* main = RollMainWnd()) main->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return CStatusBar::PreTranslateMessage(pMsg);
}

void CMainStatusBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // The logo control is created without SS_NOTIFY, so mouse messages over it reach the bar, which
  // recognises the logo by the x position alone. With no address set, the click gets the default
  // handling.
  if (m_nLogoWidth > 0 && g_BrokerPages.StatusRollLeftURL[0] && point.x < m_nLogoWidth) {
    CWnd* main = RollMainWnd();
    OpenURL(main ? main->GetSafeHwnd() : nullptr, g_BrokerPages.StatusRollLeftURL, EmbUiSettings.MainWebPageInsideOpen);
    return;
  }
  (void)nFlags;
  Default();
}

void CMainStatusBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nLogoWidth > 0 && g_BrokerPages.StatusRollLeftURL[0])
    SetCursor(LoadCursor(nullptr, point.x < m_nLogoWidth ? IDC_HAND : IDC_ARROW));
  (void)nFlags;
  Default();
}

void CMainStatusBar::OnDestroy() {
  // The rows and the status window are released while the bar's window still exists, before the
  // base class handles the message.
  ReleaseChildren();
  CStatusBar::OnDestroy();
}

void CMainStatusBar::ReleaseChildren() {
  for (IMarquee** row : {&m_pRoll, &m_pRollSlow, &m_pRollFade}) {
    if (*row) DelMarquee(*row);
    *row = nullptr;
  }
  if (m_pStatusWnd) {
    // The window goes before its object; if it is already gone, only the object is deleted.
    // Clearing the pointers makes a second call harmless.
    if (m_pStatusWnd->GetSafeHwnd()) m_pStatusWnd->DestroyWindow();
    delete m_pStatusWnd;
    m_pStatusWnd = nullptr;
  }
}

// The children cover the bar; only the dark style fills what they leave (the bar's own pane
// text is not drawn).
void CMainStatusBar::OnPaint() {
  // The paint object is needed even when nothing is drawn: it validates the client area, and
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_bDarkStyle) return;
  CRect client;
  GetClientRect(&client);
  // The same grey as the dark rows' background, so the gaps between the children do not stand out.
  dc.FillSolidRect(&client, 0x2D2D2D);
}

void CMainStatusBar::RefreshStatusWnd() {
  // FALSE leaves the background unerased, which avoids flicker; the painting itself follows with
  // the next WM_PAINT.
  if (m_pStatusWnd && m_pStatusWnd->GetSafeHwnd()) m_pStatusWnd->Invalidate(FALSE);
}
