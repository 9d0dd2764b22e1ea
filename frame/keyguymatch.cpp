// The keyboard wizard's matcher and row formatter over a KeyGuySource, and its fixed tables.
#include "frame/keyguymatch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/keyfunctable.h"

// Turns a typed text into a list of integer result codes and those codes into display lines with a
// kind and code for ExecKeyGuyResult. A code is the base of a range plus a position in the table
// or source list of that range, so MatchKeyGuyText and FormatKeyGuyRow must agree on bases and
// table order. Matches are stored in search order, which is the order of the rows, and the search
// ends as soon as the caller's array is full. The digits of a futures order do not fit in a code;
// they wait in s_orderCode between matching and formatting. The Find functions go the other way,
// from a name to its code.
const KeyGuyPair kChartTypes[6] = {{"K", "K线(空心阳线)"}, {"KR", "K线(实心阳线)"},
                                   {"BAR", "美国线"},      {"CLOSE", "收盘线"},
                                   {"SCLOSE", "收盘站线"}, {"MTOW", "宝塔线"}};

// The position in this table is part of the result code (kKgSpecial plus index), so reordering
// entries changes what existing codes mean. The loops over it use the literal 8.
const KeyGuyPair kSpecialIndicators[8] = {
    {"EQUVOL", "等量图"}, {"EQUK", "等量Ｋ线"},     {"CAN", "压缩图"},   {"OX", "圈叉图"},
    {"OXHL", "高低圈叉图"}, {"TPO", "四度空间"}, {"TBL", "新三价线"}, {"TOW", "宝塔线"}};

// Several regions share a key, so rows are told apart by position, not by key. Typing "HN" lists
// the three HNBK rows and also HLJ, because the fuzzy match lets N stand for L.
const KeyGuyPair kRegionTable[32] = {
    {"HLJ", "黑龙江"},    {"XJBK", "新疆板块"}, {"JLBK", "吉林板块"}, {"GSBK", "甘肃板块"},
    {"LLBK", "辽宁板块"}, {"QHBK", "青海板块"}, {"BJBK", "北京板块"}, {"SXBK", "陕西板块"},
    {"TJBK", "天津板块"}, {"GXBK", "广西板块"}, {"HBBK", "河北板块"}, {"GDBK", "广东板块"},
    {"HNBK", "河南板块"}, {"LXBK", "宁夏板块"}, {"SDBK", "山东板块"}, {"SHBK", "上海板块"},
    {"SXBK", "山西板块"}, {"SZBK", "深圳板块"}, {"HBBK", "湖北板块"}, {"FJBK", "福建板块"},
    {"HNBK", "湖南板块"}, {"JXBK", "江西板块"}, {"SCBK", "四川板块"}, {"AHBK", "安徽板块"},
    {"CQBK", "重庆板块"}, {"JSBK", "江苏板块"}, {"YNBK", "云南板块"}, {"ZJBK", "浙江板块"},
    {"GZBK", "贵州板块"}, {"HNBK", "海南板块"}, {"XZBK", "西藏板块"}, {"NMBK", "内蒙板块"}};

