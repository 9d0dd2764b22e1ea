// The screening catalogue, templates, descriptions and the choices record with its files.
#include "options/screening/qqclchose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "options/contracts/qqdatafiles.h"
#include "options/strategy/qqclgen.h"
#include "platform/sys/profile.h"

// Holds the fixed catalogue of option strategies and the user's one set of screening choices.
// Catalogue entries carry their legs as short texts, which ParsePattern decodes for the target
// classes and for the ready-made templates. The choices live in g_QQClChose as a packed record
// that is read and written as raw bytes, so bytes from a file pass through CheckQQClChose before
// they count. LoadQQClChose has to run before the saved choices are in place; the save functions
// first refresh the underlying's market and code from gpIndex.
QQClChoseRecord g_QQClChose{};
BOOL g_QQClChoseLoaded = FALSE;

namespace {

constexpr const char* kChoseFile = "QQClChose.dat";

const char* const kTypeNames[kQQClTypes] = {"单式", "复式", "蝶式", "飞鹰", "铁蝶", "铁鹰"};
// The counts must add up to the 28 catalogue entries and follow their grouping, since strategy
// numbers are sums over this table: the types start at 0, 4, 16, 20, 24 and 26.
const int kTypeCounts[kQQClTypes] = {4, 12, 4, 4, 2, 2};

// Entries stay grouped by type in ascending order; a moved entry would change its strategy number
// and, among the first 16, its template's kind.
const QQClCatalogEntry kCatalog[kQQClStrategies] = {
    {0, "大涨", "1,0,001"},
    {0, "大跌", "1,1,011"},
    {0, "不跌", "1,0,111"},
    {0, "不涨", "1,1,101"},
    {1, "突破", "2,2,001,011"},
    {1, "盘整", "2,3,101,111"},
    {1, "温涨", "2,0,001,101"},
    {1, "温跌", "2,1,011,111"},
    {1, "温涨坐庄", "2,0,011,111"},
    {1, "温跌坐庄", "2,1,001,101"},
    {1, "先涨再盘", "2,0,001,101"},
    {1, "先跌再盘", "2,1,011,111"},
    {1, "先盘再涨", "2,0,101,001"},
    {1, "先盘再跌", "2,1,111,011"},
    {1, "逆转(多)", "2,0,001,111"},
    {1, "转换(空)", "2,1,101,011"},
    {2, "看涨突破", "3,2,101,002,101"},
    {2, "看跌突破", "3,2,111,012,111"},
    {2, "看涨盘整", "3,3,001,102,001"},
    {2, "看跌盘整", "3,3,011,112,011"},
    {3, "看涨突破", "4,2,101,001,001,101"},
    {3, "看跌突破", "4,2,111,011,011,111"},
    {3, "看涨盘整", "4,3,001,101,101,001"},
    {3, "看跌盘整", "4,3,011,111,111,011"},
    {4, "铁蝶突破", "4,2,111,011,001,101"},
    {4, "铁蝶盘整", "4,3,011,111,101,001"},
    {5, "铁鹰突破", "4,2,111,011,001,101"},
    {5, "铁鹰盘整", "4,3,011,111,101,001"},
};

// The pattern's fields: legs, class, then one bs-cp-quantity triple per leg.
struct Pattern {
  int legs = 0, targetClass = -1;
  int bs[kMaxClLegs] = {}, cp[kMaxClLegs] = {}, qty[kMaxClLegs] = {};
};

// Traced for "3,2,101,002,101": 3 legs, class 2, then bs 1 cp 0 quantity 1, bs 0 cp 0 quantity 2,
// bs 1 cp 0 quantity 1. Fields of a triple are single digits, so a quantity cannot pass 9. A text
// with too few triples leaves the remaining legs at zero.
Pattern ParsePattern(const char* text) {
  Pattern p;
  std::sscanf(text, "%d,%d", &p.legs, &p.targetClass);
  const char* c = std::strchr(text, ',');
  c = c ? std::strchr(c + 1, ',') : nullptr;
  for (int k = 0; c && k < p.legs && k < kMaxClLegs; ++k) {
    ++c;
    if (std::strlen(c) < 3) break;
    p.bs[k] = c[0] - '0';
    p.cp[k] = c[1] - '0';
    p.qty[k] = c[2] - '0';
    c = std::strchr(c, ',');
  }
  return p;
}

// Bytes read from a file may fill the array without a terminator; the last byte is given up for
// one.
void CutText(char* text, size_t size) { text[size - 1] = 0; }

bool Flag(LONG v) { return v == 0 || v == 1; }

bool Finite(float v) { return std::isfinite(v); }

int FindUnderlying(short setcode, const char* code) {
  if (!g_pHqDataMgr || !code[0]) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(code, setcode);
}

// The record with market and code of its underlying; FALSE when gpIndex names no security.
BOOL FillUnderlying(QQClChoseRecord* r) {
  const StockInfo* s =
      g_pHqDataMgr && r->gpIndex >= 0 ? g_pHqDataMgr->GetStockByIndex(r->gpIndex) : nullptr;
  if (!s) return FALSE;
  r->setcode = s->nMarket;
  // Cleared in full because the record is written to disk byte for byte, and snprintf leaves what
  // follows its terminator as it was.
  std::memset(r->code, 0, sizeof r->code);
  // The precision stops the read at the end of Code even when no terminator is found there.
  std::snprintf(r->code, sizeof r->code, "%.*s", (int)sizeof s->Code, s->Code);
  return TRUE;
}

// Up to 189 bytes of the file over the record; FALSE when it cannot be opened.
BOOL ReadOver(const char* path, QQClChoseRecord* r) {
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return FALSE;
  // A short file changes only the fields it reaches: 173 bytes leave mode and what follows at the
  // caller's values.
  std::fread(r, 1, sizeof *r, f);
  std::fclose(f);
  return TRUE;
}

}  // namespace

