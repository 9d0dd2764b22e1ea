// The user's own orders, deals and pre-set orders on the intraday chart: fetched from the trading
// hand-over, placed on the 6-pixel grid, drawn, hit-tested and served by the order-mark commands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "intraday/zstunit.h"
#include "platform/gdi/dc.h"
#include "platform/win/winuser.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/resimagelists.h"
#include "trade/chartorders.h"
#include "trade/handover.h"
#include "trade/tradecheck.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

ZstCopiedOrder g_ZstCopiedOrder;
BOOL g_bZstReorderQuestion = TRUE;

const char* const kZstReorderText = "撤单成功,是否换价位在原单的帐号上重新委托?";

const char* const kZstOrderCopiedText = "复制成功,请点击右键,选择[粘贴委托单]\r\n注:只能复制成当前帐号的委托单";
const char* const kZstNoCopiedOrderText = "请先选中一个委托单,点右键选择[复制委托单],再进行粘贴";

namespace {

COLORREF Scheme(int slot) { return g_DrawToolkit.GetSchemeColor(slot); }

// A field of a packed record, by value (no reference to a misaligned field).
template <typename T>
T Field(T packed) {
  return packed;
}

// The 12 x 12 cell of a mark at (x, y) on the 6-pixel grid, kept inside the price area.
RECT GridCell(const ZstLayout& L, int x, int y) {
  const int left = (std::min(L.plotRight - 13, x) + 3) / 6 * 6;
  const int top = (std::min(L.priceBottom - 12, y) + 3) / 6 * 6;
  return RECT{left, top, left + 12, top + 12};
}

bool SameCorner(const RECT& a, const RECT& b) { return a.left == b.left && a.top == b.top; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Moves a cell off the corners of the cells before it: up when its price is above the other
// mark's, else down; empty when it would leave the price area or comes back to a corner it
// already tried (the marks around it leave no place in price order).
template <typename Mark>
void AvoidEarlier(const ZstLayout& L, std::vector<Mark>& marks, size_t i,
                  double (*price)(const Mark&)) {
  RECT& c = marks[i].cell;
  std::vector<int> tried;
  for (;;) {
    size_t j = 0;
    while (j < i && (Empty(marks[j].cell) || !SameCorner(marks[j].cell, c))) ++j;
    if (j == i) return;
    if (std::find(tried.begin(), tried.end(), c.top) != tried.end()) break;
    tried.push_back(c.top);
    const bool up = price(marks[i]) > price(marks[j]);
    if (up ? c.top <= L.plotTop : c.bottom >= L.priceBottom) break;
    c.top += up ? -6 : 6;
    c.bottom = c.top + 12;
  }
  c = RECT{};
}

double OrderPrice(const CZstChart::OrderMark& m) { return m.price; }
double TradePrice(const CZstChart::TradeMark& m) { return m.price; }
double PendingPrice(const CZstChart::PendingMark& m) { return m.price; }

}  // namespace

void DrawZstOrderPicture(CDC* dc, int x, int y, int picture) {
  DrawToolkitImage(dc, 11, picture, x, y);
}

// ---- Fetching -------------------------------------------------------------------------------

void CZstChart::FetchOrderMarks() {
  m_Orders.clear();
  m_Trades.clear();
  m_Pending.clear();
  m_nHeldQuantity = 0;
  m_szTradeAccount[0] = 0;
  m_nSelectedOrder = m_nSelectedTrade = m_nSelectedPending = -1;
  if (!m_pStock || m_bHistoryDialog || m_lShownDay > 0 || m_nStyle >= 50 || !g_bChartTradeMarks)
    return;
  std::vector<JelkPresetOrder> presets(kMaxPendingOrders);
  int n = 0;
  if (QueryPendingOrders(m_pStock, &n, presets.data())) {
    for (int i = 0; i < n; ++i) {
      const JelkPresetOrder& r = presets[static_cast<size_t>(i)];
      PendingMark m;
      m.side = r.side == '0' ? 0 : 1;
      m.price = Field(r.price);
      m.quantity = Field(r.quantity);
      m_Pending.push_back(m);
    }
  }
  std::vector<JelkOrderRecord> orders(kMaxTodayOrders);
  if (QueryTodayOrders(0, m_pStock, &n, orders.data())) {
    for (int i = 0; i < n; ++i) {
      const JelkOrderRecord& r = orders[static_cast<size_t>(i)];
      OrderMark m;
      m.record = r;
      m.side = Field(r.side);
      m.seconds = Field(r.time);
      m.price = Field(r.price);
      m.filledPrice = Field(r.filledPrice);
      m.filled = Field(r.filled);
      m.ordered = Field(r.ordered);
      const int16_t status = Field(r.status);
      // A cancelled or refused order is done with what it filled; with nothing filled it has no
      // mark (it would count as open and offer its cancel).
      if (status == 3 || status == 4) {
        if (m.filled <= 0) m.side = -1;
        else m.ordered = m.filled;
      }
      if (m.side != 0 && m.side != 1) m.side = -1;
      m_Orders.push_back(m);
    }
  }
  std::vector<PositionListEntry> positions(kMaxPositionList);
  if (QueryPositionList(1, &n, positions.data())) {
    for (int i = 0; i < n; ++i) {
      const PositionListEntry& p = positions[static_cast<size_t>(i)];
      if (Field(p.market) != m_pStock->nMarket ||
          std::strncmp(p.code, m_pStock->Code, sizeof p.code) != 0)
        continue;
      m_nHeldQuantity = Field(p.quantity);
      break;
    }
  }
  if (g_bChartTradeAccountText && GetTradeAccountId(m_szTradeAccount, sizeof m_szTradeAccount) > 0)
    MaskAccountText(m_szTradeAccount);
  FetchTradeMarks();
}

void CZstChart::FetchTradeMarks() {
  m_Trades.clear();
  if (!m_pStock || m_nStyle >= 50 || !g_bChartTradeMarks) return;
  int first = GetDayDate(-1), last = first;
  if (m_bMultiDay) {
    first = last = 0;
    for (int slot = 0; slot < m_nPastDays && slot < kZstDaySlots; ++slot) {
      const LONG d = m_lDayDate[slot];
      if (d <= 0) continue;
      first = first == 0 ? d : std::min<int>(first, d);
      last = std::max<int>(last, d);
    }
    if (first == 0) return;
  }
  std::vector<JelkDealRecord> deals(kMaxTodayDeals);
  int n = 0;
  if (!QueryTodayDeals(1, m_pStock, first, last, &n, deals.data())) return;
  for (int i = 0; i < n; ++i) {
    const JelkDealRecord& d = deals[static_cast<size_t>(i)];
    int32_t stamp[6];
    std::memcpy(stamp, &d.stamp, sizeof stamp);
    TradeMark t;
    t.date = stamp[0] * 10000 + stamp[1] * 100 + stamp[2];
    t.seconds = stamp[3] * 3600 + stamp[4] * 60 + stamp[5];
    t.price = Field(d.price);
    t.quantity = Field(d.quantity);
    t.side = Field(d.side);
    std::memcpy(t.orderNo, d.orderNo, sizeof d.orderNo);
    if (t.side != 0 && t.side != 1) t.side = -1;
    m_Trades.push_back(t);
  }
}

// ---- Placing --------------------------------------------------------------------------------

void ZST_UNIT::PlaceOrderMarks() {
  const ZstLayout& L = m_Layout;
  for (size_t i = 0; i < m_Orders.size(); ++i) {
    OrderMark& m = m_Orders[i];
    m.cell = RECT{};
    if (m.side < 0) continue;
    const int state = GetOrderState(static_cast<int>(i));
    if (state == 3 && g_bHideFilledOrderMarks) continue;
    const int x = std::max(L.plotLeft, MinuteToPlotX(m.seconds / 60, -1));
    const double price = state == 3 ? m.filledPrice : m.price;
    const int y = std::max(L.plotTop, PriceToPlotY(price));
    m.cell = GridCell(L, x, y);
    AvoidEarlier<OrderMark>(L, m_Orders, i, &OrderPrice);
  }
  // Trades of the chart's day, or of the past days of a multi-day chart in their slots. (A trade
  // is matched with the day the chart shows: today's date on today's chart.)
  const LONG day = GetDayDate(-1);
  for (size_t i = 0; i < m_Trades.size(); ++i) {
    TradeMark& t = m_Trades[i];
    t.cell = RECT{};
    if (t.side < 0) continue;
    int slot = -1;
    if (m_bMultiDay) {
      for (int s = 0; s < m_nPastDays && s < kZstDaySlots; ++s)
        if (m_lDayDate[s] == t.date) slot = s;
      if (slot < 0) continue;
    } else if (t.date != day && m_lShownDay >= 0) {
      continue;
    }
    const int x = std::max(L.plotLeft, MinuteToPlotX(t.seconds / 60, slot));
    const int y = std::max(L.plotTop, PriceToPlotY(t.price));
    t.cell = GridCell(L, x, y);
    AvoidEarlier<TradeMark>(L, m_Trades, i, &TradePrice);
  }
}

void ZST_UNIT::PlacePendingMarks() {
  const ZstLayout& L = m_Layout;
  for (size_t i = 0; i < m_Pending.size(); ++i) {
    PendingMark& m = m_Pending[i];
    const int y = std::max(L.plotTop, PriceToPlotY(m.price));
    const int top = (std::min(L.priceBottom - 12, y) + 3) / 6 * 6;
    m.cell = RECT{1, top, 13, top + 12};
    AvoidEarlier<PendingMark>(L, m_Pending, i, &PendingPrice);
  }
}

bool ZST_UNIT::OrderMarksLive() const { return !IsServerOnline() || m_bMinuteLineArrived; }

// ---- Drawing --------------------------------------------------------------------------------

void ZST_UNIT::DrawOrderMarks(CDC* dc) {
  if (!UserSettings.ShowBSToken || (m_Orders.empty() && m_Trades.empty())) return;
  if (!OrderMarksLive()) return;
  PlaceOrderMarks();
  const ZstLayout& L = m_Layout;
  int lastX = L.plotLeft;
  if (m_nMinuteCount > 0)
    lastX = std::max(L.plotLeft, MinuteToPlotX(m_Minutes[m_nMinuteCount - 1].nMinute, -1));
  for (size_t i = 0; i < m_Orders.size(); ++i) {
    const OrderMark& m = m_Orders[i];
    if (m.side < 0 || Empty(m.cell)) continue;
    const int state = GetOrderState(static_cast<int>(i));
    if (state == 0) continue;
    const int picture = state == 1 ? m.side : state == 2 ? 6 + m.side : 2 + m.side;
    DrawZstOrderPicture(dc, m.cell.left, m.cell.top, picture);
    if (static_cast<int>(i) == m_nSelectedOrder) {
      const CRect outline(m.cell.left - 1, m.cell.top - 1, m.cell.right, m.cell.bottom);
      g_DrawToolkit.DrawRectEx(dc, &outline, Scheme(18), PS_SOLID, 1);
    }
    if (state == 1 && m.cell.right < lastX) {
      const int y = std::clamp(PriceToPlotY(m.price), L.plotTop + 8, L.priceBottom - 8);
      g_DrawToolkit.DrawDotLine(dc, m.cell.right, y, lastX, y, Scheme(m.side == 0 ? 3 : 6), 2);
    }
  }
  if (InCompositeView()) return;
  for (const TradeMark& t : m_Trades)
    if (t.side >= 0 && !Empty(t.cell)) DrawZstOrderPicture(dc, t.cell.left, t.cell.top, 2 + t.side);
}

void ZST_UNIT::DrawPendingMarks(CDC* dc, int xo, int yo) {
  if (!UserSettings.ShowBSToken || m_Pending.empty() || !OrderMarksLive()) return;
  PlacePendingMarks();
  for (size_t i = 0; i < m_Pending.size(); ++i) {
    const PendingMark& m = m_Pending[i];
    if (Empty(m.cell)) continue;
    DrawZstOrderPicture(dc, xo + m.cell.left, yo + m.cell.top, 4 + m.side);
    if (static_cast<int>(i) == m_nSelectedPending) {
      const CRect outline(xo + m.cell.left - 1, yo + m.cell.top - 1, xo + m.cell.right, yo + m.cell.bottom);
      g_DrawToolkit.DrawRectEx(dc, &outline, Scheme(18), PS_SOLID, 1);
    }
  }
}

int ZST_UNIT::PendingMarkAt(CPoint p) const {
  if (!UserSettings.ShowBSToken || !OrderMarksLive()) return -1;
  for (size_t i = 0; i < m_Pending.size(); ++i)
    if (CRect(m_Pending[i].cell).PtInRect(p)) return static_cast<int>(i);
  return -1;
}

int ZST_UNIT::OrderMarkAt(CPoint p) const {
  if (!UserSettings.ShowBSToken || !OrderMarksLive()) return -1;
  for (size_t i = 0; i < m_Orders.size(); ++i)
    if (m_Orders[i].side >= 0 && CRect(m_Orders[i].cell).PtInRect(p)) return static_cast<int>(i);
  return -1;
}

// ---- Commands -------------------------------------------------------------------------------

LRESULT ZST_UNIT::OrderMarkCommand(UINT command) {
  CWnd* view = GetView();
  const HWND owner = view ? view->GetSafeHwnd() : nullptr;
  const bool selected = m_nSelectedOrder >= 0 && m_nSelectedOrder < static_cast<int>(m_Orders.size());
  switch (command) {
    case kZstCmdSendPending: {
      // The selected pre-set order to the trading side as an order to send (1).
      if (m_nSelectedPending < 0 || m_nSelectedPending >= static_cast<int>(m_Pending.size()) || !m_pStock ||
          !g_TradeCallbacks.order)
        break;
      const PendingMark& m = m_Pending[static_cast<size_t>(m_nSelectedPending)];
      char volume[16];
      std::snprintf(volume, sizeof volume, "%d", m.quantity);
      CString price = DoubleToStr(m.price, m_nDecimals);
      price.Trim();
      g_TradeCallbacks.order(m.side, -1, m_pStock->nMarket, m_pStock, m_pStock->Code, price.GetString(), volume, 1);
      break;
    }
    case kZstCmdSetPending:
      if (!m_pStock || !CheckTradeLogin(owner, FALSE)) break;
      ShowFrameTreeBarPage(2);   // the trading page
      if (g_TradeCallbacks.order)
        g_TradeCallbacks.order(0, -1, m_pStock->nMarket, m_pStock, m_pStock->Code, "", "", 5);
      break;
    case kZstCmdCopyOrder:
      if (!selected) return 1;
      g_ZstCopiedOrder.held = TRUE;
      g_ZstCopiedOrder.side = m_Orders[static_cast<size_t>(m_nSelectedOrder)].side;
      g_ZstCopiedOrder.price = m_Orders[static_cast<size_t>(m_nSelectedOrder)].price;
      g_ZstCopiedOrder.quantity = m_Orders[static_cast<size_t>(m_nSelectedOrder)].ordered;
      ShowMessage(kZstOrderCopiedText, MB_OK | MB_ICONINFORMATION);
      break;
    case kZstCmdPasteOrder: {
      if (!g_ZstCopiedOrder.held) {
        ShowMessage(kZstNoCopiedOrderText, MB_OK | MB_ICONWARNING);
        break;
      }
      if (!m_pStock || !g_TradeCallbacks.order) break;
      char volume[16];
      std::snprintf(volume, sizeof volume, "%d", g_ZstCopiedOrder.quantity);
      const CString price = DoubleToStr(g_ZstCopiedOrder.price, m_nDecimals);
      g_TradeCallbacks.order(g_ZstCopiedOrder.side, -1, m_pStock->nMarket, m_pStock, m_pStock->Code,
                             price.GetString(), volume, 2);
      break;
    }
    case kZstCmdCancelOrder:
      if (selected && g_TradeCallbacks.cancelDialog)
        g_TradeCallbacks.cancelDialog(owner, &m_Orders[static_cast<size_t>(m_nSelectedOrder)].record, 1);
      return 1;
      return 1;
    default:
      return 0;
  }
  PaintCycle();
  return 1;
}

// ---- Tips -----------------------------------------------------------------------------------

std::string ZST_UNIT::OrderMarkTip(CPoint p) const {
  if (!UserSettings.ShowBSToken || !OrderMarksLive() || !m_pStock) return {};
  auto clock = [](int seconds) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60);
    return std::string(t);
  };
  char text[512];
  if (const int pending = PendingMarkAt(p); pending >= 0) {
    const PendingMark& m = m_Pending[static_cast<size_t>(pending)];
    CString price = DoubleToStr(m.price, m_nDecimals);
    price.Trim();
    std::snprintf(text, sizeof text,
                  m.side == 0 ? "预埋单[买入]\r\n委托价格: %s\r\n买入数量: %ld" : "预埋单[卖出]\r\n委托价格: %s\r\n卖出数量: %ld",
                  price.GetString(), static_cast<long>(m.quantity));
    return std::string(text) + "\r\n\r\n双击可发送预埋单";
  }
  const int order = OrderMarkAt(p);
  if (order >= 0) {
    const OrderMark& m = m_Orders[static_cast<size_t>(order)];
    char number[21] = {};
    std::memcpy(number, m.record.orderNo, sizeof m.record.orderNo);
    const bool buy = m.side == 0;
    const int state = GetOrderState(order);
    const long ordered = m.ordered, filled = m.filled, open = m.ordered - m.filled;
    const CString price = DoubleToStr(state == 1 ? m.price : m.filledPrice, m_nDecimals);
    const std::string at = clock(m.seconds);
    if (state == 1) {
      std::snprintf(text, sizeof text,
                    buy ? "委托[买入]\r\n成交状态: 未成交 \r\n资金帐号: %s\r\n委托编号: %s\r\n委托时间: %s\r\n委托价格: %s\r\n委托数量: %ld\r\n成交数量: %ld\r\n可撤数量: %ld"
                        : "委托[卖出]\r\n成交状态: 未成交\r\n资金帐号: %s\r\n委托编号: %s\r\n委托时间: %s\r\n委托价格: %s\r\n委托数量: %ld\r\n成交数量: %ld\r\n可撤数量: %ld",
                    m_szTradeAccount, number, at.c_str(), price.GetString(), ordered, filled, open);
    } else if (state == 2) {
      std::snprintf(text, sizeof text,
                    buy ? "委托[买入]\r\n成交状态: 部分成交 \r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n委托数量: %ld\r\n成交数量: %ld\r\n可撤数量: %ld"
                        : "委托[卖出]\r\n成交状态: 部分成交\r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n委托数量: %ld\r\n成交数量: %ld\r\n可撤数量: %ld",
                    m_szTradeAccount, number, at.c_str(), price.GetString(), ordered, filled, open);
    } else if (state == 3) {
      std::snprintf(text, sizeof text,
                    buy ? "委托[买入]\r\n成交状态: 全部成交 \r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n委托数量: %ld\r\n成交数量: %ld"
                        : "委托[卖出]\r\n成交状态: 全部成交\r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n委托数量: %ld\r\n成交数量: %ld",
                    m_szTradeAccount, number, at.c_str(), price.GetString(), ordered, filled);
    } else {
      return "信息未知";
    }
    std::string tip = text;
    if (state == 1 || state == 2) tip += "\r\n\r\n双击可提交撤单";
    return tip;
  }
  if (InCompositeView()) return {};
  for (const TradeMark& t : m_Trades) {
    if (t.side < 0 || !CRect(t.cell).PtInRect(p)) continue;
    const CString price = DoubleToStr(t.price, m_nDecimals);
    std::snprintf(text, sizeof text,
                  t.side == 0 ? "%s[买入]\r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n成交数量: %ld"
                              : "%s[卖出]\r\n资金帐号: %s\r\n委托编号: %s\r\n成交时间: %s\r\n成交价格: %s\r\n成交数量: %ld",
                  m_pStock->Name, m_szTradeAccount, t.orderNo, clock(t.seconds).c_str(), price.GetString(),
                  static_cast<long>(t.quantity));
    return text;
  }
  return {};
}

