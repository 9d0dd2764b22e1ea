// The grid tests' fixture (see grid_fixture.h).
#include "tests/grid/grid_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/settings/columnfiles.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "comm/commmsg.h"
#include "comm/requester.h"
#include "datastore/hqdatamgr.h"
#include "grid/columns/colcatalog.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawtoolkit.h"
#include "tests/common/pictures.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/windc.h"

// The Qt application must exist before the window is created, so it is ensured here rather than
// left to each test.
BOOL CGridOwnerWnd::Make(int w, int h) {
  EnsureQApp();
  return CreateEx(0, AfxRegisterWndClass(0), "grid", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                  nullptr);
}

CUpdateRequestMain::CUpdateRequestMain() {
  // The static runs once per process: an application is made only if none exists at the first
  // construction, and it is never deleted, so later objects find it through AfxGetApp.
  static CWinApp* made = AfxGetApp() ? nullptr : new CWinApp("QelWTest");
  (void)made;
  m_app = AfxGetApp();
  CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  // The previous main window is kept for the destructor to put back, so nested objects must end in
  // reverse order of creation.
  m_old = m_app->m_pMainWnd;
  m_app->m_pMainWnd = this;
}

CUpdateRequestMain::~CUpdateRequestMain() {
  m_app->m_pMainWnd = m_old;
  g_DataUpdateRequest = DataUpdateRequest{};
  DestroyWindow();
}

LRESULT CUpdateRequestMain::WindowProc(UINT m, WPARAM w, LPARAM l) {
  // The global request is copied as the command arrives, so later changes to it leave the recorded
  // entries alone. The command still goes on to the base class.
  if (m == WM_COMMAND && LOWORD(w) == 33659) asked.push_back(g_DataUpdateRequest);
  return CWnd::WindowProc(m, w, l);
}

LRESULT CGridOwnerWnd::WindowProc(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case kMsgAskRequester:
      NextRequesterId(&requester, 1);
      return 1;
    case UM_CONNECT_RESULT:
      // The field starts at -1, so a test can wait for a value of 0 or more to know that the
      // result has come.
      connectResult = static_cast<int>(w);
      return 1;
    case UM_ANSWER_ARRIVED:
      if (onAnswer) onAnswer(static_cast<int>(w));
      return 1;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // Constructed even without a hook, because it validates the update region; otherwise
      // WM_PAINT would keep coming.
      CPaintDC dc(this);
      if (onPaint) onPaint(&dc);
      return 0;
    }
    default: return CWnd::WindowProc(m, w, l);
  }
}

void UseGridTestSettings() {
  ReadUserIni();   // no user.ini in the test's folder: every default
  ResetColumnTablesToDefaults();
  InitGridColumnLists();
  // These fixed values must follow ReadUserIni, which would put the defaults back over them.
  UserSettings.LockHQSort = 0;
  UserSettings.LockLineNum = 2;
  UserSettings.NoVScroll = 1;
  UserSettings.ZFPeriod = 5;
  UserSettings.DrawBlue = 1;
  UserSettings.LongHighLine = 1;
  UserSettings.ShowSelStockInGrid = 0;
  UserSettings.ShowZAFInGrid = 0;
  UserSettings.NoXHCol = 0;
  UserSettings.VerticalSelLine = 0;
  UserSettings.NetCondition = 1;
}

void GridTest::SetUp() {
  DataStoreTest::SetUp();
  UseGridTestSettings();
}

void GridTest::TearDown() {
  // The grid goes first, while the window and the store still exist. A test may have destroyed the
  // window itself, hence the handle check.
  m_grid.reset();
  if (m_wnd && m_wnd->m_hWnd) m_wnd->DestroyWindow();
  m_wnd.reset();
  DataStoreTest::TearDown();
}

void GridTest::Load(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh) {
  // The store needs both tables: an empty Shanghai list gets one bond.
  LoadStore(sz, sh.empty() ? std::vector<StockInfo>{Stock("010001", "国债", 1)} : sh);
  m_grid = std::make_unique<CHqGrid>();
}

void GridTest::SetQuote(int market, const char* code, const CurrQuote& q) {
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market));
  // A failed assertion leaves only this helper; the calling test runs on.
  ASSERT_NE(nullptr, s) << code;
  g_pHqDataMgr->SetCurrQuote(static_cast<short>(market), s->nRow, &q, nullptr);
}

CurrQuote GridTest::Quote(float prev, float last, float open, float high, float low) {
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  q.fPrevClose = prev;
  q.fNow = last;
  q.fOpen = open;
  q.fHigh = high;
  q.fLow = low;
  // A last price of 0 keeps the volume at 0, so Quote(10, 0) is a security without trades, while
  // Quote(10, 11) has volume 100.
  if (last > 0) q.dwVolume = 100;
  return q;
}

int GridTest::IndexOf(int market, const char* code) const {
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market));
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

void GridTest::UseRows(const std::vector<int>& rows) {
  m_grid->m_nRowCount = static_cast<int>(rows.size());
  // Both arrays get the same order, so the list starts unsorted. Load must have run, since it
  // makes the grid.
  for (size_t i = 0; i < rows.size(); ++i) m_grid->m_OrigRows[i] = m_grid->m_Rows[i] = rows[i];
}

void GridTest::SortBy(int columnId, BOOL desc) {
  if (m_grid->FindColumn(columnId) < 0) {
    // A column the set lacks: the grid shows code, name, spacer and that column.
    static int32_t ids[4];
    // The array is static because the grid keeps the pointer after this call. For column 14 it
    // holds 0, 1, 41, 14.
    ids[0] = 0;
    ids[1] = 1;
    ids[2] = 41;
    ids[3] = columnId;
    m_grid->m_pColIds = ids;
    m_grid->m_pColCountSrc = nullptr;
    m_grid->m_nColCount = 4;
  }
  // The sort is set by position, not column id, and looked up again because the set may just have
  // been replaced. A missing column and position 0, which means unsorted, both fail the check.
  m_grid->m_nSortPos = m_grid->FindColumn(columnId);
  ASSERT_GT(m_grid->m_nSortPos, 0) << "column " << columnId << " in the set";
  m_grid->m_bSortDesc = desc;
  m_grid->LocalSort();
}

std::vector<int> GridTest::Rows() const {
  return std::vector<int>(m_grid->m_Rows, m_grid->m_Rows + m_grid->m_nRowCount);
}

void GridTest::MakeOwnerWindow(int w, int h) {
  auto wnd = std::make_unique<CGridOwnerWnd>();
  wnd->onAnswer = [this](int conn) {
    // m_onAnswer is read at each call, so a test can set, change or clear it after the window is
    // made.
    if (m_onAnswer) m_onAnswer(conn);
  };
  ASSERT_TRUE(wnd->Make(w, h));
  m_owned = wnd.get();
  m_wnd = std::move(wnd);
}

void InitGridDrawing(int schemeSet) {
  EnsureQApp();
  UseTestDrawingSettings(schemeSet);
}

QImage GridTest::PaintPicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  // Pixels the grid leaves unpainted stay magenta in the result.
  img.fill(Qt::magenta);
  CDC dc;
  dc.QelAttachImage(&img, QRect());
  m_grid->SetRect(CRect(0, 0, w, h));
  m_grid->PaintGrid(&dc, TRUE);
  dc.QelDetachImage();
  return img;
}

bool PumpUntil(const std::function<bool()>& pred, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tested before the deadline, so one that already holds succeeds even with ms
  // 0. The short sleep gives other threads time to post their messages.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QelTest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
