// The trading entries of a security's context menu, inserted in front of the menu's own.
#include "trade/trademenu.h"

#include <cstdlib>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/util/tradstr.h"
#include "toolkit/newmenu.h"
#include "trade/modulehost.h"

namespace {

// Order command bases; the command is base + level.
constexpr int kFlashBuy = 5080;
constexpr int kFlashSell = 5110;
constexpr int kPlainBuy = 5280;
constexpr int kPlainSell = 5310;
constexpr int kMarginBuy = 5180;
constexpr int kShortSell = 5203;
constexpr int kBatchBuy = 5420;
constexpr int kBatchSell = 5450;
constexpr int kCancelQuery = 5333;
constexpr int kCancelAll = 5335;
constexpr int kFlashOrder = 4835;
constexpr int kRelatedInfo = 5402;

// At position 0: the entry shows above those inserted before it.
void Front(CNewMenu* menu, int id, const char* text) {
  menu->InsertMenuItem(0, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(id), ToTradStr(text));
}

}  // namespace

void MarketMenuHasTrade(CNewMenu* menu, int rowLower, int rowUpper, int plain, BOOL compact,
                        BOOL levelZero) {
  if (menu == nullptr) return;
  if (g_RelatedInfoMenu) Front(menu, kRelatedInfo, "相关资讯");
  const bool ordinary = g_QSWTVersion == 0;  // not the broker's own order program
  if (ordinary) Front(menu, kCancelQuery, "撤单查询\t22");

  int level = 0;
  if (rowLower >= 0) level = rowLower + 11;
  else if (rowUpper >= 0) level = rowUpper + 1;
  else if (plain < 0) return;
  // A level past the book would name a command of the neighbouring range.
  if (level > kMaxOrderLevel) return;
  const bool rowMode = rowLower >= 0 || rowUpper >= 0;

  if (ordinary) {
    Front(menu, kPlainSell + level, "普通卖出\t223");
    Front(menu, kPlainBuy + level, "普通买入\t221");
    if (plain >= 0 && !rowMode && !compact && g_ModuleEntry.pJelk_CancelAllOf) Front(menu, kCancelAll, "一键全撤\t24");
  }
  if (!compact && ordinary) {
    // A margin account (the margin byte of the login answer) or broker 10 gets the margin pair
    // instead of the single-account batch pair. Waits for the margin-repay switch of the trade
    // kind and the account's repay check, which no record lays out: unless broker 4, they add the
    // margin batch entries (HasBatchXY) and the repay pair before the margin pair.
    if (g_UserRight.bMarginAccount == 1 || std::atoi(g_QSID) == 10) {
      Front(menu, kShortSell + level, "闪电融券卖出\t233");
      Front(menu, kMarginBuy + level, "闪电融资买入\t211");
    } else if (g_HasBatchZQ) {
      Front(menu, kBatchSell + level, "单帐户批量卖出\t253");
      Front(menu, kBatchBuy + level, "单帐户批量买入\t251");
    }
  }
  // Waits for the second trading-account slot, which no record lays out: broker 3 with its own
  // order program adds the margin pair and the repay pair.
  const int sellLevel = rowMode ? level : levelZero ? 0 : 1;
  const int buyLevel = rowMode ? level : levelZero ? 0 : 11;
  Front(menu, kFlashSell + sellLevel, "闪电卖出\t23");
  Front(menu, kFlashBuy + buyLevel, "闪电买入\t21");
}

void AddFlashOrderItem(CNewMenu* menu) {
  if (menu) Front(menu, kFlashOrder, "闪电下单\t28");
}

void AddFlashOrderItem2(CNewMenu* menu) {
  if (menu) Front(menu, kFlashOrder, "闪电下单");
}