namespace {

// Four characters and a terminator, written by MatchFullMode when a futures order text matches. A
// search gives at most one such row, so one buffer is enough; it keeps its content until the next
// match of that sort.
char s_orderCode[5] = {};

// The stored text begins with the typed one (the typed length).
bool Prefix(const char* stored, const char* typed, int n) {
  // A stored key shorter than the typed text fails at its terminator: "KR" finds KR but not K.
  // Case matters here, unlike in PrefixNoCase.
  return stored && std::strncmp(stored, typed, static_cast<size_t>(n)) == 0;
}
bool PrefixNoCase(const char* stored, const char* typed, int n) {
  return stored && strncasecmp(stored, typed, static_cast<size_t>(n)) == 0;
}
bool Contains(const char* stored, const char* typed) {
  return stored && std::strstr(stored, typed) != nullptr;
}
bool AllDigits(const char* t) {
  if (!*t) return false;
  for (; *t; ++t)
    if (*t < '0' || *t > '9') return false;
  return true;
}
// Decides in which of the two passes of MatchDomestic a security is listed.
bool IsAShareClass(short c) {
  return c == kClassSzAShare || c == kClassSzSmeBoard || c == kClassSzGrowthBoard ||
         c == kClassShAShare;
}
// MatchPattern returns 0 for a match, hence the comparison.
bool Fuzzy(const char* pattern, const char* text, int n) {
  return MatchPattern(pattern, text, n, 1) == 0;
}
std::string Py(const std::string& name, int letters) {
  return GetQelPYStr(name.c_str(), letters);
}

// The code list under construction; Add reports when it is full.
struct Codes {
  int* out;
  int max;
  int count = 0;
  // True means the list is full, not that the code was refused: with room for two, the second call
  // stores its code and returns true. Callers therefore stop at once on true without losing the
  // match just found.
  bool Add(int code) {
    if (count < max) out[count++] = code;
    return count >= max;
  }
  bool Full() const { return count >= max; }
  // A linear scan, so it is asked only after a text match, in the one pass that can meet
  // securities listed before.
  bool Has(int code) const {
    for (int i = 0; i < count; ++i)
      if (out[i] == code) return true;
    return false;
  }
};

// The global index of a shortcut or former-name security: indices of 20000 and more become
// 53000 + j of the first extended security j of that index that is not hidden.
int ToResultCode(const KeyGuySource& src, int index) {
  if (index < 0) return -1;
  if (index < kExtIndexBase) return index;
  // With the base of 20000, index 20007 is extended security 7 and becomes 53007. A missing or
  // hidden one gives -1, and the caller goes on with the ordinary search.
  const int j = index - kExtIndexBase;
  const StockInfo* s = src.Ext(j);
  if (!s || IsHiddenExtSecurity(*s)) return -1;
  return kKgExtStock + j;
}

// Function-table rows left out by the features of the edition.
bool FuncRowAllowed(const KeyGuyShortcut& r, const KeyGuyFlags& f) {
  // The tests below are independent and a row must pass all that cover its id. Rows of kinds other
  // than 0 and 2 are always allowed.
  const int id = r.nFunction;
  if (r.nKind == 0) {
    if (id == 1107 && !(f.hkRight && f.hkMarket)) return false;
    if (id == 1038 && !f.futuresModule) return false;
    if ((id == 1002 || (id >= 1006 && id <= 1009)) && f.brokerTradeModule) return false;
    if ((id == 1004 || (id >= 1041 && id <= 1049)) && !f.oneKeyGrid) return false;
    // Ids 1008 and 1009 are also covered by the broker trade test above, so they need both that
    // module absent and one of these three conditions.
    if ((id == 1008 || id == 1009 || id == 1035 || id == 1036) &&
        !(f.marginFlag == 1 || f.brokerEdition == 10 || f.brokerEdition == 20))
      return false;
    if ((id == 1051 || id == 1052) && !(f.marginFlag != 1 && f.hasBatchZQ)) return false;
  } else if (r.nKind == 2) {
    // Numbered entries are shown only as far as they exist: id 303 needs an oftenUseCount of at
    // least 3, and id 805 below needs a periodCount of at least 5.
    if (id >= 301 && id <= 350 && id - 300 > f.oftenUseCount) return false;
    if (id >= 801 && id <= 825 && id - 800 > f.periodCount) return false;
  }
  return true;
}

// Searches everything that is not a security: functions, layouts, links, indicators, categories
// and sectors. Returns true once the list is full, which ends the whole search. With kKgSectors
// the first block is skipped and only the sector part runs.
bool MatchFullMode(const KeyGuySource& src, const char* text, int n, int marketKind, bool chinese,
                   bool digits, Codes& c) {
  const KeyGuyFlags& f = src.Flags();
  if (marketKind != kKgSectors) {
    // Products have no typed key, so they are found only by a text starting with a double-byte
    // character, anywhere in the name.
    if (f.productList && chinese) {
      for (int j = 0; j < src.ProductCount(); ++j) {
        std::string name;
        bool enabled = false;
        if (src.ProductEntry(j, &name, &enabled) && enabled && Contains(name.c_str(), text) &&
            c.Add(kKgProduct + j))
          return true;
      }
    }
    for (int k = 0; k < 6; ++k)
      if (Prefix(kChartTypes[k].key, text, n) && c.Add(kKgChartType + k)) return true;
    // Starts at row 1 because code kKgFuncRow itself, row 0, is what MatchKeyGuyText adds when
    // nothing was found and the extended market is not connected.
    for (int row = 1; row < kKeyFuncUsedRows; ++row) {
      const KeyGuyShortcut& r = g_KeyFuncTable[row];
      if (!FuncRowAllowed(r, f)) continue;
      // Table fields are copied by their size into zeroed buffers, so the bytes behind them end
      // the string. Widening a field means widening its buffer here and in FormatKeyGuyRow.
      char key[9] = {};
      std::memcpy(key, r.acCode, sizeof r.acCode);
      char desc[41] = {};
      std::memcpy(desc, r.acText, sizeof r.acText);
      if ((Prefix(key, text, n) || (chinese && Contains(desc, text))) && c.Add(kKgFuncRow + row))
        return true;
    }
    for (int j = 0; j < src.LayoutCount(); ++j) {
      std::string key = src.LayoutKey(j), stem = src.LayoutStem(j), name = src.LayoutName(j);
      if ((Prefix(key.c_str(), text, n) || PrefixNoCase(stem.c_str(), text, n) ||
           (chinese && Contains(name.c_str(), text))) &&
          c.Add(kKgLayout + j))
        return true;
    }
    // An area entry is offered only when its link starts with http, whatever its key.
    for (int i = 0; i < src.AreaCount(); ++i) {
      std::string key, name, link;
      if (src.AreaEntry(i, &key, &name, &link) && PrefixNoCase(link.c_str(), "http", 4) &&
          Prefix(key.c_str(), text, n) && c.Add(kKgAreaLink + i))
        return true;
    }
    // A point and four characters: ".0000", or a first digit of 1 to 4 as in ".1023", which leaves
    // "1023" in s_orderCode. The length test guarantees the four bytes copied below.
    if (f.futuresModule && n == 5 && text[0] == '.' &&
        (std::strcmp(text, ".0000") == 0 || (text[1] >= '1' && text[1] <= '4')) &&
        f.futuresLoggedIn) {
      std::memcpy(s_orderCode, text + 1, 4);
      s_orderCode[4] = 0;
      if (c.Add(kKgFuturesOrder)) return true;
    }
    // A single typed digit skips indicators, experts and the two stock lists; two digits or any
    // other text searches them.
    if (!digits || n > 1) {
      for (int i = 0; i < src.IndicatorCount(0); ++i) {
        std::string name, desc;
        if (!src.IndicatorInfo(0, i, &name, &desc)) continue;
        // An indicator is found by its name as typed or by the pinyin letters of that name.
        if ((Prefix(name.c_str(), text, n) || Prefix(Py(name, 8).c_str(), text, n)) &&
            c.Add(kKgIndicator + i))
          return true;
      }
      for (int i = 0; i < 8; ++i)
        if (Prefix(kSpecialIndicators[i].key, text, n) && c.Add(kKgSpecial + i)) return true;
      for (int i = 0; i < src.IndicatorCount(2); ++i) {
        std::string name, desc;
        if (!src.IndicatorInfo(2, i, &name, &desc)) continue;
        if ((Prefix(name.c_str(), text, n) || Prefix(Py(name, 8).c_str(), text, n)) &&
            c.Add(kKgExpert + i))
          return true;
      }
      // Any beginning of the key will do, so "Z", "ZX" and "ZXG" all give this row.
      if (Prefix("ZXG", text, n) && c.Add(kKgMyStocks)) return true;
      if (Prefix("TJG", text, n) && c.Add(kKgCondStocks)) return true;
    }
    char num[16];
    for (int i = 0, count = src.CategoryCount(); i < count; ++i) {
      const int h = src.CategoryNumber(i);
      if (h <= 0) continue;
      // Category 5 is listed by ".605" and ranked by "805", and beginnings such as ".60" match
      // too. FormatKeyGuyRow prints the same sums, so both places must keep 600 and 800. The
      // ranking also needs the extended market connected.
      std::snprintf(num, sizeof num, ".%d", h + 600);
      if (Prefix(num, text, n) && c.Add(kKgCategoryList + h)) return true;
      std::snprintf(num, sizeof num, "%d", h + 800);
      if (f.dsConnected && Prefix(num, text, n) && c.Add(kKgCategoryRank + h)) return true;
    }
  }
  // Sectors.
  const int customs = src.CustomSectorCount();
  // The first nine custom sectors answer to the numbers 51 to 59: k = 0 gives "51". Typing just
  // "5" lists them all.
  for (int k = 0; k < 9 && k < customs; ++k) {
    const char num[3] = {'5', static_cast<char>('1' + k), 0};
    if (Prefix(num, text, n) && c.Add(kKgSector + k)) return true;
  }
  for (int k = 0; k < customs; ++k)
    if (PrefixNoCase(src.CustomSectorStem(k).c_str(), text, n) && c.Add(kKgSector + k))
      return true;
  // Searches one sector list by pinyin and returns true when the result list is full. Base plus
  // position must stay within the range SectorNameOf has for the same list, or the row gets no
  // name.
  const auto list = [&](int which, int base, int letters, int mode) {
    for (int i = 0; i < src.SectorCount(which); ++i) {
      std::string py = Py(src.SectorName(which, i), letters);
      // Mode 0 swaps similar letters and takes "?" as any character, mode 1 takes only the "?",
      // and mode 2 is a plain prefix regardless of case.
      const bool hit = mode == 0   ? MatchPattern(py.c_str(), text, n, 1) == 0
                       : mode == 1 ? MatchPattern(py.c_str(), text, n, 0) == 0
                                   : PrefixNoCase(py.c_str(), text, n);
      if (hit && c.Add(base + i)) return true;
    }
    return false;
  };
  if (list(KeyGuySource::kIndustries, kKgIndustry, 19, 0)) return true;
  for (int r = 0; r < 32; ++r)
    if (Fuzzy(kRegionTable[r].key, text, n) && c.Add(kKgRegion + r)) return true;
  if (list(KeyGuySource::kConcepts, kKgConcept, 8, 0) ||
      list(KeyGuySource::kStyles, kKgStyle, 8, 1) ||
      list(KeyGuySource::kIndexMembers, kKgIndexMember, 8, 1) ||
      list(KeyGuySource::kCombinations, kKgCombination, 8, 2))
    return true;
  // Hong Kong sectors, and the US ones below, need two characters. A bare "BK." becomes the single
  // "?" and so does not list them.
  if (f.hkMarket && n > 1 &&
      (list(KeyGuySource::kHkIndustries, kKgHkIndustry, 19, 0) ||
       list(KeyGuySource::kHkSectors, kKgHkSector, 19, 1)))
    return true;
  if (f.usMarket && n > 1 &&
      (list(KeyGuySource::kUsIndustries, kKgUsIndustry, 19, 0) ||
       list(KeyGuySource::kUsSectors, kKgUsSector, 19, 1)))
    return true;
  return false;
}

// Takes the text at the start of the code or right after an underscore, so "ABC" finds both ABC1
// and X_ABC.
bool CodeOrUnderscore(const StockInfo& s, const char* text, int n) {
  if (PrefixNoCase(s.Code, text, n)) return true;
  char probe[24];
  std::snprintf(probe, sizeof probe, "_%s", text);
  return Contains(s.Code, probe);
}

// Names of securities are held in their display form: a typed text is compared with them in
// that form too.
bool MatchDomestic(const KeyGuySource& src, const char* text, int n, const char* shown,
                   bool digits, Codes& c) {
  // The display form can differ in length from the typed text, so name comparisons use this length
  // and pinyin comparisons use n.
  const int sn = static_cast<int>(std::strlen(shown));
  const int count = src.DomesticCount();
  if (digits) {
    char search[16] = {};
    // Short numbers are first completed to full codes: "2594" to 002594 and "519" to 600519. Other
    // lengths leave the buffer empty, which skips the loop below.
    if (n == 4) std::snprintf(search, sizeof search, "00%s", text);
    else if (n == 3) std::snprintf(search, sizeof search, "600%s", text);
    const int sn = static_cast<int>(std::strlen(search));
    if (sn) {
      for (int i = 0; i < count; ++i) {
        const StockInfo* s = src.Domestic(i);
        if (s && PrefixNoCase(s->Code, search, sn) && c.Add(i)) return true;
      }
    }
    // A shares come first, everything else in the second pass.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < count; ++i) {
        const StockInfo* s = src.Domestic(i);
        // Leaves out the code already added by the completion above.
        if (!s || std::strcmp(s->Code, search) == 0) continue;
        const bool a = IsAShareClass(GetStockClass(s));
        if (pass == 0 && a) {
          // One digit must be the first of the code, while more may stand anywhere in it. Typing
          // 0519 thus lists 000519 by completion and then 600519 because it contains 0519.
          // Securities that are not A shares must begin with the text.
          if ((n == 1 ? s->Code[0] == text[0] : Contains(s->Code, text)) && c.Add(i)) return true;
        } else if (pass == 1 && !a) {
          if (PrefixNoCase(s->Code, text, n) && c.Add(i)) return true;
        }
      }
    }
    return false;
  }
  char star[24];
  // Lets a text starting with ST reach A shares whose pinyin has a star in front: "STAB" is also
  // tried as "*STAB", one character longer.
  std::snprintf(star, sizeof star, "*%s", text);
  const bool st = strncasecmp(text, "ST", 2) == 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const StockInfo* s = src.Domestic(i);
      if (!s) continue;
      const bool a = IsAShareClass(GetStockClass(s));
      if (a != (pass == 0)) continue;
      // A sector index without sector data is not listed.
      if (!a && Is880Code(s->Code) && !src.HasSectorData(i)) continue;
      char py[10] = {};
      std::memcpy(py, s->PyCode, sizeof s->PyCode);
      bool hit = Fuzzy(py, text, n) || Fuzzy(s->Name, shown, sn) ||
                 (n >= 3 && (py[0] == 'N' || py[0] == '*') && Fuzzy(py + 1, text, n)) ||
                 (a && st && Fuzzy(py, star, n + 1));
      if (hit && c.Add(i)) return true;
    }
  }
  // Former names are searched by their pinyin only, after all current names.
  for (int i = 0; i < src.FormerCount(); ++i) {
    const RenameRecord* r = src.Former(i);
    if (!r) continue;
    char old[10] = {};
    std::memcpy(old, r->OldName, sizeof r->OldName);
    char code[8] = {};
    std::memcpy(code, r->Code, sizeof r->Code);
    if (!Fuzzy(Py(old, 8).c_str(), text, n)) continue;
    const int index = src.ResolveSecurity(r->nMarket, code);
    // ResolveSecurity gives one index for both lists: below kExtIndexBase it is domestic, from
    // there on extended, and negative means not found.
    const StockInfo* s = index >= 0 && index < kExtIndexBase ? src.Domestic(index)
                         : index >= kExtIndexBase          ? src.Ext(index - kExtIndexBase)
                                                           : nullptr;
    const char* oldShown = ToTradStr(old);
    // A record is listed only if its security still exists under a different name. Current names
    // are in display form, so the old one is converted before the comparison.
    if (s && std::strcmp(s->Name, oldShown ? oldShown : old) != 0 && c.Add(kKgFormerName + i))
      return true;
  }
  return false;
}

}  // namespace