const QQClCatalogEntry& QQClCatalog(int number) {
  return kCatalog[number >= 0 && number < kQQClStrategies ? number : 0];
}

const char* QQClTypeName(int type) { return type >= 0 && type < kQQClTypes ? kTypeNames[type] : ""; }

int QQClTypeCount(int type) { return type >= 0 && type < kQQClTypes ? kTypeCounts[type] : 0; }

int QQClTypeFirst(int type) {
  int first = 0;
  for (int t = 0; t < type && t < kQQClTypes; ++t) first += kTypeCounts[t];
  return first;
}

int QQClStrategyNumber(int type, int outlook) {
  // An unknown type has a count of 0, so it fails here for whatever outlook is given. Type 3 with
  // outlook 2 gives 20 + 2 = 22.
  if (outlook < 0 || outlook >= QQClTypeCount(type)) return -1;
  return QQClTypeFirst(type) + outlook;
}

int QQClTargetClassOf(int number) {
  if (number < 0 || number >= kQQClStrategies) return -1;
  return ParsePattern(kCatalog[number].pattern).targetClass;
}

std::vector<std::string> QQClOutlookTexts(int type) {
  if (type == 2 || type == 3) return QQClDirectionTexts();
  std::vector<std::string> out;
  for (int k = 0; k < QQClTypeCount(type); ++k) out.push_back(kCatalog[QQClTypeFirst(type) + k].outlook);
  return out;
}

