// Security classes by market and code, the class mask bits, and the kind predicates.
#include "datastore/classify/stockclass.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/editions.h"
#include "app/predicates.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "platform/sys/cstring.h"

namespace {

// Classes securities by market number and code text, maps a class to its mask bit, and answers
// yes/no questions about a security's kind. GetStockClass hands market 0 to SzClass and market 1
// to ShClass; other markets get kClassOther. Many predicates are prefix tests built on Begins,
// which treats a null code as no match. A few also depend on shared state: the data manager
// g_pHqDataMgr, the edition flags, and the callback that SetQuickOrderGate installs for
// CanQuickTrade.
bool Begins(const char* code, const char* prefix) {
  return code && std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

// The prefix list must end with nullptr, because the loop has no other stop.
bool BeginsAny(const char* code, const char* const* prefixes) {
  for (; *prefixes; ++prefixes)
    if (Begins(code, *prefixes)) return true;
  return false;
}

// The mask bit of each class 0..21.
const WORD kClassBits[kStockClassCount] = {
    kClassMaskAShare,   kClassMaskWarrant, kClassMaskGovBond, kClassMaskCorpBond,
    kClassMaskOther,    kClassMaskOther,   kClassMaskFund,    kClassMaskBShare,
    kClassMaskSme,      kClassMaskGrowth,  kClassMaskOther,   kClassMaskAShare,
    kClassMaskWarrant,  kClassMaskGovBond, kClassMaskCorpBond, kClassMaskOther,
    kClassMaskOther,    kClassMaskFund,    kClassMaskBShare,  kClassMaskOther,
    kClassMaskOther,    kClassMaskNeeq};

// Used for membership only, so order is free. It is not the same set as kMainIndexOrder: 399007
// has a number there but is absent here.
const char* const kMainIndexCodes[] = {
    "000016", "000010", "000905", "000017", "999999", "999998", "999997", "000001", "000002",
    "000003", "000300", "000903", "399106", "399905", "399107", "399108", "399001", "399002",
    "399003", "399005", "399101", "399006", "399004", "399100", "399300", "399903", "399102"};

// The position is the value GetMainIndexNo returns, so inserting or moving an entry renumbers the
// ones after it.
const char* const kMainIndexOrder[] = {
    "999999", "000001", "399001", "399005", "399006", "399106", "399004", "399007", "399008",
    "000016", "000010", "000009", "399300", "000300", "399903", "000903", "000905", "399905"};

short SzClass(char c1, char c2, char c3) {
  switch (c1) {
    case '0':
      // The third character splits the "00" codes: "002001" is SME board, "000001" an A share.
      if (c2 == '0') return (c3 == '2' || c3 == '3' || c3 == '4') ? kClassSzSmeBoard
                                                                  : kClassSzAShare;
      if (c2 == '3' || c2 == '8') return kClassSzWarrant;
      return kClassOther;
    case '1':
      switch (c2) {
        case '0': return kClassSzGovBond;
        case '1': return kClassSzCorpBond;
        case '2': return kClassSzConvBond;
        case '3': return kClassSzRepo;
        // Takes in the "150", "159", "16" and "18" codes that the fund predicates below test by
        // prefix.
        case '5': case '6': case '7': case '8': return kClassSzFund;
        default: return kClassOther;
      }
    case '2': return kClassSzBShare;
    // Index codes such as "399001" land in kClassOther here, so the class alone does not reveal an
    // index.
    case '3': return c2 == '0' ? kClassSzGrowthBoard : kClassOther;
    case '4': case '8': return kClassSzNeeq;
    default: return kClassOther;
  }
}

short ShClass(const char* code, char c1, char c2, char c3) {
  switch (c1) {
    // Compared as a number: "010107" gives 10107 and is a government bond, "000300" gives 300 and
    // is kClassShOther. IsIndexCode uses the same limit of 1000, so the "0" codes below it are
    // indices.
    case '0': return std::atol(code) >= 1000 ? kClassShGovBond : kClassShOther;
    case '1': return (c2 == '2' || c2 == '3') ? kClassShCorpBond : kClassShConvBond;
    case '2': return kClassShRepo;
    case '5': return c2 == '8' ? kClassShWarrant : kClassShFund;
    case '6': return kClassShAShare;
    case '7': return (c2 == '5' || c2 == '7') ? kClassShGovBond : kClassShOther;
    case '9': return (c2 == '0' && c3 == '0') ? kClassShBShare : kClassShOther;
    default: return kClassShOther;
  }
}

bool HasLocalStocks() { return g_pHqDataMgr && g_pHqDataMgr->GetLocalStockCount() > 0; }

// The local prefixes count only in market 0 and only while the manager reports local stocks;
// otherwise the same code is not local.
bool LocalCode(const StockInfo* info, const char* prefix) {
  return info && info->nMarket == 0 && HasLocalStocks() && Begins(info->Code, prefix);
}

// While this is null, CanQuickTrade refuses everything its edition branches have not already
// decided.
QuickOrderGate g_quickOrderGate = nullptr;

}  // namespace

WORD GetClassMaskBit(int stockClass) {
  // Guards the table lookup; an unknown class number falls into the "other" bit.
  if (stockClass < 0 || stockClass >= kStockClassCount) return kClassMaskOther;
  return kClassBits[stockClass];
}

const char* GetMarketPrefix(int market) {
  if (market == 0) return "sz";
  if (market == 1) return "sh";
  return "ds";
}

short GetStockClass(short market, const char* code) {
  if (!code) code = "";
  // Each character is read only when the one before it is not the terminator, so a code shorter
  // than three characters is not read past its end and the rest count as 0.
  char c1 = code[0], c2 = c1 ? code[1] : 0, c3 = c2 ? code[2] : 0;
  if (market == 0) return SzClass(c1, c2, c3);
  if (market == 1) return ShClass(code, c1, c2, c3);
  return kClassOther;
}

BOOL IsIndexCode(const char* code, int market) {
  if (!code) return FALSE;
  if (market == 0) return Begins(code, "39");
  if (market == 1) {
    if (code[0] == '8') return TRUE;
    long value = std::atol(code);
    // "999999" passes the upper limit and "000300" the lower one, while "600000" passes neither.
    // An empty code converts to 0 and therefore counts as an index.
    return value > 989999 || value < 1000;
  }
  return FALSE;
}

BOOL IsIndexStock(const StockInfo* info) {
  return info && IsIndexCode(info->Code, info->nMarket);
}

BOOL IsBondClass(int c) { return (c >= 2 && c <= 5) || (c >= 13 && c <= 16); }

BOOL IsPlainShareClass(short market, const char* code) {
  // Must come before the class test: the class of "399001" is kClassOther, which the ranges below
  // would let through.
  if (IsIndexCode(code, market)) return FALSE;
  short c = GetStockClass(market, code);
  return !((c >= 1 && c <= 5) || (c >= 12 && c <= 16));
}

BOOL IsSectorIndexCode(const char* code, BOOL include8800) {
  static const char* const kPrefixes[] = {"880", "888", "889", "898", nullptr};
  if (!BeginsAny(code, kPrefixes)) return FALSE;
  // With the flag off "880001" is refused, while "880301" is still accepted.
  if (Begins(code, "8800")) return include8800 ? TRUE : FALSE;
  return TRUE;
}

BOOL Is880Code(const char* code) { return Begins(code, "880"); }

int g_bComboCodeOrders = 0;

BOOL Is888Code(const StockInfo* info) {
  return g_bComboCodeOrders && info && (info->nMarket == 0 || info->nMarket == 1) && Begins(info->Code, "888");
}

BOOL IsGzIndexCode(const StockInfo* info) {
  return info && info->nMarket == 44 && Begins(info->Code, "89900");
}

BOOL IsGradedFund(const StockInfo* info) {
  static const char* const kPrefixes[] = {"150", "502", "503", nullptr};
  return info && info->nMarket <= 1 && BeginsAny(info->Code, kPrefixes);
}

namespace {
// Needs a non-null record. The sixth character must be "0", so "510300" passes and "510301" does
// not.
bool ShEtfRule(const StockInfo* info) {
  static const char* const kPrefixes[] = {"510", "511", "512", "513", "518", nullptr};
  return info->nMarket == 1 && BeginsAny(info->Code, kPrefixes) && info->Code[5] == '0';
}
}  // namespace

BOOL IsEtfCode(const StockInfo* info) {
  if (!info) return FALSE;
  if (info->nMarket == 0) return Begins(info->Code, "159");
  return ShEtfRule(info);
}

BOOL IsListedFundCode(const StockInfo* info) {
  // This exclusion is one difference from IsEtfCode; the other is the wider "16" prefix in market
  // 0.
  if (!info || IsInSpecialStockList(info)) return FALSE;
  if (info->nMarket == 0) return Begins(info->Code, "159") || Begins(info->Code, "16");
  return ShEtfRule(info);
}

BOOL IsFundCode(const StockInfo* info) {
  if (!info) return FALSE;
  static const char* const kSz[] = {"18", "150", "16", nullptr};
  static const char* const kSh[] = {"500", "501", "502", "503", nullptr};
  if (info->nMarket == 0 && BeginsAny(info->Code, kSz)) return TRUE;
  if (info->nMarket == 1 && BeginsAny(info->Code, kSh)) return TRUE;
  // Codes the lists above leave out, such as "159" in market 0 or "510300" in market 1, are still
  // accepted here.
  return IsEtfCode(info);
}

BOOL IsInSpecialStockList(const StockInfo* info) {
  if (!info || !g_pHqDataMgr) return FALSE;
  // The list is looked up by the security's index in the store, which is why nothing is a member
  // without a manager.
  return IsFeatureListMember("货币ETF", g_pHqDataMgr->GetIndexOf(info)) ? TRUE : FALSE;
}

BOOL IsMainIndex(const StockInfo* info) {
  // Keeps equal codes of the two markets apart: "000001" is an index in market 1, but in market 0
  // an index code must begin with "39", so there it is refused.
  if (!IsIndexStock(info)) return FALSE;
  for (const char* code : kMainIndexCodes)
    if (std::strcmp(info->Code, code) == 0) return TRUE;
  return FALSE;
}

int GetMainIndexNo(const StockInfo* info) {
  if (!IsIndexStock(info)) return -1;
  for (int i = 0; i < static_cast<int>(sizeof kMainIndexOrder / sizeof *kMainIndexOrder); ++i)
    if (std::strcmp(info->Code, kMainIndexOrder[i]) == 0) return i;
  return -1;
}

BOOL IsLocalIndexCode(const StockInfo* info) { return LocalCode(info, "393"); }
BOOL IsLocal397Code(const StockInfo* info) { return LocalCode(info, "397"); }
BOOL IsLocalExternCode(const StockInfo* info) { return LocalCode(info, "394"); }
BOOL IsLocalInstrument(const StockInfo* info) {
  return IsLocalIndexCode(info) || IsLocal397Code(info) || IsLocalExternCode(info);
}

BOOL IsFundFlowGp(const StockInfo* info, BOOL aSharesOnly) {
  if (!info) return FALSE;
  const short c = GetStockClass(info);
  if (c == kClassSzAShare || c == kClassSzSmeBoard || c == kClassSzGrowthBoard ||
      c == kClassShAShare)
    return TRUE;
  // Everything below widens the answer beyond the A-share classes, so this exit has to stay
  // between the two class tests.
  if (aSharesOnly) return FALSE;
  if (c == kClassSzWarrant || c == kClassSzBShare || c == kClassShWarrant || c == kClassShBShare)
    return TRUE;
  static const char* const kPrefixes[] = {"15", "18", "50", "880", nullptr};
  static const char* const kEtfPrefixes[] = {"510", "511", "512", "513", "518", nullptr};
  static const char* const kIndices[] = {"399001", "999999", "399300", "000300", "399005",
                                         "399006", "399903", "000903", nullptr};
  const char* code = info->Code;
  // From here on the code text decides without the market, except for "000001" at the end.
  if (BeginsAny(code, kPrefixes)) return TRUE;
  if (BeginsAny(code, kEtfPrefixes) && code[5] == '0') return TRUE;
  for (const char* const* p = kIndices; *p; ++p)
    if (std::strcmp(code, *p) == 0) return TRUE;
  // In market 0 "000001" has already returned TRUE as an A share, so the market test settles it
  // for the others, and only market 1 passes.
  return info->nMarket == 1 && std::strcmp(code, "000001") == 0;
}

BOOL IsFuturesMarket(int market, BOOL include42) {
  return market == 28 || market == 29 || market == 30 || market == 47 ||
         (include42 && market == 42);
}

BOOL IsFuturesStock(const StockInfo* info, BOOL include42) {
  return info && IsFuturesMarket(info->nMarket, include42);
}

BOOL IsIndexFuturesIndexCode(const char* code) {
  if (!code) return FALSE;
  for (const char* index : {"IF300", "IH50", "IC500"})
    if (strcasecmp(code, index) == 0) return TRUE;
  return FALSE;
}

BOOL IsFuturesContractCode(const StockInfo* info) {
  if (!info || !IsFuturesMarket(info->nMarket, FALSE)) return FALSE;
  // "IF300" has five characters and would pass the length test below, so the index entries are
  // removed first.
  if (IsIndexFuturesIndexCode(info->Code)) return FALSE;
  size_t len = strnlen(info->Code, sizeof info->Code);
  return len == 5 || len == 6;
}

int GetOptionUnderlyingMarket(int market) {
  switch (market) {
    case 4: return 28;
    case 5: return 29;
    case 6: return 30;
    // Any market other than 4, 5 and 6 gets 47; the caller must make sure it passes an option
    // market.
    default: return 47;
  }
}

BOOL IsSpecialMarketKind(int market, BOOL with8and9, BOOL with24and26) {
  if (market >= 4 && market <= 7) return TRUE;
  if (with8and9 && (market == 8 || market == 9)) return TRUE;
  if (with24and26 && (market == 24 || market == 26)) return TRUE;
  return FALSE;
}

BOOL IsStockLikeMarket(int g) {
  return (g >= 0 && g <= 17) || (g >= 38 && g <= 44) || g == 48 || g == 49;
}

BOOL IsExtGroupInMenu(int g) {
  if (g >= 150) return TRUE;
  if ((g >= 10 && g <= 13) || (g >= 36 && g <= 44) || g == 48 || g == 49) return FALSE;
  return TRUE;
}

int GetWarrantDirection(const StockInfo* info) {
  if (!info) return 0;
  size_t len = strnlen(info->Name, sizeof info->Name);
  if (len < 3) return 0;
  // The name is double-byte text: its last two characters are looked at, so that a trail byte
  // 0x50 (as in "周") is not taken for a "P".
  size_t lastAt = 0, lastLen = 0, prevAt = 0, prevLen = 0;
  for (size_t i = 0; i < len;) {
    // A lead byte in the last position counts as a single character, so the walk never steps past
    // len.
    size_t n = QelIsLeadByte(static_cast<unsigned char>(info->Name[i])) && i + 1 < len ? 2 : 1;
    prevAt = lastAt;
    prevLen = lastLen;
    lastAt = i;
    lastLen = n;
    i += n;
  }
  auto isP = [info](size_t at, size_t n) { return n == 1 && info->Name[at] == 'P'; };
  // A name ending in "P1" gives -1 through the second to last character. 1 means only that no "P"
  // was found, not that the name was recognised as a call.
  return isP(lastAt, lastLen) || isP(prevAt, prevLen) ? -1 : 1;
}

void SetQuickOrderGate(QuickOrderGate gate) { g_quickOrderGate = gate; }

BOOL CanQuickTrade(const StockInfo* info) {
  if (!info) return FALSE;
  if (g_DZVerType == 1 && info->nMarket == 51) return TRUE;
  // This edition decides by index and market alone and never asks the gate.
  if (g_QSWTVersion) {
    if (IsIndexStock(info)) return FALSE;
    return info->nMarket <= 1;
  }
  // Steps 3 to 5 apply only while trading may take the order.
  if (!g_quickOrderGate || !g_quickOrderGate()) return FALSE;
  // Has to precede the index test: in market 1 a code beginning with "8" counts as an index, so
  // "888" orders would be refused there.
  if (Is888Code(info)) return TRUE;
  if (IsIndexStock(info)) return FALSE;
  if (info->nMarket <= 1 || info->nMarket == 71) return TRUE;
  if (IsGlobalIndexStock(info)) return TRUE;
  // In this edition the type settles the matter and the flag record is not consulted.
  if (g_HKVersion) return info->nType == 2;
  // The Hong Kong-connect mark of the security's flag record (RefreshExtMarks).
  const StockFlagRec* flag =
      g_pHqDataMgr ? g_pHqDataMgr->GetTfzByIndex(g_pHqDataMgr->GetIndexOf(info)) : nullptr;
  // A security without a flag record is refused.
  return flag && flag->Flag[3] ? TRUE : FALSE;
}

BOOL IsAmountMeaningful(const StockInfo* info, const CurrQuote* quote) {
  if (!info) return FALSE;
  int market = info->nMarket;
  if (market <= 1) return TRUE;
  if ((market >= 23 && market <= 26) || market == 14) return FALSE;
  // Looks at bits 13 and 14 as one number: 0x2000 gives 1 and returns FALSE, 0x6000 gives 3 and
  // goes on. Without a quote the test is skipped.
  if (quote && ((quote->wFlags >> 13) & 3) == 1) return FALSE;
  if (info->nType == 2 && market != 71) {
    return HasHKQuoteRight() || g_byDsHKGrant ? TRUE : FALSE;
  }
  return TRUE;
}

BOOL MatchMarketCodeKey(const char* key, const char* code, int market) {
  if (!key || !code) return FALSE;
  // The code starts at the second byte. For market 0 the first byte is zero, so the key cannot be
  // handled as an ordinary string, and it must hold at least two bytes.
  if (std::strcmp(key + 1, code) != 0) return FALSE;
  return market > 1 || static_cast<unsigned char>(key[0]) == market;
}

BOOL MatchIndexMarket(int indexA, int marketA, int indexB, int marketB) {
  if (indexA != indexB) return FALSE;
  // Only marketB chooses the rule: when it is neither 0 nor 1, equal indices are enough and
  // marketA is ignored.
  return (marketB != 0 && marketB != 1) || marketA == marketB;
}
