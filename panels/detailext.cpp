// CDP_UNIT's contract pages: futures, options and futures options (the option's terms, its value
// figures and the option calculator's greeks), Hong Kong securities and US companies, as rows of
// the label-and-value list.
#include "panels/detailunit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/rightsrecord.h"
#include "app/util/numfmt.h"
#include "datastore/basedata/financefields.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"

namespace {

// Fills an OptionDetailPage with the label and value items of contract, Hong Kong and US
// securities, and decides which page a security gets. The panel calls DetailPageOf first and then
// the matching builder, which empties the page, reads its records and appends rows. The append
// methods share the page's item cursor, so the order of calls is the order on screen. Many figures
// are read by byte offset from raw records, which ties the constants here to the record layouts. A
// builder that returns FALSE leaves an empty page, and the panel then skips the list.
constexpr int kOptionType = 12;
constexpr LONG kEarliestExpiry = 20100101;
constexpr int kKindLabel = 36, kKindFloatPrice = 9, kKindFloat2 = 11, kKindFloat3 = 12, kKindVolumeFloat = 16,
              kKindText = 19, kKindAccentText = 29, kKindVolumeSigned = 18, kKindSigned = 2, kKindSigned2 = 3,
              kKindVolumeInt = 8, kKindShort2 = 17, kKindUpText = 26, kKindDownText = 27, kKindVolumeText = 28,
              kKindSeconds = 35;
// The side record's fields the pages read.
constexpr int kSideEquilibriumPrice = 24, kSideEquilibriumVolume = 28, kSideHistVolatility = 44,
              kSideUpperLimit = 53, kSideLowerLimit = 57, kSideAuctionPrice = 68, kSideShortVolume = 84,
              kSideShortAmount = 88, kSideRefreshTime = 101;
// The extended information record's fields beside the named ones.
constexpr int kInfoMarketMaker = 22, kInfoShortSelling = 74, kInfoStampDuty = 75, kInfoCallPrice = 227,
              kInfoLastTradingDay = 231, kInfoWarrantKind = 251;

// Offsets count bytes from the start of the record, and some, such as 53 and 57, are not multiples
// of four, so the value is copied out instead of read through a float pointer. The caller must
// keep at + 4 within the record.
float SideFloat(const ExtQuoteInfo& side, int at) {
  float f;
  std::memcpy(&f, reinterpret_cast<const BYTE*>(&side) + at, sizeof f);
  return f;
}
// T must be trivially copyable and exactly as wide as the stored field, since sizeof T decides how
// many bytes are taken.
template <typename T>
T InfoAt(const ExtStockInfo& x, int at) {
  T v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&x) + at, sizeof v);
  return v;
}
// A text field of the record, at most n bytes.
std::string InfoText(const ExtStockInfo& x, int at, size_t n) {
  // A field filled to its last byte has no terminator; strnlen then stops at n instead of running
  // into the next field.
  const char* p = reinterpret_cast<const char*>(&x) + at;
  return std::string(p, strnlen(p, n));
}

// The mark is a bit pattern, so it is copied into the float; a cast would convert it to a number.
// Pass the result on unchanged, as arithmetic on it would lose the mark.
float NoValue() {
  float f;
  const DWORD bits = kNoValueMark;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The page emptied and the security's records read from the store; false without them.
bool StartPage(const StockInfo* s, OptionDetailPage* page, CurrQuote* q, ExtQuoteInfo* side, ExtStockInfo* x) {
  *page = OptionDetailPage{};
  // The page is already empty at this point, so a failure cannot leave rows of the previous
  // security. The tests run left to right and keep a null security or store from being used.
  return s && g_pHqDataMgr && g_pHqDataMgr->GetExtQuote(s, q, nullptr, side, x);
}

// d is a yyyymmdd number: 20240315 gives 20240315 / 10000 = 2024, 202403 % 100 = 3 and 20240315 %
// 100 = 15, shown as 2024-03-15. Zero or a negative number shows dashes.
void DateRow(OptionDetailPage* page, const char* label, LONG d) {
  if (d > 0) page->Text(label, kKindText, "%04d-%02d-%02d", static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100), static_cast<int>(d % 100));
  else page->Text(label, kKindText, "%s", "--  ");
}

}  // namespace