std::vector<QQClTemplate> BuildQQClTemplates() {
  const std::vector<std::string> dir = QQClDirectionTexts();
  std::vector<QQClTemplate> out;
  out.reserve(kQQClStrategies);
  for (int n = 0; n < kQQClStrategies; ++n) {
    const QQClCatalogEntry& e = kCatalog[n];
    const Pattern p = ParsePattern(e.pattern);
    QQClTemplate t;
    std::memset(&t.record, 0, sizeof t.record);
    t.targetClass = p.targetClass;
    QQClRecord& r = t.record;
    r.kind = n <= 15 ? 103 + n : 0;
    // The direction texts are indexed by the place within the type: number 21 is the second entry
    // of type 3 and takes text 1.
    const char* outlook = (e.type == 2 || e.type == 3) ? dir[(size_t)(n - QQClTypeFirst(e.type))].c_str()
                                                         : e.outlook;
    std::snprintf(r.name, sizeof r.name, "%s-%s", kTypeNames[e.type], outlook);
    r.legNum = p.legs;
    for (int k = 0; k < p.legs && k < kMaxClLegs; ++k) {
      r.legs[k].bs = (BYTE)p.bs[k];
      r.legs[k].cp = (BYTE)p.cp[k];
      r.legs[k].volume = p.qty[k];
    }
    out.push_back(t);
  }
  return out;
}

std::vector<std::string> LoadQQClDescriptions() {
  const std::string file = std::string(g_ProgramDir) + "idesc.dat";
  int num = (int)GetPrivateProfileIntA("QQCLBDYQ", "num", 0, file.c_str());
  if (num > kQQClStrategies) num = kQQClStrategies;
  std::vector<std::string> out(kQQClStrategies);
  // Keys count from 1 and the vector from 0. A num of 40 is cut to 28 above, and zero or a
  // negative one reads nothing.
  for (int i = 1; i <= num; ++i) {
    char key[16], text[300] = {};
    std::snprintf(key, sizeof key, "bdyq%d", i);
    GetPrivateProfileStringA("QQCLBDYQ", key, "", text, 299, file.c_str());
    out[(size_t)(i - 1)] = text;
  }
  return out;
}

QQClChoseRecord DefaultQQClChose() {
  QQClChoseRecord r;
  std::memset(&r, 0, sizeof r);
  r.gpIndex = -1;
  for (int k = 0; k < 4; ++k) r.itmCheck[k] = r.atmCheck[k] = r.otmCheck[k] = 1;
  const float lower[3] = {1, 1, 5}, upper[3] = {10, 10, 5};
  for (int g = 0; g < 3; ++g) {
    r.lowerBound[g] = lower[g];
    r.upperBound[g] = upper[g];
  }
  r.threshold = 60;
  r.topN = 5;
  return r;
}

void CheckQQClChose(QQClChoseRecord* r) {
  const QQClChoseRecord d = DefaultQQClChose();
  CutText(r->code, sizeof r->code);
  CutText(r->clName, sizeof r->clName);
  if (r->typeSel < 0 || r->typeSel >= kQQClTypes) r->typeSel = d.typeSel;
  // Checked after typeSel, on which its range depends: outlook 3 is valid for type 0 but falls
  // back to 0 for type 5, which has two.
  if (r->outlookSel < 0 || r->outlookSel >= QQClTypeCount(r->typeSel)) r->outlookSel = d.outlookSel;
  for (int k = 0; k < 4; ++k) {
    if (!Flag(r->itmCheck[k])) r->itmCheck[k] = d.itmCheck[k];
    if (!Flag(r->atmCheck[k])) r->atmCheck[k] = d.atmCheck[k];
    if (!Flag(r->otmCheck[k])) r->otmCheck[k] = d.otmCheck[k];
  }
  if (!Flag(r->riseOn)) r->riseOn = d.riseOn;
  if (!Flag(r->fallOn)) r->fallOn = d.fallOn;
  if (!Flag(r->rangeOn)) r->rangeOn = d.rangeOn;
  for (int g = 0; g < 3; ++g) {
    if (r->unitSel[g] != 0 && r->unitSel[g] != 1) r->unitSel[g] = d.unitSel[g];
    if (!Finite(r->lowerBound[g])) r->lowerBound[g] = d.lowerBound[g];
    if (!Finite(r->upperBound[g])) r->upperBound[g] = d.upperBound[g];
  }
  if (r->mode != 0 && r->mode != 1) r->mode = d.mode;
  if (r->rankKind != 0 && r->rankKind != 1) r->rankKind = d.rankKind;
  if (!Finite(r->targetPrice) || r->targetPrice < 0 || r->targetPrice > 10000)
    r->targetPrice = d.targetPrice;
  // The cap follows the mode settled above: a threshold of 250 is kept in mode 1 and becomes 60 in
  // mode 0.
  const float maxThreshold = r->mode == 1 ? 10000.0f : 100.0f;
  if (!Finite(r->threshold) || r->threshold < 0 || r->threshold > maxThreshold)
    r->threshold = d.threshold;
  if (r->topN < 0) r->topN = d.topN;
  r->gpIndex = FindUnderlying(r->setcode, r->code);
}

