// CHkWarrantPanel: the underlying of the warrant analysis, its history and its figure strip.
#include "grid/hk/hkpanel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "frame/keyguydlg.h"
#include "grid/hk/hkfilterbar.h"
#include "grid/hk/hkqzfxunit.h"
#include "grid/hk/hkwarrantrules.h"
#include "app/settings/usersettings.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "toolkit/ctlcommon.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"

namespace {

constexpr int kHkIndexMarket = 27;
COLORREF Slot(int n) { return GetSchemeColor(n); }

}  // namespace

int ResolveHistoryEntry(const UnderlyingHistoryEntry& e) {
  if (!g_pHqDataMgr || !e.code[0]) return -1;
  if (e.market == 0 || e.market == 1) {
    char digits[7] = {};
    std::memcpy(digits, e.code, 6);
    return g_pHqDataMgr->GetIndexByNumCode(std::atol(digits), static_cast<short>(e.market));
  }
  if (e.market <= kHkqzMaxMarket && g_bHostOnline[kExtHost]) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(e.market, e.code);
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  return g_pHqDataMgr->GetIndexByCode(e.code, TRUE);
}

int HangSengIndex() {
  if (!g_pHqDataMgr) return -1;
  if (g_bHostOnline[kExtHost]) {
    const StockInfo* s = g_pHqDataMgr->FindExtStock(kHkIndexMarket, "HSI");
    return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
  }
  return g_pHqDataMgr->GetIndexByCode("HSI", TRUE);
}

int HangSengChinaIndex() {
  return g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode("HZ5014", kHkIndexMarket) : -1;
}

std::string CHkWarrantPanel::HistoryPath() { return std::string(g_UserDir) + kHkqzHistoryFile; }

BEGIN_MESSAGE_MAP(CHkWarrantPanel, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(kMsgDropBoxButton, OnBoxButton)
  ON_MESSAGE(kMsgDropBoxChosen, OnBoxChosen)
  ON_MESSAGE(kMsgDropBoxChanged, OnBoxChanged)
  ON_MESSAGE(kMsgDropBoxFocus, OnBoxFocus)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHkWarrantPanel::CHkWarrantPanel(CWnd* parent, HKQZFX_UNIT* grid) : CDialog(IDD, parent), m_pGrid(grid) {}

CHkWarrantPanel::~CHkWarrantPanel() = default;

BOOL CHkWarrantPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pBox = std::make_unique<CDropDownBox>(kBoxId, kDropEdit);
  m_pBox->Create(WS_CHILD | WS_VISIBLE, CRect(-1, -1, 190, 24), this, kBoxId);
  ApplyLook();
  LoadHkqzHistory(HistoryPath().c_str(), &m_History);
  FillBox();
  SetUnderlying(m_History.empty() ? HangSengIndex() : ResolveHistoryEntry(m_History.front()));
  return TRUE;
}

void CHkWarrantPanel::FillBox() {
  if (!m_pBox) return;
  m_pBox->ResetList();
  const int n = std::min(static_cast<int>(m_History.size()), kHkqzHistoryMax);
  char code[32], name[64], line[128];
  for (int i = 0; i < n; ++i) {
    const int index = ResolveHistoryEntry(m_History[static_cast<size_t>(i)]);
    code[0] = name[0] = 0;
    if (index >= 0) {
      GetStockCodeTextByIndex(code, sizeof code, index);
      GetStockNameByIndex(name, sizeof name, index);
    }
    std::snprintf(line, sizeof line, "%-6s - %s", code, name);
    m_pBox->AddItem(line);   // the store's texts are held as shown
  }
  std::snprintf(line, sizeof line, "%-6s - %s", "HSI", "恒生指数");
  m_pBox->AddItem(ToTradStr(line));
  std::snprintf(line, sizeof line, "%-6s - %s", "HZ5014", "恒生国企指数");
  m_pBox->AddItem(ToTradStr(line));
}

void CHkWarrantPanel::SetUnderlying(int index) {
  m_nUnderlying = index;
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
  if (m_pGrid) m_pGrid->SetUnderlying(index);
}

void CHkWarrantPanel::SetCounts(int kind, const int counts[2]) {
  m_nKind = kind;
  m_nFirst = counts[0];
  m_nSecond = counts[1];
  RepaintStrip();
}

void CHkWarrantPanel::RepaintStrip() {
  if (GetSafeHwnd()) InvalidateRect(&m_rcStrip, FALSE);
}