// Compares the first n characters of text with the start of pattern and returns 0 for a match, as
// strcmp does. With fuzzy set, Z and C are interchangeable, as are N and L: "CG" matches "ZGYH"
// then and fails otherwise. A "?" on either side fits any character, and n = 0 matches everything.
int MatchPattern(const char* pattern, const char* text, int n, int fuzzy) {
  bool ended = false;
  for (int i = 0; i < n; ++i) {
    // Once the pattern has ended it is not read further. The remaining typed characters then fail
    // unless they are "?".
    const char p = ended ? '\0' : pattern[i];
    if (!p) ended = true;
    const char t = text[i];
    if (p == '?' || t == '?') continue;
    if (p == t) continue;
    if (fuzzy && ((p == 'Z' && t == 'C') || (p == 'C' && t == 'Z') || (p == 'N' && t == 'L') ||
                  (p == 'L' && t == 'N')))
      continue;
    return 1;
  }
  return 0;
}

// Tells whether an extended security belongs to the market kind searched. There is no clause for
// kKgSectors, so the general extended passes add nothing for it; the sector block of
// MatchKeyGuyText does its own selection.
bool IsInKeyGuyFilter(const StockInfo& s, int kind) {
  const int market = s.nMarket, cls = s.nType;
  return kind == kKgAllMarkets || ((market == 0 || market == 1) && kind == kKgHomeOnly) ||
         (cls == 3 && kind == kKgFutures) ||
         (kind == kKgHongKong && market != 32 && (cls == 2 || market == 27)) ||
         ((cls == 8 || cls == 9) && kind == kKgFu) || (market == 74 && kind == kKgUs) ||
         (cls == 12 && kind == kKgOptions);
}