// ---- Keyboard price entry ---------------------------------------------------------------------

void ZST_UNIT::OfferReorder(const OrderMark& order) {
  if (!g_TradeCallbacks.offersReorder || !g_bZstReorderQuestion || !m_pStock) return;
  if (AskMessage(kZstReorderText, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    g_bZstReorderQuestion = FALSE;
    return;
  }
  KeyboardOrderRecord& r = m_KeyOrder;
  std::memset(&r, 0, sizeof r);
  r.nSide = static_cast<int16_t>(order.side);
  r.nMarket = m_pStock->nMarket;
  std::snprintf(r.szCode, sizeof r.szCode, "%.*s", static_cast<int>(sizeof order.record.code),
                order.record.code);
  std::snprintf(r.szOrderNo, sizeof r.szOrderNo, "%.*s", static_cast<int>(sizeof order.record.orderNo),
                order.record.orderNo);
  GetTradeAccountId(r.szAccount, sizeof r.szAccount);
  r.fPrice = order.price;
  r.nQuantity = std::max(0, order.ordered - order.filled);
  m_fEnteredPrice = order.price;
  g_bKeyPriceEntry = TRUE;
  PaintCycle();
}

void ZST_UNIT::LeaveKeyPriceEntry() {
  std::memset(&m_KeyOrder, 0, sizeof m_KeyOrder);
  m_KeyOrder.nSide = -1;
  g_bKeyPriceEntry = FALSE;
}

BOOL ZST_UNIT::PlaceEntryPriceOrder(int* kind) {
  int taken = -1;
  BOOL ok = FALSE;
  if (m_pStock && g_TradeCallbacks.priceOrder) {
    const CString price = DoubleToStr(m_fEnteredPrice, m_nDecimals);
    const KeyboardOrderRecord record = m_KeyOrder;
    ok = g_TradeCallbacks.priceOrder(m_pStock->nMarket, m_pStock, m_pStock->Code, price.GetString(),
                                     &taken, &record) != 0;
  }
  LeaveKeyPriceEntry();
  if (kind) *kind = ok ? taken : -1;
  return ok;
}

void ZST_UNIT::DrawEntryPriceLine(CDC* dc, int* y) {
  if (y) *y = -1;
  if (!g_bKeyPriceEntry || m_fEnteredPrice <= 0.0001f) return;
  const ZstLayout& L = m_Layout;
  const int at = std::clamp(PriceToPlotY(m_fEnteredPrice), L.plotTop, L.priceBottom);
  const int old = dc->SetROP2(R2_XORPEN);
  g_DrawToolkit.DrawDotLine(dc, L.plotLeft, at, L.plotRight, at, Scheme(0) ^ Scheme(7), 2);
  dc->SetROP2(old);
  if (y) *y = at;
}

void ZST_UNIT::DrawEntryPriceLabel(CDC* dc, double price) {
  if (price <= 0.0001) return;
  const ZstLayout& L = m_Layout;
  const int y = std::clamp(PriceToPlotY(price), L.plotTop, L.priceBottom);
  CString text = DoubleToStr(price, m_nDecimals);
  text.Trim();
  CFont* old = g_DrawToolkit.SelectFont(dc, 1);
  CRect box(0, y - 17, 55, y - 1);
  dc->DrawText(text, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  g_DrawToolkit.RestoreFont(dc, old);
}
