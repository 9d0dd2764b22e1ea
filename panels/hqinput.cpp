// HQ_UNIT's mouse input: the hover tips of its marks and the disclaimer band, the left click on
// its buttons, and the two-leg combination order with its 670-byte record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/settings/brokerpages.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "options/contracts/ctpcalls.h"
#include "panels/hqunit.h"
#include "panels/indexcontribdlg.h"
#include "panels/relatedgpdlg.h"
#include "panels/panelvalues.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/tipctrl.h"
#include "trade/handover.h"
#include "trade/optmodules.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

constexpr UINT kTipToolId = 206;
constexpr UINT kCmdNewShareList = 693;   // the new-share list in the quote grid
constexpr const char* kHkNewShareUrl =
    "http://www.treeid/inhttp://##qelcloudaddress_tp##/site/hkstock/ipoyl.htm?ispc=1";
constexpr int kLegSize = 104;

// Writes the low byte first whatever the host's byte order: 300 becomes 2C 01. The caller must
// leave two bytes of room.
void PutI16(unsigned char* p, int v) {
  p[0] = (unsigned char)(v & 0xFF);
  p[1] = (unsigned char)((v >> 8) & 0xFF);
}
// The cast to unsigned makes the shifts of a negative value well defined; -1 becomes four FF
// bytes.
void PutI32(unsigned char* p, long v) {
  for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(((unsigned long)v >> (8 * i)) & 0xFF);
}
// Stores the bit pattern of the float, not a rounded number. memcpy takes the bits without
// breaking the aliasing rules; 1.0 is written as 00 00 80 3F.
void PutF32(unsigned char* p, float v) {
  unsigned long bits;
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  bits = u;
  PutI32(p, (long)bits);
}
// The cast to short restores the sign, so FF FF reads as -1 and not 65535.
int GetI16(const unsigned char* p) { return (short)(p[0] | (p[1] << 8)); }
long GetI32(const unsigned char* p) {
  // The bytes are joined as unsigned values, since shifting a set top bit into a signed int would
  // be unsound; the sign comes back with the final cast.
  return (long)(std::int32_t)((std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) |
                              ((std::uint32_t)p[2] << 16) | ((std::uint32_t)p[3] << 24));
}
float GetF32(const unsigned char* p) {
  const std::uint32_t u = (std::uint32_t)GetI32(p);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

// At most max characters of a fixed field (which need not end in a terminator).
void PutText(unsigned char* p, const char* text, size_t field, size_t max) {
  // strnlen stops at the field's width, so a text that fills its field is not read beyond it. No
  // terminator is written: the target must already be zeroed.
  const size_t n = strnlen(text, field);
  std::memcpy(p, text, std::min(n, max));
}

}  // namespace

// Turns a combination entry and the current quote into the order record, by fixed byte offsets.
// The confirmation text reads the same offsets back, so a moved field has to be changed in both
// places.
std::array<unsigned char, kSpreadOrderSize> BuildSpreadOrder(const VarietyEntry& entry,
                                                             const CurrQuote& quote, bool open) {
  // Value initialisation zeroes the whole record; the text fields depend on this for their
  // terminators, and bytes not written below go out as 0.
  std::array<unsigned char, kSpreadOrderSize> r{};
  unsigned char* raw = r.data();
  const unsigned char* e = reinterpret_cast<const unsigned char*>(&entry);
  // The combination code stands at byte 9 of the entry.
  PutText(raw, reinterpret_cast<const char*>(e + 9), 45, 49);
  PutI32(raw + 50, 2);
  struct LegSource {
    int market, direction, quantity;
    const char* code;
  };
  const LegSource legs[2] = {
      {entry.nValue73, entry.byValue84, entry.nValue85, entry.Text75},
      {entry.nValue87, entry.byValue98, entry.nValue99, entry.Text89},
  };
  for (int k = 0; k < 2; ++k) {
    unsigned char* leg = raw + kSpreadLegOffset[k];
    const LegSource& s = legs[k];
    // Opening follows the leg's direction, closing reverses it. Direction 1 gives 0 (buy) on
    // opening and 1 (sell) on closing; direction 2 gives 1 and 0.
    const int side = open ? s.direction - 1 : 2 - s.direction;   // 0 buy, 1 sell
    const int level = k == 0 ? 1 : 2;                            // book levels 2 and 3
    // A buying leg takes the ask price and a selling leg the bid price, so each leg is priced
    // against the opposite side of the book.
    const float price = side == 0 ? quote.fSellPrice[level] : quote.fBuyPrice[level];
    PutI16(leg + 0, s.market);
    PutText(leg + 2, s.code, 9, 31);
    PutI16(leg + 34, side);
    // 0 means open and 1 close, as the confirmation text reads it.
    PutI16(leg + 36, open ? 0 : 1);
    PutF32(leg + 40, price);
    // The sign of the quantity is dropped because the side is already stored on its own at offset
    // 34.
    PutI32(leg + 44, std::abs(s.quantity));
    PutI32(leg + 50, 1);
  }
  static_assert(54 + 2 * kLegSize <= kSpreadOrderSize, "two legs fit the order");
  return r;
}