void CHkWarrantPanel::ApplyLook() {
  CreateHkStripFont(&m_Font);
  if (m_pBox && m_pBox->GetSafeHwnd()) {
    const COLORREF text = Slot(kSlotChartText);
    m_pBox->SetFont(&m_Font, FALSE);
    m_pBox->SetColors(Slot(kSlotAxis), Slot(kSlotBack), text, text, text);
    m_pBox->SetListColors(g_DrawToolkit.GetGrayLineColor(), Slot(kSlotBack), text, 0x808080, 18, 30);
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CHkWarrantPanel::PutFront(int index) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return;
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  SetBoxText(name);
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  HkqzHistoryPutFront(&m_History, MakeHistoryEntry(s->nMarket, code));
  FillBox();
  SetUnderlying(index);
}

void CHkWarrantPanel::SetBoxText(const char* text) {
  if (!m_pBox) return;
  m_bSettingText = TRUE;
  m_pBox->SetEditText(text);
  m_bSettingText = FALSE;
}

void CHkWarrantPanel::SelectFromGrid(int index) { PutFront(index); }

void CHkWarrantPanel::ChooseItem(int i) {
  if (i < 0) return;
  const int n = std::min(static_cast<int>(m_History.size()), kHkqzHistoryMax);
  if (i < n) {
    const int index = ResolveHistoryEntry(m_History[static_cast<size_t>(i)]);
    HkqzHistoryMoveFront(&m_History, i);
    FillBox();
    SetUnderlying(index);
  } else if (i == n) {
    SetUnderlying(HangSengIndex());
  } else if (i == n + 1) {
    SetUnderlying(HangSengChinaIndex());
  } else {
    SetUnderlying(-1);
  }
}

LRESULT CHkWarrantPanel::OnBoxButton(WPARAM wParam, LPARAM lParam) {
  if (wParam != kBoxId || lParam != kDropListButton || !m_pBox) return 0;
  CRect r;
  m_pBox->GetWindowRect(&r);
  m_pBox->ShowList(r.left, r.bottom, 190);
  return 1;
}

LRESULT CHkWarrantPanel::OnBoxChosen(WPARAM wParam, LPARAM lParam) {
  if (wParam != kBoxId || lParam < 0) return 0;
  ChooseItem(static_cast<int>(lParam));
  return 1;
}

LRESULT CHkWarrantPanel::OnBoxChanged(WPARAM wParam, LPARAM) {
  if (wParam != kBoxId || !m_pBox || m_bSettingText) return 0;
  // Only what the user types: the edit has the focus.
  CWnd* edit = m_pBox->GetEdit();
  if (!edit || !edit->GetSafeHwnd() || ::GetFocus() != edit->GetSafeHwnd()) return 0;
  const CString text = m_pBox->GetText();
  if (text.IsEmpty()) return 0;
  const char first = text[0];
  SetBoxText("");
  CRect r;
  m_pBox->GetWindowRect(&r);
  short market = -1;
  const char* code = OpenKeyGuyDlg(std::max(1, static_cast<int>(r.left)), r.bottom, 0, 0, 0, 1, first, &market);
  if (!code || !code[0] || market < 0) return 1;
  const int index = ResolveHistoryEntry(MakeHistoryEntry(market, code));
  if (index >= 0) PutFront(index);
  return 1;
}

LRESULT CHkWarrantPanel::OnBoxFocus(WPARAM wParam, LPARAM) {
  if (wParam == kBoxId && m_pBox) SetBoxText("");
  return 1;
}

void CHkWarrantPanel::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_rcClient.SetRect(0, 0, cx, cy);
  m_rcStrip.SetRect(200, 0, cx, cy);
  if (m_pBox && m_pBox->GetSafeHwnd()) m_pBox->MoveWindow(-1, -1, 191, 25);
}

BOOL CHkWarrantPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CHkWarrantPanel::PaintStrip(CDC* dc) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nUnderlying) : nullptr;
  if (!s) return;
  CurrQuote q{};
  if (!g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr)) g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  const int dec = GetPriceDecimals(s);
  const COLORREF text = Slot(kSlotChartText);
  int x = 210;
  // Texts of the store are held as shown; the panel's own literals are converted.
  auto text950 = [&](int gap, COLORREF color, const char* t) {
    x += gap;
    const CSize e = g_DrawToolkit.TextOutF(dc, x, 5, color, "%s", t);
    x += e.cx;
  };
  auto put = [&](int gap, COLORREF color, const char* t) { text950(gap, color, ToTradStr(t)); };
  char code[32] = {}, name[64] = {}, buf[64];
  GetStockCodeText(code, sizeof code, s);
  GetStockName(name, sizeof name, s);
  text950(0, Slot(kSlotGridName), code);
  text950(10, Slot(kSlotGridName), name);
  const float price = q.fNow > 0.0001f ? q.fNow : q.fPrevClose;
  if (price > 0.0001f) {
    std::snprintf(buf, sizeof buf, "%.*f", dec, price);
    put(10, GetPriceColor(price, q.fPrevClose, FALSE, dec), buf);
  } else {
    put(10, text, "--  ");
  }
  if (q.fPrevClose > 0.0001f) {
    const float pct = (price - q.fPrevClose) * 100.0f / q.fPrevClose;
    std::snprintf(buf, sizeof buf, "%.2f%%", pct);
    put(10, GetPriceColor(pct, 0, FALSE, 2), buf);
  } else {
    put(10, text, "--  ");
  }
  put(10, Slot(kSlotGridOther), FormatAmount6(q.fAmount));
  HkSideRatio ratio;
  if (!HkSideRatioOf(m_nFirst, m_nSecond, &ratio)) return;
  put(20, text, m_nKind == 1 ? "牛熊比例" : "购沽比例");
  put(10, Slot(kSlotUp), ratio.firstText);
  x += 8;
  const int bar = x;
  dc->FillSolidRect(bar, 6, ratio.firstPixels, 10, Slot(kSlotUp));
  dc->FillSolidRect(bar + ratio.firstPixels, 6, ratio.secondPixels, 10, Slot(kSlotDownCandle));
  x = bar + 102;
  put(0, Slot(kSlotDownCandle), ratio.secondText);
}

void CHkWarrantPanel::OnPaint() {
  PaintHkStrip(this, &m_Font, [this](CDC* mem) { PaintStrip(mem); });
}

void CHkWarrantPanel::OnDestroy() {
  SaveHkqzHistory(HistoryPath().c_str(), m_History);
  if (m_pBox && m_pBox->GetSafeHwnd()) m_pBox->DestroyWindow();
  CDialog::OnDestroy();
}