void LoadQQClChose() {
  if (g_QQClChoseLoaded) return;
  g_QQClChose = DefaultQQClChose();
  // The result is not needed: without a file the record simply stays at the defaults set above.
  ReadOver(QQDataPath(kChoseFile).c_str(), &g_QQClChose);
  CheckQQClChose(&g_QQClChose);
  g_QQClChoseLoaded = TRUE;
}

BOOL SaveQQClChose() {
  // Filled in on a copy, so the global choices stay untouched when gpIndex names no security.
  QQClChoseRecord r = g_QQClChose;
  if (!FillUnderlying(&r)) return FALSE;
  g_QQClChose = r;
  return WriteQQDataFile(kChoseFile, &r, sizeof r) ? TRUE : FALSE;
}

BOOL WriteQQClScheme(const char* path) {
  QQClChoseRecord r = g_QQClChose;
  if (!FillUnderlying(&r)) return FALSE;
  g_QQClChose = r;
  FILE* f = GbFileOpen(path, "wb");
  if (!f) return FALSE;
  const bool ok = std::fwrite(&r, 1, sizeof r, f) == sizeof r;
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered bytes may be written only then.
  return std::fclose(f) == 0 && ok ? TRUE : FALSE;
}

BOOL ReadQQClScheme(const char* path) {
  // Starts from the current choices, not the defaults, so fields beyond the end of a short file
  // keep their present values.
  QQClChoseRecord r = g_QQClChose;
  if (!ReadOver(path, &r)) return FALSE;
  CheckQQClChose(&r);
  g_QQClChose = r;
  return TRUE;
}

std::string QQClSchemePath(const std::string& chosen) {
  const size_t slash = chosen.find_last_of("\\/");
  const size_t dot = chosen.find_last_of('.');
  // A dot counts only after the last slash: "a.b\plan" becomes "a.b\plan.qes", while "plan.txt"
  // becomes "plan.qes".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? chosen.substr(0, dot) : chosen) + ".qes";
}

void QQClOutlookRange(const QQClChoseRecord& c, int group, float S, float* from, float* to) {
  const float a = c.lowerBound[group], b = c.upperBound[group];
  const float lo = std::min(a, b), hi = std::max(a, b);
  const bool price = c.unitSel[group] == 1;
  if (group == 0) {
    *from = price ? lo : S * (1 + lo / 100);
    *to = price ? hi : S * (1 + hi / 100);
  } else if (group == 1) {
    *from = price ? lo : S * (1 - hi / 100);
    *to = price ? hi : S * (1 - lo / 100);
  } else {
    *from = price ? a : S * (1 - a / 100);
    *to = price ? b : S * (1 + b / 100);
  }
}

float QQClUnderlyingPrice(int index, int* decimals) {
  if (decimals) *decimals = 2;
  const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return 0;
  CurrQuote q{};
  if (!g_pHqDataMgr->GetExtQuote(s, &q, nullptr, nullptr, nullptr)) g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  if (decimals) *decimals = GetPriceDecimals(s);
  return q.fNow > 0.00009f ? q.fNow : q.fPrevClose;
}
