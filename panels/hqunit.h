// HQ_UNIT, the quote panel unit (unit type 2, and 16 LOWHQ_UNIT in its compact form): its own copy
// of the security's snapshot, requests, answers and pushed changes, the market totals of an
// index, the hit rectangles its painters fill, hover tips, clicks and the two-leg order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "datastore/basedata/basedatarecs.h"
#include "datastore/classify/names.h"
#include "panels/hq10book.h"
#include "panels/markettotals.h"
#include "panels/panelpic.h"
#include "panels/panelvalues.h"
#include "platform/gdi/geometry.h"
#include "records/stockrecs.h"
#include "units/unitbase.h"

class CMenu;
class CNewMenu;
class CTipCtrl;
class CWnd;

constexpr int kHqRelatedMax = 100;
constexpr int kSpreadOrderSize = 670;
constexpr int kSpreadLegOffset[2] = {54, 158};
// The answer length the order declares to the futures plug-in, and its buffer's size.
constexpr int kSpreadAnswerSize = 240;

// The two-leg order of a market-61 combination (670 bytes, zero-filled): the combination code at
// 0, the leg count 2 at 50, two leg records of 104 bytes at 54 and 158. open: the opening order,
// else the closing one (sides reversed). Legs are priced from the combination's book: a buy leg
// at the sell price, a sell leg at the buy price, level 2 for leg 1 and level 3 for leg 2.
std::array<unsigned char, kSpreadOrderSize> BuildSpreadOrder(const VarietyEntry& entry,
                                                             const CurrQuote& quote, bool open);
// The confirmation text of a two-leg order, decimals of the security's prices.
std::string SpreadOrderConfirmText(const std::array<unsigned char, kSpreadOrderSize>& order,
                                   int decimals);

// Today's counts of the new-share calendar as the configuration counted them when it read
// hq_cache\xgsg.cfg: subscriptions, lottery results, listings (0 without the configuration).
void NewShareCounts(int counts[3]);
// The new-share notice tip: "今日沪深市场有" (extended: "今日港股市场有") with each positive count.
std::string NewShareNoticeText(bool ext);
// The market front bars' tip: the ten-level text when the host totals the whole book; the
// cross-market index's line appended.
std::string FrontBarTipText(bool wholeBook, bool crossMarket);

// The disclaimer band of the panel: y 339 to 399 across the unit (180 to 240 compact).
CRect DisclaimerBand(const CRect& unit, bool compact);

// The book row or price cell under a point: a sell row (tested first), a buy row, the price.
struct HqBookHit {
  int sellRow = -1, buyRow = -1;
  bool price = false;
  bool Any() const { return sellRow >= 0 || buyRow >= 0 || price; }
};

class HQ_UNIT : public CUnitBase {
 public:
  HQ_UNIT(const UnitCreateInfo* info, BOOL compact);
  ~HQ_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void RequestData(BOOL fromAnswer, BOOL send);
  // Fills the value block of the home-market painter (the index block for an index).
  void CalcPanelValues();
  int LayoutOrderPanel(int y, BOOL noPanel);
  void DestroyOrderPanels();
  // The futures plug-in's order panel: made on first use and handed the security, then placed;
  // placed after a repaint below the board (zero size when no rows are left for it).
  void UpdateOrderPanel();
  void PlaceOrderPanel();
  // Shown or not (the order panel calls it with 1 when the user works in it); nothing when
  // unchanged or the security has no order panel.
  void SetOrderPanelShown(int shown);
  // The view's colour scheme changed: the order panel takes the colours again.
  void RefreshOrderPanelSkin();

  // The tip of the point (unit coordinates) as the hover test finds it, empty when none; hit gets
  // the rectangle that holds the point.
  std::string TipAt(CPoint pt, CRect* hit = nullptr) const;