// These securities are listed after the domestic ones. The two code passes of MatchKeyGuyText test
// this flag in opposite ways, so neither repeats a row of the other.
bool IsDeferredExtSecurity(const StockInfo& s) {
  return (s.nType >= 8 && s.nType <= 11) || s.nMarket == 39 || s.nMarket == 62 ||
         s.nMarket == 74;
}

// The top bit of cDetail marks a hidden security; the extended passes of MatchKeyGuyText leave
// such entries out.
bool IsHiddenExtSecurity(const StockInfo& s) {
  return (static_cast<BYTE>(s.cDetail) & 0x80) != 0;
}

// Points into the static buffer, so the next matching futures order text changes what the caller
// sees; copy it to keep it.
const char* GetKeyGuyOrderCode() { return s_orderCode; }

// Fills codes and returns their number, 0 for null or empty input. The text must be writable
// because a market prefix is cut off in place. Rows come as the exact shortcut, then functions and
// sectors, extended securities, domestic ones, and last the deferred extended ones with the
// matches by name.
int MatchKeyGuyText(const KeyGuySource& src, char* text, int fullMode, int marketKind,
                    int maxCount, int* codes, int indicatorOnly) {
  if (!text || !codes || maxCount <= 0) return 0;
  if (maxCount > kKeyGuyMaxCodes) maxCount = kKeyGuyMaxCodes;
  int n = static_cast<int>(std::strlen(text));
  if (n < 1) return 0;
  Codes c{codes, maxCount};
  // Searches nothing but indicators and special indicators, and returns before prefixes such as
  // "HK." are interpreted.
  if (indicatorOnly) {
    for (int i = 0; i < src.IndicatorCount(0); ++i) {
      std::string name, desc;
      if (src.IndicatorInfo(0, i, &name, &desc) &&
          (Prefix(name.c_str(), text, n) || Prefix(Py(name, 8).c_str(), text, n)) &&
          c.Add(kKgIndicator + i))
        return c.count;
    }
    for (int i = 0; i < 8; ++i)
      if (Prefix(kSpecialIndicators[i].key, text, n) && c.Add(kKgSpecial + i)) return c.count;
    return c.count;
  }
  struct PrefixRule {
    const char* prefix;
    int kind;
    const char* alone;
    bool keepFull;
  };
  // The third value is the text searched when only the prefix was typed. BK. alone keeps full
  // mode, because sectors are found by MatchFullMode.
  static const PrefixRule kPrefixes[] = {{"FU.", kKgFu, "0", false},
                                         {"QH.", kKgFutures, "I", false},
                                         {"QQ.", kKgOptions, "1", false},
                                         {"HK.", kKgHongKong, "0", false},
                                         {"US.", kKgUs, "A", false},
                                         {"BK.", kKgSectors, "?", true}};
  bool prefixGiven = false;
  // A prefix counts only when the caller set no market kind, so a restricted search cannot be
  // widened by typing one.
  if (marketKind == kKgAllMarkets && n > 2) {
    for (const PrefixRule& p : kPrefixes) {
      if (std::strncmp(text, p.prefix, 3) != 0) continue;
      // The ranges overlap, hence memmove, and the count includes the terminator: "HK.700" moves
      // four bytes and leaves "700", with n becoming 3 below.
      std::memmove(text, text + 3, static_cast<size_t>(n - 3 + 1));
      if (!text[0]) std::strcpy(text, p.alone);
      n = static_cast<int>(std::strlen(text));
      marketKind = p.kind;
      if (!p.keepFull) fullMode = 0;
      prefixGiven = true;
      break;
    }
  }
  // Worked out after the prefix is gone, so "HK.700" counts as digits.
  const bool digits = AllDigits(text);
  const bool chinese = static_cast<unsigned char>(text[0]) >= 128;
  const KeyGuyFlags& f = src.Flags();
  char shown[64];
  const char* trad = chinese ? ToTradStr(text) : nullptr;
  // Only text starting with a double-byte character is converted; a null or empty conversion falls
  // back to the typed text.
  std::snprintf(shown, sizeof shown, "%s", trad && trad[0] ? trad : text);
  const int sn = static_cast<int>(std::strlen(shown));

  int market = 0;
  std::string code;
  // An exact shortcut goes to the top of the list. It is not looked up after a typed prefix or in
  // a sector search.
  if (!prefixGiven && marketKind != kKgSectors && src.FindShortcut(text, &market, &code)) {
    const int r = ToResultCode(src, src.ResolveSecurity(market, code.c_str()));
    if (r >= 0 && c.Add(r)) return c.count;
  }
  if (fullMode && MatchFullMode(src, text, n, marketKind, chinese, digits, c)) return c.count;

  const int ext = f.hasDS ? src.ExtCount() : 0;
  if (f.hasDS && marketKind != kKgHomeOnly) {
    // Short Hong Kong numbers are padded to five digits, so "700" is compared as 00700. Without a
    // Hong Kong search this takes three or four digits and hkVersion; within one, a single digit
    // will do.
    if (digits && ((f.hkVersion && n > 2 && n < 5) || (marketKind == kKgHongKong && n < 5))) {
      char five[16];
      std::snprintf(five, sizeof five, "%05d", std::atoi(text));
      for (int j = 0; j < ext; ++j) {
        const StockInfo* s = src.Ext(j);
        if (s && s->nType == 2 && !IsHiddenExtSecurity(*s) && IsInKeyGuyFilter(*s, marketKind) &&
            PrefixNoCase(s->Code, five, 5) && c.Add(kKgExtStock + j))
          return c.count;
      }
    }
    // The last assignment that applies wins. Typing "70" in an edition with neither hkVersion nor
    // dzVersion needs five digits and passes over most extended markets, but a chosen market kind
    // lowers the minimum to 1. The four markets tested below are exempt.
    int minimum = 2;
    if (digits && !f.hkVersion && !f.dzVersion) minimum = 5;
    if (marketKind != kKgAllMarkets) minimum = 1;
    for (int j = 0; j < ext; ++j) {
      const StockInfo* s = src.Ext(j);
      if (!s || IsHiddenExtSecurity(*s)) continue;
      if (n < minimum && !(s->nMarket == 8 || s->nMarket == 9 || s->nMarket == 43 ||
                           s->nMarket == 44))
        continue;
      if (IsDeferredExtSecurity(*s) || !IsInKeyGuyFilter(*s, marketKind)) continue;
      if (CodeOrUnderscore(*s, text, n) && c.Add(kKgExtStock + j)) return c.count;
    }
  }
  if (!f.onlyHK && (marketKind == kKgHomeOnly || marketKind == kKgAllMarkets) &&
      MatchDomestic(src, text, n, shown, digits, c))
    return c.count;
  // A sector search adds the index securities of the sectors, after the sectors themselves found
  // by MatchFullMode: domestic 880 codes that have sector data, then extended market 70.
  if (marketKind == kKgSectors) {
    for (int i = 0; i < src.DomesticCount(); ++i) {
      const StockInfo* s = src.Domestic(i);
      if (!s || !Is880Code(s->Code) || !src.HasSectorData(i)) continue;
      char py[10] = {};
      std::memcpy(py, s->PyCode, sizeof s->PyCode);
      if ((PrefixNoCase(s->Code, text, n) || Fuzzy(py, text, n) || Fuzzy(s->Name, shown, sn)) &&
          c.Add(i))
        return c.count;
    }
    if (!f.hasDS) return c.count;
    for (int j = 0; j < ext; ++j) {
      const StockInfo* s = src.Ext(j);
      if (!s || s->nMarket != 70 || IsHiddenExtSecurity(*s)) continue;
      char py[10] = {};
      std::memcpy(py, s->PyCode, sizeof s->PyCode);
      if ((PrefixNoCase(s->Code, text, n) || Contains(py, text) || Contains(s->Name, shown)) &&
          c.Add(kKgExtStock + j))
        return c.count;
    }
  }
  // A single character is enough here only after a typed prefix, as in "US.A".
  if (f.hasDS && marketKind != kKgHomeOnly && (n > 1 || prefixGiven)) {
    for (int j = 0; j < ext; ++j) {
      const StockInfo* s = src.Ext(j);
      if (!s || IsHiddenExtSecurity(*s) || !IsDeferredExtSecurity(*s) ||
          !IsInKeyGuyFilter(*s, marketKind))
        continue;
      if (CodeOrUnderscore(*s, text, n) && c.Add(kKgExtStock + j)) return c.count;
    }
    // Matches pinyin and name over deferred and other securities alike, so some may already be
    // listed by code; Has keeps them from appearing twice. Names are compared by their first 16
    // bytes.
    if (!digits) {
      for (int j = 0; j < ext; ++j) {
        const StockInfo* s = src.Ext(j);
        if (!s || IsHiddenExtSecurity(*s) || !IsInKeyGuyFilter(*s, marketKind)) continue;
        char py[10] = {};
        std::memcpy(py, s->PyCode, 8);
        char name[17] = {};
        std::strncpy(name, s->Name, 16);
        if ((Fuzzy(py, text, n) || MatchPattern(name, shown, sn, 0) == 0) &&
            !c.Has(kKgExtStock + j) && c.Add(kKgExtStock + j))
          return c.count;
      }
    }
  }
  // An empty result while the extended market is not connected gives function row 0 as the only
  // row. PushKeyGuyRecent refuses this code.
  if (c.count == 0 && f.hasDS && !f.dsConnected && marketKind == kKgAllMarkets)
    c.Add(kKgFuncRow);
  return c.count;
}