int DetailPageOf(const StockInfo* s) {
  if (!s) return kDetailHomePage;
  // The first page that applies: a Hong Kong stock of market 74 gets the Hong Kong page only.
  if (s->nType == 2) return kDetailHongKongPage;
  // Market is tested before the futures and option checks, so a type 12 security of market 74
  // still gets the company page.
  if (s->nMarket == 74) return kDetailUsCompanyPage;
  // Futures of markets 50 to 53 fall through to the tests below and, when none applies, end on the
  // home page.
  if (IsFuturesStock(s, TRUE) && !(s->nMarket >= 50 && s->nMarket <= 53)) return kDetailFuturesPage;
  // This stands before the type test, so a type 12 security of market 5 that reaches it gets the
  // futures option page, not the option page.
  if (s->nMarket >= 4 && s->nMarket <= 7) return kDetailFuturesOptionPage;
  if (s->nType == kOptionType) return kDetailOptionPage;
  return kDetailHomePage;
}

// Adds the label and prepares the value item but leaves count on that item; Float, Int or Text
// then stores the value and moves on. Starting at count 4, the label goes to 4, the value to 5,
// and the caller leaves count at 6. Row alone is therefore half a row.
void OptionDetailPage::Row(const char* label, int kind) {
  if (count + 2 > kMaxItems) return;
  items[count++].Set(label, kKindLabel, 0);
  items[count].Set("", kind, 1);
}

void OptionDetailPage::Float(const char* label, int kind, float v) {
  Row(label, kind);
  if (count < kMaxItems) items[count++].SetFloat(v);
}

void OptionDetailPage::Int(const char* label, int kind, LONG v) {
  Row(label, kind);
  if (count < kMaxItems) items[count++].SetInt(v);
}

// Each row takes its own buffer in the page, so a later row cannot overwrite an earlier text.
// Output is cut at 63 bytes plus the terminator, and once all kMaxTexts buffers are taken the
// whole row is dropped, label included.
void OptionDetailPage::Text(const char* label, int kind, const char* fmt, ...) {
  if (texts >= kMaxTexts) return;
  char* t = text[texts++];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(t, sizeof text[0], fmt, args);
  va_end(args);
  Row(label, kind);
  if (count < kMaxItems) items[count++].SetText(t);
}

// Takes one item where a row takes two, so labels do not stay on even indexes after it.
void OptionDetailPage::Separator() {
  if (count < kMaxItems) items[count++].Set("", 0, 0);
}

BOOL BuildOptionDetailPage(const StockInfo* s, BOOL futuresOption, OptionDetailPage* page) {
  CurrQuote q{};
  ExtQuoteInfo side{};
  ExtStockInfo x{};
  if (!StartPage(s, page, &q, &side, &x)) return FALSE;
  float intrinsic = 0, timeValue = 0, premium = 0, leverage = 0;
  // The null arguments are figures this page does not show.
  CalcQQValueInfo(s, &q, &side, &intrinsic, &timeValue, &premium, &leverage, nullptr, nullptr, nullptr);
  OptionQuoteFields f{};
  GetOptionQuoteFields(side, &f);
  double hv = f.histVolatility;
  // The custom volatility is looked up by underlying and full month: a contract month of 2406
  // becomes 202406.
  const float custom = GetQQCustomVolatility(x.nUnderMarket, x.UnderCode, 200000 + static_cast<int>(x.lContractMonth));
  // The custom figure is in percent and the historical one a fraction, so 25 becomes 0.25 here and
  // is shown as 25 again below. hv goes into the historical volatility row and is not handed to
  // CalcQQGreeks.
  if (custom != kNoCustomVolatility) hv = custom * 0.01;
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  CalcQQGreeks(s, &q, &side, &price, &delta, &gamma, &theta, &vega, &rho, &iv);

  if (futuresOption) {
    // The multiplier is read as an integer from lDetail112, the same bytes that ReadDetailFigures
    // takes as a float for home stocks.
    page->Int("每手乘数", kKindVolumeSigned, s->lDetail112);
    page->Float("最小变动价位", kKindFloatPrice, s->fDetail116);
    // A date up to kEarliestExpiry, zero included, counts as absent and leaves the value blank.
    if (x.lExpiryDate > kEarliestExpiry) {
      const long days = SubLongTime(x.lExpiryDate, ServerDate);
      // The accent starts below ten days: 9 is accented, 10 is not.
      page->Text("到期日期", days < 10 ? kKindAccentText : kKindText, "%d,余%ld天", static_cast<int>(x.lExpiryDate), days);
    } else {
      page->Text("到期日期", kKindText, "%s", "");
    }
  } else {
    page->Float("上次竞价", kKindVolumeFloat, SideFloat(side, kSideAuctionPrice));
    page->Separator();
    page->Text("期权类别", kKindText, "%s %s", GetOptionSideNameCP(x.cCallPut, TRUE), GetExerciseStyleName(x.cExerciseStyle));
    // A strike of 0.0001 or less is shown as missing, not as a zero price.
    page->Float("行权价", kKindFloatPrice, x.fStrike > 0.0001f ? x.fStrike : NoValue());
    OptionContractTerms terms{};
    GetOptionContractTerms(x, &terms);
    if (terms.contractUnit > 0) page->Text("合约单位", kKindText, "%d", terms.contractUnit);
    else page->Text("合约单位", kKindText, "%s", "");
    DateRow(page, "上市日期", s->lListDate);
    DateRow(page, "到期日期", x.lExpiryDate);
  }
  page->Separator();
  page->Float("内在价值", kKindFloatPrice, intrinsic);
  page->Float("时间价值", kKindFloatPrice, timeValue);
  page->Text("溢价率%", kKindText, "%.2f", premium);
  page->Text("杠杆比率", kKindText, "%.2f", leverage);
  page->Separator();
  page->Float("历史波动率%", kKindFloat2, static_cast<float>(hv * 100));
  page->Float("隐含波动率%", kKindFloat2, iv * 100);
  page->Float("Delta", kKindFloat3, delta);
  page->Float("Gamma", kKindFloat3, gamma);
  page->Float("Vega", kKindFloat3, vega);
  page->Float("Rho", kKindFloat3, rho);
  page->Float("Theta", kKindFloat3, theta);
  page->Float("理论价格", kKindFloatPrice, price);
  return TRUE;
}