  // ---- The trading hand-over (unit coordinates).
  HqBookHit BookRowAt(CPoint pt) const;
  // The click's quick-trade menu of a book row or the price; false when the click is not one.
  bool QuickTradeMenuAt(CPoint pt);
  void OnDoubleClick(CPoint pt);
  // The entries put at the top of the context menu for the point.
  void PrepareContextMenu(CNewMenu* menu, CPoint pt) const;
  void OnContextMenu(CPoint pt);
  // The related security after the current one that the store holds, null when none.
  const StockInfo* NextRelatedSecurity() const;
  void ShowNextRelated();
  // Quick trade by double click instead of the click's menu: the trading host's quick-order
  // setting.
  bool TradesByDoubleClick() const;
  // The layout's ShowPkxd key (0 or 1): kept with the panel and read back by its layout.
  void SetShowPkxd(int on) { showPkxd = on ? 1 : 0; }
  int GetShowPkxd() const { return showPkxd; }

  // ---- Members (the painters fill the rectangles).
  int freshData = 0;
  int showPkxd = 0;
  int fixedTimeMode = 0;
  short fixedMinute = 0;
  int noData = 1;
  CurrQuote quote = {};
  BookLevels6to10 bookExt = {};
  ExtQuoteInfo extQuote = {};
  MarketTotals marketTotals = {};
  CRect frontBarRect, spreadOpenRect, spreadCloseRect, flashOrderRect;
  int frontBarShown = 0;
  int ratingAvailable = 0;
  RelationRecord related[kHqRelatedMax] = {};
  int relatedCount = 0;
  int orderPanelKind = 0;
  int answerRefresh = 0;
  int compact = 0;
  CRect buyRowRects[5], sellRowRects[5];
  CRect priceRect, relatedRect, orderToggleRect, ratingRect, contribRect, constituentRect,
      marginRect, noticeRect;
  int orderPanelTop = 0, orderPanelHeight = 0;
  HWND orderPanel = nullptr;
  int orderPanelShown = 0, orderPanelShownHere = 0;
  // The painters' values: the general block, its newer and older copies for the book's change
  // marks, the index block with the memory of the market's depth totals.
  StockPanelValues values = {}, newerValues = {}, olderValues = {};
  int newSecurity = 0;
  const StockInfo* lastComputed = nullptr;
  // Today's orders of the user in this security, asked of the trading host with the values.
  int myOrderCount = 0;
  std::vector<OwnOrder> myOrders;
  std::vector<JelkOrderRecord> orderAnswer;   // the host's records, kMaxTodayOrders long
  int level2 = 0;
  IndexPanelValues indexValues = {};
  IndexDepthMemory depthMemory;
  int deepTotals = 0;

  // The painters. Each Layout* builds the picture of its panel in unit coordinates and fills the
  // hit rectangles; dc (may be null) measures the texts. Draw* lays out and draws.
  void LayoutHomeMarketPanel(CDC* dc, PanelPicture* pic);
  void LayoutHomeMarketPanelLarge(CDC* dc, PanelPicture* pic);
  void LayoutIndexPanel(CDC* dc, PanelPicture* pic);
  void LayoutExtQuotePanel(CDC* dc, PanelPicture* pic, struct ExtPanelLayout* layout);
  // The compact extended panel: the header, then the Hong Kong stock, warrant or market-9
  // futures rows (none for other securities).
  void LayoutCompactPanel(CDC* dc, PanelPicture* pic, struct ExtPanelLayout* layout);
  // The extended panels' title row at y: the left icon, the code and the name with its mark
  // (the compact panel shows the code of markets 61, 63 and 64 too).
  void LayoutExtTitle(CDC* dc, PanelPicture* pic, int y, bool compactPanel);
  // The large header of the index panel and the large layout; the body starts at y 64.
  void LayoutLargeHeader(CDC* dc, PanelPicture* pic);
  // The title row of the home-market and index panels: "%6s %8s [%s]" at fixedX in fixed-time
  // mode, else the code at codeX and the name in its sector colour.
  void LayoutPanelTitle(CDC* dc, PanelPicture* pic, int fixedX, int codeX, int y);
  // The three rows that depend on the kind of security, from y.
  void LayoutKindGroup(PanelPicture* pic, int y, bool show);
  void DrawHomeMarketPanel(CDC* dc);
  void DrawExtQuotePanel(CDC* dc);
  void DrawCompactPanel(CDC* dc);

