// TGREPORT_UNIT, the T-quote board: calls left, strikes in the middle, puts right, one row per
// strike of one month or of all months under collapsible bands; its quotes, cursor, selection
// and the current strategy it sets.
// The board is one object with tgridhead.* and qqindexpanel.*: it makes them, they report to it.
#pragma once

#include <memory>

#include "options/tquote/tgridboard.h"
#include "options/tquote/tgridlegs.h"
#include "options/columns/tgridcols.h"
#include "options/contracts/optionchain.h"

class CComView2;
class CQQClDescWnd;
class CQQIndexPanel;
class CTGridHeadWnd;
class CTipCtrl;
struct FuturesProduct;

constexpr int kTGridRowsMax = kChainCapacity;
constexpr WORD kKindOptionQuotes = 41;
constexpr UINT kMsgOptionLink = 5446;
constexpr UINT kTimerTGridRefresh = 1, kTimerTGridRepaint = 3;
constexpr UINT kTGridRepaintMs = 600;

// Sends the collected lists as kind-41 requests: message 4050 to the owner window first, then
// the quote host's and the extended host's lists on the connections that are up.
void SendTGridRequest(const TGridRequest& request, CWnd* owner);

// What a layout keeps of a board.
struct TGridLayoutState {
  short underMarket = 0;
  char underCode[23] = {};
  int month1 = 0, month2 = 0;   // month codes of the header's boxes (-2 all months)
  int strategy = 0;
  int page = 0;
};

class TGREPORT_UNIT : public CTGridBoard {
 public:
  TGREPORT_UNIT(const UnitCreateInfo* info, int withPanel, int boardMode);
  ~TGREPORT_UNIT() override;

  // The base's bars and tab bar, the panel, the header; then the first product (which takes
  // effect only once the unit has a rectangle).
  int Create(CWnd* parent);
  // The board's messages, then the strip's: paint, mouse moves, left clicks; 273 the strip's
  // menu commands.
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The view's messages for the strip's tooltip.
  void RelayTipEvent(MSG* msg) override;
  int GetCurrentSecurity() override;
  int GetColumnPos(int col, int* width) override;
  void DrawCursorRow(CDC* dc) override;
  void ApplyLook() override;

  int FirstContract(BOOL left) const;
  int FirstRow(BOOL left) const;
  int LastRow(BOOL left) const;

  // Answers: accepted when the connection's answer carries the requester id or kind 41.
  void AcceptAnswer(WORD requesterId, BOOL extended);
  void OnQuotesAnswer(BOOL extended);
  void ChangeSecurity(short market, const char* code);
  void SetProduct(int index);
  void SetMode(int mode) { if (boardMode != 2) boardMode = static_cast<short>(mode == 1 ? 1 : 0); }
  void SetMonths(int leftMonth, int rightMonth);
  void OnPageCommand(UINT command);
  void ApplyPanelProduct();
  void OnKey(UINT key, UINT repeat, UINT flags) override;
  void OnLButtonDown(int x, int y) { OnClick(x, y, FALSE); }
  void OnRButtonUp(int x, int y) { OnClick(x, y, TRUE); }
  int CopySideContracts(int* out, int capacity) const;
  void RequestQuotes() override;
  TGridLayoutState SaveLayoutState() const;
  void LoadLayoutState(const TGridLayoutState& state);
  // Board mode 2: a strategy of the strip, its default legs, a leg box's click and the record
  // of the chosen legs as CurQQCl for the linked units.
  void SelectStrategy(int strategy);
  void AutoSelectLegs();
  void ToggleLeg(BOOL left);
  void PublishStrategy();
  // Commands 3315 + strategy of the strip's menu.
  void OnStrategyCommand(UINT command);
  // The text as the tooltip of a rectangle of the owner window (empty: no tooltip).
  void SetTip(const char* text, const CRect& rect);

  // The side of the board an x of the grid lies on: 1 left, 0 strike column, 2 right.
  int HitSide(int x) const;
  const FuturesProduct* Product() const { return product; }
  CTGridHeadWnd* Header() const { return header.get(); }
  CQQClDescWnd* Strip() const { return strip.get(); }
  CTipCtrl* Tip() const { return tip.get(); }
  CQQIndexPanel* Panel() const { return panel.get(); }
  const TGridColumnLayout& ColumnLayout() const { return columns; }

  // ---- Fields.
  std::unique_ptr<CQQIndexPanel> panel;
  std::unique_ptr<CTGridHeadWnd> header;
  std::unique_ptr<CQQClDescWnd> strip;   // board mode 2
  std::unique_ptr<CTipCtrl> tip;
  int withPanel = 0;
  short boardMode = 0;
  int productIndex = 0;
  const FuturesProduct* product = nullptr;
  int underlying = -1;
  int leftMonth = -1, rightMonth = -1;
  int leftRows[kTGridRowsMax];
  int rightRows[kTGridRowsMax];
  int expanded[kProductMonths];
  int leftCount = 0, rightCount = 0;
  int firstContract = -1;
  int selSide = 1;
  int page = 0;
  float atMoneyStrike = 0;
  char leftSide = 'C', rightSide = 'P';
  int strategy = -1;
  int calendar = 0;
  short leftFlags[kTGridRowsMax] = {}, rightFlags[kTGridRowsMax] = {};
  TGridLegs legs;
  TGridColumnLayout columns;
  float shownLast[2][kTGridRowsMax] = {}, shownBid[2][kTGridRowsMax] = {},
        shownAsk[2][kTGridRowsMax] = {};

 private:
  void OnClick(int x, int y, BOOL right) override;
  void LayoutUnit(int x, int y, int w, int h) override;
  BOOL CanDraw() const override;
  void DrawGrid(CDC* dc) override;
  void SelectFirstProduct();
  void SetCurrentLeg(int side);
  void TellSelection();
  void DrawHeader(CDC* dc);
  void DrawRow(CDC* dc, int r);
  void DrawLegBox(CDC* dc, int row, int x, int y, BOOL left);
  void DrawBand(CDC* dc, int r, int entry);
  void DrawContractCell(CDC* dc, int r, int col, int contract, int side, float s);
  int IndexOf(short market, const char* code) const;
  float UnderlyingPrice() const;
  float StrikeOf(int row) const;
};