namespace {

float Fin(const StockInfo* s, int field) { return s->fFinance[field]; }

// The finance rows of the Hong Kong and US pages; the ratios are missing when their divisor is
// 1.0 or less, the payout ratio 0 without earnings.
void FinanceRows(const StockInfo* s, bool us, OptionDetailPage* page) {
  // With revenue 2000 and profit 300 the net margin is 15; equity 5000 of assets 20000 gives 25; a
  // dividend of 0.5 on earnings of 2 pays out 25. A loss keeps its sign in the profit ratios,
  // while the payout falls to 0.
  const float revenue = Fin(s, kFinZYSY), profit = Fin(s, kFinJLY), assets = Fin(s, kFinZZC),
              equity = Fin(s, kFinJZC), eps = Fin(s, kFinZGG), dividend = Fin(s, kFinWFPLY);
  page->Int("财务日期", kKindVolumeInt, s->lFinanceDate);
  if (us) page->Float("总股本(万)", kKindFloatPrice, Fin(s, kFinZGB));
  else page->Float("H股股本(万)", kKindFloatPrice, Fin(s, kFinHG));
  page->Float("总资产(万)", kKindFloatPrice, assets);
  page->Float("净资产(万)", kKindFloatPrice, equity);
  page->Float("营业收入(万)", kKindSigned, revenue);
  page->Float("净利润(万)", kKindSigned, profit);
  page->Float("每股收益", kKindSigned, eps);
  page->Float("每股净资产", kKindFloatPrice, Fin(s, kFinTZMGJZ));
  page->Float("净利润率", kKindSigned2, revenue > 1.0f ? profit * 100 / revenue : NoValue());
  page->Float("净益率", kKindSigned2, equity > 1.0f ? profit * 100 / equity : NoValue());
  page->Float("权益比", kKindShort2, assets > 1.0f ? equity * 100 / assets : NoValue());
  page->Float("每股股息", kKindFloatPrice, dividend);
  page->Float("派息比例", kKindShort2, eps > 0.0001f ? dividend * 100 / eps : 0.0f);
}

// The Hong Kong quote rows: the book's steps, the equilibrium, the nominal price, short selling.
void HongKongQuoteRows(const CurrQuote& q, const ExtQuoteInfo& side, OptionDetailPage* page) {
  // Both levels must be quoted for a step. Bids fall and asks rise with depth, hence the reversed
  // subtraction: bids of 10.02 and 10.00 give 0.020. The fallback 0.0001 prints as 0.000.
  const float bidStep = q.fBuyPrice[0] > 0.0001f && q.fBuyPrice[1] > 0.0001f ? q.fBuyPrice[0] - q.fBuyPrice[1] : 0.0001f;
  const float askStep = q.fSellPrice[0] > 0.0001f && q.fSellPrice[1] > 0.0001f ? q.fSellPrice[1] - q.fSellPrice[0] : 0.0001f;
  page->Text("买卖差价", kKindText, "%.3f/%.3f", bidStep, askStep);
  page->Float("参考平衡价", kKindFloatPrice, SideFloat(side, kSideEquilibriumPrice));
  page->Text("参考平衡量", kKindText, "%.f", SideFloat(side, kSideEquilibriumVolume));
  float nominal;
  // The nominal price is the float at byte 28 of the quote, so a change to the fields before it
  // moves this figure.
  std::memcpy(&nominal, reinterpret_cast<const BYTE*>(&q) + 28, sizeof nominal);
  page->Float("按盘价", kKindFloatPrice, nominal);
  const float shortVolume = SideFloat(side, kSideShortVolume);
  char volume[32];
  // Converting a negative float to an unsigned integer is undefined, so anything not above zero
  // becomes 0 first. The text is copied before FormatAmount6 runs, so the row does not depend on
  // whether the two formatters share a buffer.
  std::snprintf(volume, sizeof volume, "%s", FormatVolume7(shortVolume > 0 ? static_cast<uint32_t>(shortVolume) : 0u));
  page->Text("抛空量额", kKindVolumeText, "%s/%s", volume, FormatAmount6(SideFloat(side, kSideShortAmount)));
}

void HongKongTradeRows(const ExtStockInfo& x, OptionDetailPage* page) {
  page->Text("做市商经纪", kKindVolumeText, "%s", InfoText(x, kInfoMarketMaker, 21).c_str());
  // The flags are tested in opposite senses: short selling is named on 'Y', the stamp duty
  // exemption on 'N'. A blank flag names neither.
  page->Text("交易特征", kKindVolumeText, "%s %s", InfoAt<char>(x, kInfoShortSelling) == 'Y' ? "可做空" : "",
             InfoAt<char>(x, kInfoStampDuty) == 'N' ? "无印花税" : "");
}

}  // namespace