 private:
  void Paint(WPARAM wParam, LPARAM lParam);
  // The security index the store gives the unit's own security (the 2233 comparison).
  bool ChangeConcernsUnit(int changed) const;
  void OnLeftDown(CPoint pt);
  void OnSpreadOrder(bool open);
  void ShowTip(const std::string& text, const CRect& rc);
  // Repaints, then shows the menu at the point, the main window taking its commands.
  void ShowPanelMenu(CMenu* menu, CPoint pt);

  CTipCtrl* m_pTip = nullptr;
};

// The program-wide order-panel shown setting of the quote panels of CComView views.
extern int g_bHqOrderPanelShown;

// The decimals of the large header's change: none for the breadth indices, one for an index
// change beyond ±99, else the security's.
int LargeHeaderChangeDecimals(const StockInfo* s, BOOL index, int decimals, float change);
// The Stock Connect quota strip from y: the channel security's snapshot (initial quota at byte 76,
// remaining at 116, in yuan) and extended record (bytes 32 to 35), the shown security's own
// extended record. Returns the y after it.
int LayoutConnectQuota(PanelPicture* pic, int width, int y, const CurrQuote& channel,
                       const ExtQuoteInfo& channelExt, const ExtQuoteInfo& ownExt, BOOL compact);
// An option contract's two status lines from y: "状态 " with the trading phase and "提示 " with
// the listing state and days left (accent colour for a warning), a line at y + 39. Returns the
// y after them.
int LayoutStatusLines(PanelPicture* pic, int width, int y, int market, const ExtQuoteInfo& ext,
                      const ExtStockInfo& info);

// The values the extended panel derives before it chooses a layout.
struct ExtDerivedValues {
  LONG bookDiff = 0;
  float bookRatio = 0, refLast = 0, change = 0, changePct = 0, amplitude = 0;
  float avgPrice = 0, volumeRatio = 0;
  double volume = 0;
  bool lastPresent = false, ratioPresent = false, changePresent = false;
  bool changePctPresent = false, amplitudePresent = false;
};
ExtDerivedValues DeriveExtValues(const StockInfo* s, const CurrQuote& q, const ExtQuoteInfo& e);
// The generic layout's 39 items.
std::vector<LabelValueItem> GenericExtItems(const StockInfo* s, const CurrQuote& q,
                                            const ExtDerivedValues& v);

// One layout of the extended panel: its rows, their geometry and the hit rectangles it sets.
// Items may point at texts: a layout is filled in place and never copied.
struct ExtPanelLayout {
  ExtPanelLayout() = default;
  ExtPanelLayout(const ExtPanelLayout&) = delete;
  ExtPanelLayout& operator=(const ExtPanelLayout&) = delete;
  std::vector<LabelValueItem> items;
  int firstRow = 0, rowHeight = 20, sepHeight = 6;
  CRect sellRows[5], buyRows[5], price;
  // The Stock Connect quota strip: the channel security and the strip's y and compact flag.
  const StockInfo* quotaSecurity = nullptr;
  int quotaY = -1, quotaCompact = 0;
  // The order panel's y (-1: none) and the rectangles of the order buttons.
  int orderPanelY = -1;
  // The status lines' y (-1: none).
  int statusY = -1;
  CRect spreadOpen, spreadClose, flashOrder;
  std::string texts[4];
};
// What the layouts read: the security, its quote and side record, its extended information
// record (may be null), the derived values, the unit width and the first row top.
struct ExtLayoutInput {
  const StockInfo* stock = nullptr;
  CurrQuote quote = {};
  ExtQuoteInfo ext = {};
  const ExtStockInfo* info = nullptr;
  ExtDerivedValues values;
  int width = 0, top = 0;
  int height = 0;   // the unit's
};