// ---- Row texts --------------------------------------------------------------------------------

namespace {

// Converts GB text to the display form, or keeps it if there is no conversion. Names of current
// securities are in that form already and are written without it.
void Shown(char* text, const char* gb) {
  const char* t = ToTradStr(gb);
  std::snprintf(text, kKeyGuyRowText, "%s", t ? t : gb);
}
// Zeroing first and copying one byte less than the field keeps acCode terminated; a longer code is
// cut.
void SetRow(KeyGuyRow* row, int kind, int color, const char* code) {
  row->nKind = static_cast<int16_t>(kind);
  row->nColor = static_cast<int16_t>(color);
  std::memset(row->acCode, 0, sizeof row->acCode);
  std::strncpy(row->acCode, code, sizeof row->acCode - 1);
}

// Takes the sector number, the code less kKgSector. The upper bounds are tested in rising order,
// so 450 falls through 400 and is a region. The small wizard has one label for all but the Hong
// Kong and US sectors.
const char* SectorLabel(int sector, int big) {
  if (sector >= 3500 && sector < 3800) return "[港股]";
  if (sector >= 3800 && sector < 4100) return "[美股]";
  if (!big) return "[板块]";
  if (sector < 400) return "[自定义]";
  if (sector < 500) return "[地区]";
  if (sector < 700) return "[行业]";
  if (sector < 1000) return "[概念]";
  if (sector < 1300) return "[风格]";
  if (sector < 1600) return "[指数成份]";
  return "[组合成份]";
}

// Returns an empty name when the position is beyond the current list, as can happen with a
// remembered code after the list became shorter. FormatKeyGuyRow then shows no row.
std::string SectorNameOf(const KeyGuySource& src, int code) {
  struct Range {
    int base, list, size;
  };
  static const Range kRanges[] = {
      {kKgIndustry, KeyGuySource::kIndustries, 200},  {kKgConcept, KeyGuySource::kConcepts, 300},
      {kKgStyle, KeyGuySource::kStyles, 300},         {kKgIndexMember, KeyGuySource::kIndexMembers, 300},
      {kKgCombination, KeyGuySource::kCombinations, 1900},
      {kKgHkSector, KeyGuySource::kHkSectors, 200},   {kKgHkIndustry, KeyGuySource::kHkIndustries, 100},
      {kKgUsSector, KeyGuySource::kUsSectors, 200},   {kKgUsIndustry, KeyGuySource::kUsIndustries, 100}};
  if (code >= kKgRegion && code < kKgRegion + 32) return kRegionTable[code - kKgRegion].name;
  if (code >= kKgSector && code < kKgRegion) {
    const int k = code - kKgSector;
    return k < src.CustomSectorCount() ? src.CustomSectorName(k) : std::string();
  }
  for (const Range& r : kRanges) {
    if (code < r.base || code >= r.base + r.size) continue;
    const int i = code - r.base;
    return i < src.SectorCount(r.list) ? src.SectorName(r.list, i) : std::string();
  }
  return {};
}

}  // namespace