BOOL BuildFuturesDetailPage(const StockInfo* s, float prevClose, OptionDetailPage* page) {
  // StartPage fills q, but the limits below are measured against the prevClose the unit passes in.
  CurrQuote q{};
  ExtQuoteInfo side{};
  ExtStockInfo x{};
  if (!StartPage(s, page, &q, &side, &x)) return FALSE;
  const int decimals = GetPriceDecimals(s);
  // The percentage is the distance from the previous close in whole percent: 4400 against 4000
  // adds (10%), 3600 adds (-10%). Without a close or a limit the label stays and the value is
  // blank, which also avoids a division by zero.
  auto limit = [&](const char* label, int kind, float price) {
    if (prevClose > 0.00009f && price > 0.00009f) {
      char pct[32];
      std::snprintf(pct, sizeof pct, "%.f%%", (price - prevClose) * 100.0 / prevClose);
      page->Text(label, kind, "%.*f (%s)", decimals, price, pct);
    } else {
      page->Text(label, kind, "%s", "");
    }
  };
  page->Int("每手乘数", kKindVolumeSigned, s->lDetail112);
  page->Text("报价单位", kKindText, "%s", InfoText(x, 0, sizeof x.Unit).c_str());
  page->Float("最小变动价位", kKindFloatPrice, s->fDetail116);
  // The margin is stored as a fraction, so 0.08 is shown as 8; home stocks keep a pivot figure in
  // the same slot.
  page->Float("最低保证金(%)", kKindShort2, s->fDetail[0] * 100);
  limit("涨停价格", kKindUpText, SideFloat(side, kSideUpperLimit));
  limit("跌停价格", kKindDownText, SideFloat(side, kSideLowerLimit));
  if (x.lExpiryDate > 0) page->Text("到期日期", kKindText, "%d", static_cast<int>(x.lExpiryDate));
  else page->Text("到期日期", kKindText, "%s", "");
  char rule[64];
  FormatExpiryRule(x.nExpiryRule, x.nExpiryCount, rule, sizeof rule);
  page->Text("到期描述", kKindText, "%s", rule);
  page->Separator();
  int32_t refresh;
  std::memcpy(&refresh, reinterpret_cast<const BYTE*>(&side) + kSideRefreshTime, sizeof refresh);
  page->Int("行情刷新时间", kKindSeconds, refresh);
  return TRUE;
}