// Reads everything back from the finished record instead of from the entry or quote, so the user
// confirms the values that will actually be sent.
std::string SpreadOrderConfirmText(const std::array<unsigned char, kSpreadOrderSize>& order,
                                   int decimals) {
  std::string legs;
  for (int k = 0; k < 2; ++k) {
    const unsigned char* leg = order.data() + kSpreadLegOffset[k];
    // The buffer is zeroed and one byte longer than the copy, so even a code of 31 characters ends
    // properly.
    char code[32] = {};
    std::memcpy(code, leg + 2, 31);
    char price[32];
    // The precision comes from the instrument: with decimals = 1 a price of 3520 shows as 3520.0.
    std::snprintf(price, sizeof price, "%.*f", decimals, GetF32(leg + 40));
    char text[256];
    std::snprintf(text, sizeof text,
                  "合约代码：%s\r\n开平标志：%s\r\n买卖标志：%s\r\n委托价格：%s\r\n委托数量：%d\r\n\r\n",
                  code, GetI16(leg + 36) == 0 ? "开仓" : "平仓", GetI16(leg + 34) == 0 ? "买" : "卖",
                  price, (int)GetI32(leg + 44));
    legs += text;
  }
  return std::string("请确认委托信息                \r\n\r\n") + legs;
}

std::string NewShareNoticeText(bool ext) {
  int counts[3];
  NewShareCounts(counts);
  // For an extended-market security the domestic counts are replaced as a whole; the results place
  // is set to 0, so that phrase never appears there.
  if (ext) {
    const CBlockCfgData* c = g_pBlockCfgData;
    counts[0] = c ? c->GetHkSubscribeCount() : 0;
    counts[1] = 0;
    counts[2] = c ? c->GetHkListCount() : 0;
  }
  std::string text = ext ? "今日港股市场有" : "今日沪深市场有";
  const char* const what[3] = {"只新股申购,", "只公布中签,", "只新股上市,"};
  // Only positive counts add a phrase. Counts of 2, 0 and 1 give the subscription phrase with 2
  // and the listing phrase with 1, followed by the call to click.
  for (int i = 0; i < 3; ++i)
    if (counts[i] > 0) text += std::to_string(counts[i]) + what[i];
  return text + "点击查看";
}

// wholeBook has to match the layout that was drawn: the whole-book bars carry two notches and the
// depth bars one, and the two texts explain them accordingly.
std::string FrontBarTipText(bool wholeBook, bool crossMarket) {
  std::string text =
      wholeBook ? "大盘多空阵线:\r\n绿线表示当前市场的所有卖盘总金额,\r\n绿线前面小条分别表示市场的挂卖一档和挂卖十档的总金额.\r\n"
                  "红线表示当时市场的所有买盘总金额,\r\n红线前面小条分别表示市场的挂买一档和挂买十档的总金额.\r\n提供的信息仅供参考.\r\n"
                : "大盘多空阵线:\r\n绿线表示当前市场的挂五档卖盘总金额,\r\n绿线前面小条表示市场的挂卖一的总金额.\r\n"
                  "红线表示当时市场的挂五档买盘总金额,\r\n红线前面小条表示市场的挂买一的总金额.\r\n提供的信息仅供参考.\r\n";
  if (crossMarket) text += "对于沪深跨市场指数,统计的是沪深两个市场";
  return text;
}