// Decodes a result code by its range and writes the line and the record. The text buffer must hold
// kKeyGuyRowText bytes. It is emptied first, so an unknown code or an entry no longer there leaves
// an empty line, which BuildKeyGuyRows skips. Positions are checked against the sources again
// because recent codes outlive the search that found them.
void FormatKeyGuyRow(const KeyGuySource& src, char* text, KeyGuyRow* row, int code,
                     int lettersTyped, int big) {
  text[0] = 0;
  char line[256];
  char num[24];
  if (code >= 0 && code < kKgFormerName) {
    const StockInfo* s = code < src.DomesticCount() ? src.Domestic(code) : nullptr;
    if (!s) return;
    char py[10] = {};
    std::memcpy(py, s->PyCode, sizeof s->PyCode);
    // Typed letters put the pinyin in the first column instead of the code; the big wizard then
    // adds the code in brackets.
    if (lettersTyped && big) std::snprintf(text, kKeyGuyRowText, "%-7s %s(%s)", py, s->Name, s->Code);
    else if (lettersTyped) std::snprintf(text, kKeyGuyRowText, "%-7s %s", py, s->Name);
    else std::snprintf(text, kKeyGuyRowText, "%-7s %s", s->Code, s->Name);
    // Market 0 becomes kind 1 and the other kind 2, and FindSecurity subtracts the 1 again.
    SetRow(row, s->nMarket == 0 ? 1 : 2, 3, s->Code);
  } else if (code >= kKgFormerName && code < kKgFuncRow) {
    const RenameRecord* r = src.Former(code - kKgFormerName);
    if (!r) return;
    char old[10] = {}, rc[8] = {};
    std::memcpy(old, r->OldName, sizeof r->OldName);
    std::memcpy(rc, r->Code, sizeof r->Code);
    std::snprintf(line, sizeof line, "%-7s %s(旧名)",
                  lettersTyped ? Py(old, 8).c_str() : rc, old);
    Shown(text, line);
    // The line shows the old name, but the record carries the security's code, so choosing the row
    // opens the security itself.
    SetRow(row, r->nMarket == 0 ? 1 : 2, 3, rc);
  } else if (code >= kKgFuncRow && code < kKgLayout) {
    const KeyGuyShortcut& f = g_KeyFuncTable[code - kKgFuncRow];
    char desc[41] = {}, key[9] = {};
    std::memcpy(desc, f.acText, sizeof f.acText);
    std::memcpy(key, f.acCode, sizeof f.acCode);
    if (!desc[0]) return;
    Shown(text, desc);
    SetRow(row, 7, 2, key);
  } else if (code >= kKgLayout && code < kKgAreaLink) {
    const int j = code - kKgLayout;
    if (j >= src.LayoutCount()) return;
    const int role = src.LayoutRole(j);
    std::snprintf(line, sizeof line, "%s    %s%s", src.LayoutKey(j).c_str(),
                  src.LayoutName(j).c_str(), role == 1 ? "(初始)" : role == 2 ? "(关联)" : "");
    Shown(text, line);
    // Layouts share kind 7 with function rows. ExecKeyGuyResult looks in the function table first
    // and tries the layout keys only if that fails.
    SetRow(row, 7, 2, src.LayoutKey(j).c_str());
  } else if (code >= kKgAreaLink && code < kKgIndicator) {
    std::string key, name, link;
    if (!src.AreaEntry(code - kKgAreaLink, &key, &name, &link)) return;
    std::snprintf(line, sizeof line, "%-7s %s", key.c_str(), name.c_str());
    Shown(text, line);
    // The record holds the position, not the key, and ExecKeyGuyResult passes it back to
    // AreaEntry.
    std::snprintf(num, sizeof num, "%d", code - kKgAreaLink);
    SetRow(row, 10, 2, num);
  } else if ((code >= kKgIndicator && code < kKgCategoryRank) ||
             (code >= kKgExpert && code < kKgProduct)) {
    const bool expert = code >= kKgExpert;
    std::string name, desc;
    if (!src.IndicatorInfo(expert ? 2 : 0, code - (expert ? kKgExpert : kKgIndicator), &name,
                           &desc)) {
      // Kind -1 and an empty code mark the record as having no result; the line stays empty.
      SetRow(row, -1, row->nColor, "");
      return;
    }
    std::snprintf(line, sizeof line, "%-7s %s", name.c_str(), desc.c_str());
    Shown(text, line);
    SetRow(row, expert ? 11 : 4, expert ? 2 : 1, name.c_str());
  } else if (code >= kKgCategoryRank && code < kKgChartType) {
    const bool rank = code < kKgCategoryList;
    const int h = code - (rank ? kKgCategoryRank : kKgCategoryList);
    const std::string name = src.CategoryName(h);
    if (rank) std::snprintf(line, sizeof line, "%-7d %s综合排名", h + 800, name.c_str());
    else std::snprintf(line, sizeof line, ".%-6d %s", h + 600, name.c_str());
    Shown(text, line);
    // The line shows the number to type, 805 or .605 for category 5, while the record holds the
    // bare 5, to which ExecKeyGuyResult adds its command base.
    std::snprintf(num, sizeof num, "%d", h);
    SetRow(row, rank ? 9 : 8, 2, num);
  } else if (code >= kKgChartType && code < kKgChartType + 6) {
    const KeyGuyPair& t = kChartTypes[code - kKgChartType];
    std::snprintf(line, sizeof line, "%-7s %s", t.key, t.name);
    Shown(text, line);
    SetRow(row, 6, 5, t.key);
  } else if (code == kKgFuturesOrder) {
    static const char* const kOrders[5] = {
        "闪电下单(当前品种,价量自填)", "开仓买入(品种,超价位,量倍数)",
        "平仓卖出(品种,超价位,量倍数)", "开仓卖出(品种,超价位,量倍数)",
        "平仓买入(品种,超价位,量倍数)"};
    // The first digit picks the description, so "1023" shows entry 1; anything outside 0 to 4, an
    // empty buffer included, shows entry 0.
    const int d = s_orderCode[0] >= '0' && s_orderCode[0] <= '4' ? s_orderCode[0] - '0' : 0;
    std::snprintf(line, sizeof line, ".%-7s %s", s_orderCode, kOrders[d]);
    Shown(text, line);
    SetRow(row, 13, 5, s_orderCode);
  } else if (code >= kKgMyStocks && code < kKgSectorEnd) {
    const int sector = code - kKgSector;
    if (code == kKgMyStocks) std::snprintf(line, sizeof line, "自选股");
    else if (code == kKgCondStocks) std::snprintf(line, sizeof line, "条件股");
    else {
      const std::string name = SectorNameOf(src, code);
      if (name.empty()) return;
      std::snprintf(line, sizeof line, "%s%s", name.c_str(), SectorLabel(sector, big));
    }
    Shown(text, line);
    std::snprintf(num, sizeof num, "%d", sector);
    SetRow(row, 3, 0, num);
  } else if (code >= kKgSpecial && code < kKgSpecial + 8) {
    const KeyGuyPair& t = kSpecialIndicators[code - kKgSpecial];
    std::snprintf(line, sizeof line, "%-7s %s", t.key, t.name);
    Shown(text, line);
    SetRow(row, 5, 4, t.key);
  } else if (code >= kKgExtStock && code < kKgExpert) {
    const StockInfo* s = src.Ext(code - kKgExtStock);
    if (!s) return;
    std::snprintf(text, kKeyGuyRowText, "%-7s %s", s->Code, s->Name);
    // The kind is the market plus 20, which keeps extended markets clear of the fixed kinds and is
    // undone in FindSecurity.
    SetRow(row, s->nMarket + 20, 5, s->Code);
  } else if (code >= kKgProduct) {
    std::string name;
    bool enabled = false;
    if (!src.ProductEntry(code - kKgProduct, &name, &enabled)) return;
    Shown(text, name.c_str());
    std::snprintf(num, sizeof num, "%d", code - kKgProduct);
    SetRow(row, 12, 2, num);
  }
}

// Needs the exact key, case included; a null or unknown name gives -1.
int FindSpecialIndex(const char* name) {
  for (int i = 0; name && i < 8; ++i)
    if (std::strcmp(kSpecialIndicators[i].key, name) == 0) return i;
  return -1;
}

// Returns the result code that a search would give for this exact name, or 0 when there is none.
// ExecKeyGuyResult sends the code on to the view.
int FindIndexByName(const KeyGuySource& src, const char* name, int special) {
  if (!name) return 0;
  if (special) {
    const int i = FindSpecialIndex(name);
    return i >= 0 ? kKgSpecial + i : 0;
  }
  for (int i = 0; i < src.IndicatorCount(0); ++i) {
    std::string n, d;
    if (src.IndicatorInfo(0, i, &n, &d) && n == name) return kKgIndicator + i;
  }
  return 0;
}

// The counterpart for list 2, the experts; a null name never enters the loop and gives 0.
int FindExpertByName(const KeyGuySource& src, const char* name) {
  for (int i = 0; name && i < src.IndicatorCount(2); ++i) {
    std::string n, d;
    if (src.IndicatorInfo(2, i, &n, &d) && n == name) return kKgExpert + i;
  }
  return 0;
}