// The Hong Kong stock variants.
enum HkLayoutKind { kHkRealTime, kHkConnectFive, kHkConnectOne, kHkDelayed };
// realTime: the user's real-time right; quota: the "SHGGT" security of market 71 (may be null);
// fiveLevels, mustTrade: HGT5MMP and HGT5MMPMustJY; tradeLoggedIn: a trading account is logged in.
HkLayoutKind ChooseHkLayout(bool realTime, const StockInfo* stock, const StockInfo* quota,
                            int fiveLevels, int mustTrade, bool tradeLoggedIn);
// canShowExtTrade: the extended trading display holds for the security (delayed notices).
void BuildHkLayout(HkLayoutKind kind, const ExtLayoutInput& in, bool canShowExtTrade,
                   ExtPanelLayout* out);
// False, nothing built, without the extended information record.
bool BuildUsLayout(const ExtLayoutInput& in, ExtPanelLayout* out);
void BuildThirdBoardLayout(const ExtLayoutInput& in, ExtPanelLayout* out);

// The contract layouts. today: yyyymmdd for the days left to the expiry; height: the unit's.
void BuildOptionLayout(const ExtLayoutInput& in, ExtPanelLayout* out);
void BuildFuturesRowsLayout(const ExtLayoutInput& in, ExtPanelLayout* out);   // market 42
void BuildFutures2326Layout(const ExtLayoutInput& in, ExtPanelLayout* out);
void BuildOtherFuturesLayout(const ExtLayoutInput& in, LONG today, ExtPanelLayout* out);
// fundText: the text of the security's fund-list entry (null: none).
void BuildWarrantLayout(const ExtLayoutInput& in, const char* fundText, int height, ExtPanelLayout* out);
// Markets 50 to 53; dzVerType: the commodity platform kind of markets 51 to 53.
void BuildSpotLayout(const ExtLayoutInput& in, int dzVerType, ExtPanelLayout* out);
// entry: the combination's entry (null: none); legNames: the legs' security names (null: the code).
void BuildCombinationLayout(const ExtLayoutInput& in, const VarietyEntry* entry,
                            const char* const legNames[2], ExtPanelLayout* out);
// The text of the unit row: "每手%d%s" or "%s/%s", then "  剩余%d天" to an expiry after 20100101.
std::string FuturesUnitText(LONG multiplier, const ExtStockInfo* info, LONG today);

// The index, one-value-per-row, economic-figure, fund, wealth-product and net-value layouts.
// hkIndex: the Hang Seng panel or a market-27 index of a Hong Kong edition (smaller rows and the
// northbound quota line); northbound: the remaining quota in yuan.
void BuildIndexLayout(const ExtLayoutInput& in, bool hkIndex, float northbound, PanelPicture* pic,
                      ExtPanelLayout* out);
void BuildRowsLayoutA(const ExtLayoutInput& in, ExtPanelLayout* out);   // type 4
void BuildRowsLayoutB(const ExtLayoutInput& in, ExtPanelLayout* out);   // type 11
void BuildEconomicLayout(const ExtLayoutInput& in, ExtPanelLayout* out);
void BuildNetValueLayout(const ExtLayoutInput& in, ExtPanelLayout* out);
// The fund-list texts of a fund or wealth product.
struct FundTexts {
  std::string type, product, style, company, state, manager;
  LONG inception = 0, accounts = 0;
  float shares = 0;
  // The broker-fund entry: its product-type character and risk-level text.
  bool brokerEntry = false;
  char productChar = 0;
  std::string risk;
};
// Types 8 and 9; lcMatch: dsmarket.dat [OEM] HasLCMatch.
void BuildFundLayout(const ExtLayoutInput& in, const FundTexts& texts, bool lcMatch,
                     ExtPanelLayout* out);
// Cuts the broker-fund and money-fund layouts to twelve items (edition setting, default off).
extern int g_bWealthSimpleDisplay;

// The compact panel's warrant figures from the option calculator.
struct CompactWarrantFigures {
  float delta = 0, premiumPct = 0, leverage = 0, moneynessPct = 0, impliedVol = 0;
};
// The compact panel's rows from y 31; today: yyyymmdd for the warrant's days left.
void BuildCompactLayout(const ExtLayoutInput& in, const CompactWarrantFigures& figures, LONG today,
                        ExtPanelLayout* out);