// Both bands are 60 high and as wide as the unit, but start at 180 in the compact layout and at
// 339 otherwise. The result is in local coordinates, so only the width of unit matters.
CRect DisclaimerBand(const CRect& unit, bool isCompact) {
  return isCompact ? CRect(0, 180, unit.Width(), 240) : CRect(0, 339, unit.Width(), 399);
}

// Tests the marks in a fixed order and the first hit wins, so the broad disclaimer band comes
// last. On a hit the rectangle goes to the caller, who can bind the tip to it; with no hit the
// text is empty and hit is left alone.
std::string HQ_UNIT::TipAt(CPoint pt, CRect* hit) const {
  if (!m_pStock) return {};
  auto in = [&](const CRect& r) {
    // A mark that was not drawn has an empty rectangle and can never be hit.
    if (r.IsRectEmpty() || !r.PtInRect(pt)) return false;
    if (hit) *hit = r;
    return true;
  };
  if (in(relatedRect)) return "点击查看关联证券品种";
  if (in(orderToggleRect)) return "点击切换盘口下单,Insert键可以切换";
  if (in(contribRect)) return "点击查看个股对该指数的贡献度";
  if (in(ratingRect)) return "点击查看个股的机构评级和诊断";
  // Several meanings share this one mark, so the flags are asked in order of precedence and margin
  // trading is the remaining case.
  if (in(marginRect)) {
    if (g_HKVersion && m_bHgt) return "此品种为沪股通品种";
    if (g_HKVersion && m_bExtSecurity && m_byTfz3) return "此品种可做空";
    if (m_bHgBond) return "此品种为面向合格投资者的公司债券";
    return "此品种可融资融券";
  }
  if (in(constituentRect))
    return m_bExtSecurity && m_byTfz3 ? "此品种为港股通品种" : "此品种是沪深300的成份股";
  if (in(noticeRect)) return NewShareNoticeText(m_bExtSecurity != 0);
  // The flag is tested as well as the rectangle, and the text follows deepTotals and the index's
  // scope, the same values the bar layout uses.
  if (m_bIndex && frontBarShown && in(frontBarRect))
    return FrontBarTipText(deepTotals != 0, IndexScopeOf(*this) == 2);
  if (!m_bExtSecurity && !m_bIndex && in(DisclaimerBand(m_rcLocal, compact != 0))) {
    std::string text = "免责条款:\r\n本程序力求但不保证数据的完全准确,\r\n提供的信息仅供参考";
    const bool bond = m_bClass13or2 || m_bClass3or14;
    if (!m_bClass12or1 && !bond && m_nLayoutFamily == 0) text += "\r\n双击查看权息资料内容";
    // The hint to switch the valuation appears only when a valuation date is present, so it is not
    // offered for a bond without such data.
    if (bond && values.valuationDate > 0) text += "\r\n双击在交易所数据和中证估值数据间切换";
    return text;
  }
  return {};
}

// The old tool is removed before the text is looked at, so an empty text simply takes the tip
// away, and a new one replaces the old instead of piling up under the same id.
void HQ_UNIT::ShowTip(const std::string& text, const CRect& rc) {
  if (!m_pTip || !m_pView || !m_pView->GetSafeHwnd()) return;
  m_pTip->RemoveWindowTool(m_pView);
  if (text.empty()) return;
  m_pTip->AddWindowTool(m_pView, ToTradStr(text.c_str()), &rc, kTipToolId);
}

