// CDP_UNIT's contract pages of options and futures options: the option's terms, its value figures
// and the option calculator's greeks as rows of the label-and-value list.
#include "panels/detailunit.h"

#include <cstdio>
#include <cstring>

#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/sync/dshelpers.h"
#include "extlibs/umbrel/umbrel.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/optionvalue.h"

namespace {

constexpr int kOptionType = 12;
constexpr LONG kEarliestExpiry = 20100101;
constexpr int kKindLabel = 36, kKindFloatPrice = 9, kKindFloat2 = 11, kKindFloat3 = 12, kKindVolumeFloat = 16,
              kKindText = 19, kKindAccentText = 29, kKindVolumeSigned = 18;

float NoValue() {
  float f;
  const DWORD bits = kNoValueMark;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

int DetailPageOf(const StockInfo* s) {
  if (!s) return kDetailHomePage;
  // The first page that applies: a Hong Kong stock of market 74 gets the Hong Kong page only.
  if (s->nType == 2) return kDetailHongKongPage;
  if (s->nMarket == 74) return kDetailUsCompanyPage;
  if (s->nMarket >= 4 && s->nMarket <= 7) return kDetailFuturesOptionPage;
  if (s->nType == kOptionType) return kDetailOptionPage;
  return kDetailHomePage;
}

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

void OptionDetailPage::Separator() {
  if (count < kMaxItems) items[count++].Set("", 0, 0);
}

BOOL BuildOptionDetailPage(const StockInfo* s, BOOL futuresOption, OptionDetailPage* page) {
  *page = OptionDetailPage{};
  if (!s || !g_pHqDataMgr) return FALSE;
  CurrQuote q{};
  ExtQuoteInfo side{};
  ExtStockInfo x{};
  if (!g_pHqDataMgr->GetExtQuote(s, &q, nullptr, &side, &x)) return FALSE;
  float intrinsic = 0, timeValue = 0, premium = 0, leverage = 0;
  CalcQQValueInfo(s, &q, &side, &intrinsic, &timeValue, &premium, &leverage, nullptr, nullptr, nullptr);
  OptionQuoteFields f{};
  GetOptionQuoteFields(side, &f);
  double hv = f.histVolatility;
  const float custom = GetQQCustomVolatility(x.nUnderMarket, x.UnderCode, 200000 + static_cast<int>(x.lContractMonth));
  if (custom != kNoCustomVolatility) hv = custom * 0.01;
  float price = 0, delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, iv = 0;
  CalcQQGreeks(s, &q, &side, &price, &delta, &gamma, &theta, &vega, &rho, &iv);

  if (futuresOption) {
    page->Int("每手乘数", kKindVolumeSigned, s->lDetail112);
    page->Float("最小变动价位", kKindFloatPrice, s->fDetail116);
    if (x.lExpiryDate > kEarliestExpiry) {
      const long days = SubLongTime(x.lExpiryDate, ServerDate);
      page->Text("到期日期", days < 10 ? kKindAccentText : kKindText, "%d,余%ld天", static_cast<int>(x.lExpiryDate), days);
    } else {
      page->Text("到期日期", kKindText, "%s", "");
    }
  } else {
    // Waits for the extended host's side record of the last auction price: the row stays empty.
    page->Float("上次竞价", kKindVolumeFloat, NoValue());
    page->Separator();
    page->Text("期权类别", kKindText, "%s %s", GetOptionSideNameCP(x.cCallPut, TRUE), GetExerciseStyleName(x.cExerciseStyle));
    page->Float("行权价", kKindFloatPrice, x.fStrike > 0.0001f ? x.fStrike : NoValue());
    OptionContractTerms terms{};
    GetOptionContractTerms(x, &terms);
    if (terms.contractUnit > 0) page->Text("合约单位", kKindText, "%d", terms.contractUnit);
    else page->Text("合约单位", kKindText, "%s", "");
    auto date = [page](const char* label, LONG d) {
      if (d > 0) page->Text(label, kKindText, "%04d-%02d-%02d", static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100), static_cast<int>(d % 100));
      else page->Text(label, kKindText, "%s", "--  ");
    };
    date("上市日期", s->lListDate);
    date("到期日期", x.lExpiryDate);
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