BOOL BuildHongKongDetailPage(const StockInfo* s, const CurrQuote& q, bool hkQuotes, OptionDetailPage* page) {
  // StartPage needs a quote to fill, but the rows and calculations use q, the snapshot the unit
  // holds.
  CurrQuote own{};
  ExtQuoteInfo side{};
  ExtStockInfo x{};
  if (!StartPage(s, page, &own, &side, &x)) return FALSE;
  const int m = s->nMarket;
  if (m == 32) {
    // For market 32 the finance slots have another meaning: kFinHG is the issue size and
    // kFinSNSYTZ the amount outstanding, so FinanceRows is not used here.
    const float issue = Fin(s, kFinHG) > 0.01f ? Fin(s, kFinHG) : NoValue();
    const float outstanding = Fin(s, kFinSNSYTZ) > 0.0001f ? Fin(s, kFinSNSYTZ) : NoValue();
    // 30 outstanding of 200 issued gives 15. If either is absent the ratio is 0, while the amounts
    // themselves are marked missing.
    const float outstandingRatio = Fin(s, kFinHG) > 0.01f && Fin(s, kFinSNSYTZ) > 0.0001f
        ? Fin(s, kFinSNSYTZ) * 100 / Fin(s, kFinHG) : 0.0f;
    float price = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    CalcQQGreeks(s, &q, &side, &price, nullptr, &gamma, &theta, &vega, &rho, nullptr);
    float intrinsic = 0, timeValue = 0, leverage = 0, breakEven = 0, distance = 0;
    CalcQQValueInfo(s, &q, &side, &intrinsic, &timeValue, nullptr, &leverage, nullptr, &breakEven, &distance);
    // This is the longest page: its 27 rows and 6 separators take 60 of the 64 items, so two more
    // rows would fill it.
    HongKongQuoteRows(q, side, page);
    page->Separator();
    page->Text("权证类别", kKindText, "%s", GetWarrantKindName(InfoAt<char>(x, kInfoWarrantKind)));
    page->Text("行权方式", kKindText, "%s", GetExerciseStyleName(x.cExerciseStyle));
    page->Text("行权价", kKindText, "%.3f/%s", x.fStrike, static_cast<const char*>(SmartFloatToStr(x.fExerciseRatio, 3)));
    DateRow(page, "上市日期", s->lListDate);
    DateRow(page, "最后交易日", InfoAt<LONG>(x, kInfoLastTradingDay));
    DateRow(page, "到期日期", x.lExpiryDate);
    page->Float("发行量(万)", kKindFloat2, issue);
    page->Float("收回价", kKindFloatPrice, InfoAt<float>(x, kInfoCallPrice));
    page->Float("距收回价", kKindSigned2, distance);
    page->Separator();
    page->Float("街货量(万)", kKindFloat2, outstanding);
    page->Float("街货率", kKindShort2, outstandingRatio);
    page->Separator();
    page->Float("内在价值", kKindFloatPrice, intrinsic);
    page->Float("时间价值", kKindFloatPrice, timeValue);
    page->Float("杠杆比率", kKindFloat2, leverage);
    page->Float("打和点", kKindFloatPrice, breakEven);
    page->Float("历史波幅%", kKindFloat2, SideFloat(side, kSideHistVolatility) * 100);
    page->Float("理论价格", kKindFloatPrice, price);
    page->Float("Gamma", kKindFloat3, gamma);
    page->Float("Vega", kKindFloat3, vega);
    page->Float("Rho", kKindFloat3, rho);
    page->Float("Theta", kKindFloat3, theta);
    page->Separator();
    HongKongTradeRows(x, page);
    return TRUE;
  }
  // hkQuotes plays no part here or for warrants; it decides the layout of markets 31, 48 and 71
  // alone.
  if (m != 31 && m != 48 && m != 71) {
    HongKongQuoteRows(q, side, page);
    page->Separator();
    HongKongTradeRows(x, page);
    return TRUE;
  }
  if (!hkQuotes) {
    FinanceRows(s, false, page);
    return TRUE;
  }
  HongKongQuoteRows(q, side, page);
  page->Text("历史波幅%", kKindText, "%.2f", SideFloat(side, kSideHistVolatility) * 100);
  page->Separator();
  FinanceRows(s, false, page);
  page->Separator();
  HongKongTradeRows(x, page);
  return TRUE;
}

// Works from the finance fields of the security record and needs no quote or extended record, so
// it clears the page itself instead of calling StartPage.
BOOL BuildUsCompanyDetailPage(const StockInfo* s, OptionDetailPage* page) {
  *page = OptionDetailPage{};
  if (!s) return FALSE;
  FinanceRows(s, true, page);
  page->Separator();
  return TRUE;
}
