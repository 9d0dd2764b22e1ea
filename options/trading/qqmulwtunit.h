// QQMULWT_UNIT (unit type 36): a 19-pixel title bar over the multi-leg order box; it loads the
// view's current strategy on each 5446 and fetches the strategy's quotes once per strategy.
#pragma once

#include <memory>
#include <vector>

#include "options/strategy/qqclrecord.h"
#include "platform/gdi/gdiobj.h"
#include "units/unitbase.h"

class CQQOrderBoxDlg;

constexpr int kQQMulWtUnitType = 36;

class QQMULWT_UNIT : public CUnitBase {
 public:
  explicit QQMULWT_UNIT(const UnitCreateInfo* info);
  ~QQMULWT_UNIT() override;

  // The order box as a child of the view window; FALSE without a view.
  BOOL CreateOrderBox();
  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSchemeChanged();
  // An answer of kind 41 (host 1 the extended host); the first one after a load that holds the
  // quotes the box asks of that host fills the prices.
  void OnQuotesAns(BOOL extHost);
  void RequestQuotes();

  CQQOrderBoxDlg* Box() const { return box.get(); }
  const QQClRecord& Strategy() const { return strategy; }
  // The quotes of the strategy last loaded have reached this unit's box.
  BOOL QuotesTaken() const { return quotesTaken; }

 private:
  void TakeStrategy();
  void QuoteKeys(std::vector<BYTE>* main, std::vector<BYTE>* ext) const;
  void DrawTitle(CDC* target);

  CFont font;
  QQClRecord strategy{};
  std::unique_ptr<CQQOrderBoxDlg> box;
  // Each unit keeps its own flag: another unit's answer must not stop this one's refresh.
  BOOL quotesTaken = FALSE;
};