// Offers the click to one target after another. Most branches return once they have handled it;
// the book row branch does not, so such a click still runs through the tests that follow.
void HQ_UNIT::OnLeftDown(CPoint pt) {
  if (!m_pStock) return;
  if (QuickTradeMenuAt(pt)) return;
  if (m_pStock->nMarket == 61) {
    if (!spreadOpenRect.IsRectEmpty() && spreadOpenRect.PtInRect(pt)) return OnSpreadOrder(true);
    if (!spreadCloseRect.IsRectEmpty() && spreadCloseRect.PtInRect(pt)) return OnSpreadOrder(false);
  }
  if (orderPanel) {
    // A book row goes to the order panel, which takes its price.
    const HqBookHit row = BookRowAt(pt);
    // A negative row means no hit. If a row was found, side 0 stands for the sell side and picks
    // the sell price, side 1 the buy price.
    if (row.sellRow >= 0 || row.buyRow >= 0) {
      SetOrderPanelShown(1);
      const int side = row.sellRow >= 0 ? 0 : 1, r = side == 0 ? row.sellRow : row.buyRow;
      CtpOrderPanelTakeRow(orderPanel, side, r, side == 0 ? quote.fSellPrice[r] : quote.fBuyPrice[r]);
    }
  }
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  // The targets below mostly work by posting messages to the main window, so without a live window
  // nothing more is done.
  if (!main || !main->GetSafeHwnd()) return;
  if (m_pStock->nMarket == 63 && !flashOrderRect.IsRectEmpty() && flashOrderRect.PtInRect(pt)) {
    main->PostMessage(WM_COMMAND, 4835, 0);
    return;
  }
  if (!orderToggleRect.IsRectEmpty() && orderToggleRect.PtInRect(pt) && orderPanel) {
    UnitProc(2262, 0, 0);
    return;
  }
  // The family number travels as an unsigned message parameter, so a negative one, meaning none,
  // must be stopped here.
  if (!contribRect.IsRectEmpty() && contribRect.PtInRect(pt) && m_nIndexFamily >= 0) {
    main->PostMessage(kMsgIndexContrib, static_cast<WPARAM>(m_nIndexFamily), 0);
    return;
  }
  if (!relatedRect.IsRectEmpty() && relatedRect.PtInRect(pt) && relatedCount > 0) {
    CRelatedGpDlg dlg(m_pView);
    // The dialog has to know its instrument before DoModal, which does not return until it is
    // closed.
    dlg.m_pStock = m_pStock;
    dlg.DoModal();
    return;
  }
  // Waits for the home-page run module: its rating query and dialog (no entry of the module host
  // gives them): its button opens nothing here.
  if (!noticeRect.IsRectEmpty() && noticeRect.PtInRect(pt)) {
    // Domestic securities open the list inside the program, extended-market ones a web page, and
    // that only if the first page menu has entries. The click is used up either way.
    if (!m_bExtSecurity)
      main->PostMessage(WM_COMMAND, kCmdNewShareList, 0);
    else if (g_WebPageMenu[0].count > 0)
      OpenLinkByHook(main->GetSafeHwnd(), kHkNewShareUrl, 1, 0, 0);
    return;
  }
  if (CanShowExtTrade(m_pStock)) main->PostMessage(kMsgShowCurrentAgain, 0, 0);
}

// Runs in a strict order: check edition and login, find the combination, build the record, ask the
// user, send. Each step that fails or is declined ends the method before anything is sent.
void HQ_UNIT::OnSpreadOrder(bool open) {
  HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  if (!g_CTPWTVersion || !IsCtpJyLogin()) {
    std::string text = std::string(g_QHShortName) + GetRightsDenyText(1111);
    AppMessageBox(owner, text.c_str(), MB_ICONINFORMATION);
    return;
  }
  const VarietyEntry* entry = FindNameEntry101(m_pStock->Code);
  if (!entry) return;
  // The record is built once, before the question. Prices that change while the box is open do not
  // alter it, so the order sent is the one the user saw.
  const auto order = BuildSpreadOrder(*entry, quote, open);
  if (AppMessageBox(owner, SpreadOrderConfirmText(order, m_nDecimals).c_str(),
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Function 11 of the plug-in, answered into a buffer of the whole declared length; a refusal is
  // shown, never taken as accepted.
  static_assert(kSpreadOrderSize == kCtpOrderBlockSize && kSpreadAnswerSize == kCtpAnswerSize);
  std::string text;
  // The plug-in's text is added to the success message if there is one; on failure it is the
  // reason shown, with a fixed sentence when no answer text came back.
  if (SendCtpMultiLegOrder(GetCtpBrannokGN(), order.data(), &text))
    AppMessageBox(owner, ("委托已发送!" + (text.empty() ? std::string() : "\r\n" + text)).c_str(),
                  MB_ICONINFORMATION);
  else
    AppMessageBox(owner, ("委托失败:" + (text.empty() ? std::string("期货交易插件未应答") : text)).c_str(),
                  MB_ICONWARNING);
}
