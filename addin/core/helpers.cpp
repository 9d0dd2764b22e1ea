// The shared page helpers.
#include "addin/core/helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "addin/core/ggqqdata.h"
#include "addin/core/optionaddin.h"
#include "addin/core/requests.h"
#include "addin/support/resstrings.h"
#include "platform/net/outsidewire.h"
#include "addin/support/textutil.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/dialog.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"

namespace {

// Converts a GBK text to the Big5 form the controls show. Null gives an empty string.
std::string Display(const char* gb) {
  char out[512];
  GbkToBig5(gb ? gb : "", -1, out, sizeof out);
  return out;
}

// Ties the data to the index AddString returns, not to a running count, because a sorted combo may
// insert the text anywhere. A negative index means the text was not added, and then no data is
// set.
void AddEntry(CComboBox* combo, const char* gb, DWORD_PTR data) {
  int at = combo->AddString(Display(gb).c_str());
  if (at >= 0) combo->SetItemData(at, data);
}

// One line of a price-type list: the string resource to show and the number kept as the entry's
// item data.
struct PriceEntry { UINT id; DWORD_PTR data; };
const PriceEntry kKind1[] = {{1000, 0}, {1001, 1}, {1002, 2}, {1003, 3}, {1004, 4}};
const PriceEntry kKind2[] = {{1005, 0}, {1006, 1}, {1007, 2}, {1008, 3}, {1009, 4}};
// The first seven entries all carry 0, so item data alone cannot tell them apart; code that needs
// the difference has to look at the position or the text.
const PriceEntry kKind3[] = {{15195, 0}, {15196, 0}, {15197, 0}, {15198, 0}, {15199, 0},
                             {15200, 0}, {15201, 0}, {15202, 1}, {15203, 2}, {15204, 3},
                             {15205, 4}};
const PriceEntry kKind4[] = {{15206, 0}, {15207, 0}, {15208, 0}, {15209, 0}, {15210, 0},
                             {15211, 0}, {15212, 0}, {15213, 1}, {15214, 2}, {15215, 3},
                             {15216, 4}};
// The lists for market 42. Data values 2 to 4 do not occur in them; 5 to 9 go with the texts 1011
// to 1015.
const PriceEntry kEx1[] = {{1000, 0}, {1001, 1}, {1011, 5}, {1012, 6}, {1013, 7}, {1014, 8},
                           {1015, 9}};
const PriceEntry kEx3[] = {{15195, 0}, {15196, 0}, {15197, 0}, {15198, 0}, {15199, 0},
                           {15200, 0}, {15201, 0}, {15202, 1}, {1011, 5}, {1012, 6},
                           {1013, 7}, {1014, 8}, {1015, 9}};

// Takes the array by reference so that its length is deduced; a table can grow without a count to
// maintain.
template <size_t N>
void Fill(CComboBox* combo, const PriceEntry (&entries)[N]) {
  for (const PriceEntry& e : entries) AddEntry(combo, GetResString(e.id), e.data);
}

// Before the block exists this yields a zeroed one, so switches read as off and the account lists
// as empty without a null test at each use. The fallback is shared by all callers and must only be
// read.
GGQQ_DATA& Data() {
  static GGQQ_DATA empty{};
  return g_pGGQQData ? *g_pGGQQData : empty;
}

// Copies the job's current row into a contract record. The caller has to place the job on a row
// first.
void FillContract(IJelkJob* job, GGQQ_CONTRACT* out) {
  // Clears the record first, so nothing from an earlier contract stays in it.
  std::memset(out, 0, sizeof *out);
  // Reads a field and cuts it to the size of its target, always leaving a terminator.
  auto copy = [&](int id, char* to, size_t size) {
    std::string v = JobField(job, id, 256);
    std::snprintf(to, size, "%s", v.c_str());
  };
  copy(391, out->code, sizeof out->code);
  copy(510, out->tradingCode, sizeof out->tradingCode);
  copy(511, out->name, sizeof out->name);
  // Field 392 serves as the name when 511 is empty.
  if (!out->name[0]) copy(392, out->name, sizeof out->name);
  copy(140, out->underlying, sizeof out->underlying);
  copy(141, out->underlyingName, sizeof out->underlyingName);
  out->optionType = (BYTE)std::atoi(JobField(job, 333).c_str());
  std::string market = JobField(job, 125);
  // Field 100 gives the market when 125 is empty; if both are, atoi yields 0.
  if (market.empty()) market = JobField(job, 100);
  out->market = (BYTE)std::atoi(market.c_str());
  copy(540, out->expiry, sizeof out->expiry);
}

// A resource text with its "%s" taking the code: a text of the resources is never a printf format.
static std::string WithCode(const char* text, const char* code) {
  // Only the first "%s" is replaced, and the inserted code is not scanned again. A text without
  // one comes back unchanged.
  std::string s(text ? text : "");
  const size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, code ? code : "");
  return s;
}


}  // namespace

// Leaves out untouched when there is no block, window or selection, so the caller must initialise
// it.
void CopyChosenGddm(CComboBox* combo, GGQQ_ACCOUNT* out) {
  if (!g_pGGQQData || !combo || !combo->GetSafeHwnd() || !out) return;
  int sel = combo->GetCurSel();
  if (sel < 0) return;
  DWORD_PTR index = combo->GetItemData(sel);
  // The bound also rejects the error value of GetItemData, which is -1 and becomes a huge number
  // in the unsigned type.
  if (index < (DWORD_PTR)kMaxAccounts) *out = g_pGGQQData->listA[index];
}

// Fills the combo from listB and stores each row's list index as item data. Rows of other markets
// are skipped, so position and index drift apart: markets 37, 2, 42 give two entries with data 0
// and 2.
void FillGddmCombo(CDialog* page, CComboBox* combo) {
  if (!combo) return;
  combo->ResetContent();
  if (page) page->UpdateData(TRUE);
  GGQQ_DATA& d = Data();
  for (int i = 0; i < d.countB && i < kMaxAccounts; ++i) {
    const GGQQ_ACCOUNT& a = d.listB[i];
    // A row without a code ends the list, except when ShowStyleMarket is on, since then the market
    // is shown and no code is needed.
    if (!a.code[0] && !d.ShowStyleMarket) break;
    char text[128];
    if (a.market == 37) {
      if (d.ShowStyleMarket) std::snprintf(text, sizeof text, "%s", d.qsid == 32 ? "上海" : GetResString(15073));
      else std::snprintf(text, sizeof text, "%s", WithCode(GetResString(15108), a.code).c_str());
    } else if (a.market == 42) {
      if (d.ShowStyleMarket) std::snprintf(text, sizeof text, "%s", GetResString(15074));
      else std::snprintf(text, sizeof text, "%s", WithCode(GetResString(15106), a.code).c_str());
    } else {
      continue;
    }
    AddEntry(combo, text, (DWORD_PTR)i);
  }
  combo->SetCurSel(0);
}

// Makes the selected account belong to the given market and returns 1, or 0 when the combo has
// none. Expects item data as FillGddmCombo stores it.
int SelectGddmByMarket(CDialog*, CComboBox* combo, int market) {
  if (!combo) return 0;
  GGQQ_DATA& d = Data();
  int sel = combo->GetCurSel();
  // A selection that already fits is kept, so the user's choice among several accounts of one
  // market is not reset to the first.
  if (sel >= 0) {
    DWORD_PTR i = combo->GetItemData(sel);
    if (i < (DWORD_PTR)kMaxAccounts && d.listB[i].market == market) return 1;
  }
  for (int e = 0; e < combo->GetCount(); ++e) {
    DWORD_PTR i = combo->GetItemData(e);
    if (i < (DWORD_PTR)kMaxAccounts && d.listB[i].market == market) {
      combo->SetCurSel(e);
      return 1;
    }
  }
  // Clears the selection rather than leaving an account of the other market chosen.
  combo->SetCurSel(-1);
  return 0;
}

// Adapts an order page to the market of its contract: the price types first, then the account.
// Returns whether a fitting account was found.
int SwitchOrderMarket(CDialog* page, int key, int* current, CComboBox* priceTypes,
                      CComboBox* accounts) {
  GGQQ_DATA& d = Data();
  // current remembers the market the price list was filled for. Refilling selects the first entry
  // again, so it happens only on a change; the account is checked on every call.
  if (current && key != *current) {
    if (key == 42) {
      FillPriceTypeComboEx(priceTypes, d.GTWTFSQQWT ? 1 : 3);
      *current = 42;
    } else if (key == 37) {
      // Two switches choose one of four lists. With both off the result is 4, with only
      // WTFSSHORTENABLE on 3, with only GTWTFSQQWT on 2, with both on 1.
      int kind = d.WTFSSHORTENABLE ? (d.GTWTFSQQWT ? 1 : 3) : (d.GTWTFSQQWT ? 2 : 4);
      FillPriceTypeCombo(priceTypes, kind);
      *current = 37;
    }
  }
  return SelectGddmByMarket(page, accounts, key);
}

// Like SwitchOrderMarket, but GTWTFSQQWT plays no part, so the longer lists 3 and 4 are not used.
int SwitchOrderMarketSimple(CDialog* page, int key, int* current, CComboBox* priceTypes,
                            CComboBox* accounts) {
  GGQQ_DATA& d = Data();
  if (current && key != *current) {
    if (key == 42) {
      FillPriceTypeComboEx(priceTypes, 1);
      *current = 42;
    } else if (key == 37) {
      FillPriceTypeCombo(priceTypes, d.WTFSSHORTENABLE ? 1 : 2);
      *current = 37;
    }
  }
  return SelectGddmByMarket(page, accounts, key);
}

// The combo is emptied before kind is looked at, so an unknown kind leaves it empty and without a
// selection.
void FillPriceTypeCombo(CComboBox* combo, int kind) {
  if (!combo) return;
  combo->ResetContent();
  switch (kind) {
    case 1: Fill(combo, kKind1); break;
    case 2: Fill(combo, kKind2); break;
    case 3: Fill(combo, kKind3); break;
    case 4: Fill(combo, kKind4); break;
    default: return;
  }
  combo->SetCurSel(0);
}

// Accepts only the kinds 1 and 3; any other leaves the combo empty.
void FillPriceTypeComboEx(CComboBox* combo, int kind) {
  if (!combo) return;
  combo->ResetContent();
  if (kind == 1) Fill(combo, kEx1);
  else if (kind == 3) Fill(combo, kEx3);
  else return;
  combo->SetCurSel(0);
}

// Fills a record of at least 8 bytes, with the code's value in bytes 4 to 7. When the port, client
// or user is missing it returns 0 and leaves the record as it was.
int GetHostCodeInfo(IAddinPort* port, const char* code, BYTE* record) {
  if (!record || !port) return 0;
  CClientHolder client(port->GetClient());
  if (!client) return 0;
  CUserHolder user(TakeUser(client->GetUser()));
  if (!user) return 0;
  DWORD value = 0;
  int known = user->GetCodeInfo(code, &record[0], &record[1], &record[3], &value);
  // Copied bytewise, so the caller's buffer needs no particular alignment.
  std::memcpy(record + 4, &value, 4);
  return known;
}

// Searches the cached answer of a request for a code and market. Returns 1 with out filled from
// the first match; otherwise 0, with out untouched.
int FindContractInCache(IAddinPort* port, const char* code, GGQQ_CONTRACT* out, long request,
                        int market) {
  if (!port || !code || !*code || !out) return 0;
  CClientHolder client(port->GetClient());
  if (!client) return 0;
  CJobHolder cached(port->GetCachedResult(client.get(), GetReqFuncName(request).c_str(), 0));
  if (!cached) return 0;
  cached->MoveFirst();
  while (cached->NextRow(0)) {
    if (JobField(cached.get(), 391) != code) continue;
    std::string m = JobField(cached.get(), 125);
    if (m.empty()) m = JobField(cached.get(), 100);
    // A row that names no market at all is accepted on its code alone; only a row with a different
    // market is passed over.
    if (!m.empty() && std::atoi(m.c_str()) != market) continue;
    FillContract(cached.get(), out);
    return 1;
  }
  return 0;
}

// Takes a row by its position in the cached answer, so row must count in the order of that cache
// and not in that of a sorted or filtered view.
int GetContractFromCache(IAddinPort* port, int row, GGQQ_CONTRACT* out, long request) {
  if (!port || row < 0 || !out) return 0;
  CClientHolder client(port->GetClient());
  if (!client) return 0;
  CJobHolder cached(port->GetCachedResult(client.get(), GetReqFuncName(request).c_str(), 0));
  if (!cached) return 0;
  cached->MoveFirst();
  if (!cached->SeekRow(row)) return 0;
  FillContract(cached.get(), out);
  return 1;
}

// Tests the characters of a text still being typed, not a finished value, so "1." passes as kind
// 4. Returns 1 when acceptable; null or empty text and kinds outside 1 to 10 also pass.
int CheckInputChars(const char* text, int kind, int decimals) {
  if (!text || !*text || kind <= 0 || kind > 10) return 1;
  size_t n = std::strlen(text);
  int points = 0, minus = 0, afterPoint = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    switch (kind) {
      case 1: case 5: if (!digit) return 0; break;
      case 2: if (!letter) return 0; break;
      case 3: if (!digit && !letter) return 0; break;
      // Decimal number: 0 decimals forbids the point, a negative count leaves the fraction
      // unlimited. With 2 decimals "1.23" passes, and "1.234" fails at its third digit after the
      // point.
      case 4:
        if (c == '.') {
          if (decimals == 0 || ++points > 1) return 0;
        } else if (!digit) {
          return 0;
        } else if (points && decimals > 0 && ++afterPoint > decimals) {
          return 0;
        }
        break;
      case 6: if (!digit && !letter && c != '@' && c != '.') return 0; break;
      case 7: if (c == '.') { if (++points > 3) return 0; } else if (!digit) return 0; break;
      case 8: if (c != '*') return 0; break;
      case 9:
        if (c == '.') { if (++points > 1) return 0; }
        else if (c == '-') { if (++minus > 1) return 0; }
        else if (!digit) return 0;
        break;
      // Digits, with a point allowed only as the second of exactly two characters. "5." is the
      // shorthand that OnNumberEditChange expands.
      case 10:
        if (c == '.') { if (!(i == 1 && n == 2)) return 0; }
        else if (!digit) return 0;
        break;
    }
  }
  return 1;
}

// Handles a change in a number field. Rejected input is undone from the page's members, so these
// must still hold the last accepted text; accepted input is stored in them by the final
// UpdateData(TRUE).
void OnNumberEditChange(CDialog* page, CEdit* edit, int kind, int decimals) {
  if (!edit) return;
  char text[256] = {};
  edit->GetWindowText(text, sizeof text);
  if (!CheckInputChars(text, kind, decimals)) {
    // Writes the members back into the controls, which drops the bad character; the caret then
    // goes to the end, as replacing the text moves it.
    if (page) page->UpdateData(FALSE);
    int len = edit->GetWindowTextLength();
    edit->SetSel(len, len);
  } else if (kind == 10 && std::strlen(text) == 2 && text[1] == '.') {
    char fixed[16];
    // Expands a digit and a point to five digits: "5." becomes "50000". "0." becomes "00000",
    // which is below 1 and so clears the field.
    std::snprintf(fixed, sizeof fixed, "%c0000", text[0]);
    if (std::atof(fixed) < 1) fixed[0] = 0;
    edit->SetWindowText(fixed);
    int len = edit->GetWindowTextLength();
    edit->SetSel(len, len);
  }
  if (page) page->UpdateData(TRUE);
}

// Steps a quantity down by delta, so a negative delta raises it. Unit kind 1 moves by 1 per step
// and others by 10: 25 with delta 1 gives 15, with delta 3 gives -5 and so 0. When not enabled,
// only the limits are applied.
long StepQuantityValue(long value, bool enabled, int unitKind, int delta) {
  // Computed in 64 bits, so a large value or ten times delta cannot overflow before the limits
  // apply.
  long long v = value;
  if (enabled) v -= unitKind == 1 ? (long long)delta : 10LL * delta;
  if (v < 0) v = 0;
  if (v > 999999900) v = 999999900;
  return (long)v;
}

void StepQuantityEdit(CEdit* edit, bool enabled, int unitKind, int delta) {
  if (!edit) return;
  char text[64] = {};
  edit->GetWindowText(text, sizeof text);
  char out[32];
  std::snprintf(out, sizeof out, "%ld", StepQuantityValue(std::atol(text), enabled, unitKind, delta));
  edit->SetWindowText(out);
}

// Steps a price down by delta ticks, kept between 0 and 10000. The format is only compared to find
// the tick: "%.2f" means 0.01, "%.3f" 0.001, anything else 0.0001 with four decimals.
void StepPriceEdit(CEdit* edit, const char* format, int delta) {
  if (!edit || !format) return;
  double tick = std::strcmp(format, "%.2f") == 0 ? 0.01 : std::strcmp(format, "%.3f") == 0 ? 0.001 : 0.0001;
  char text[64] = {};
  edit->GetWindowText(text, sizeof text);
  double v = std::atof(text) - delta * tick;
  if (v < 0) v = 0;
  if (v > 10000) v = 10000;
  char out[64];
  std::snprintf(out, sizeof out, std::strcmp(format, "%.2f") == 0 ? "%.2f" : std::strcmp(format, "%.3f") == 0 ? "%.3f" : "%.4f", v);
  edit->SetWindowText(out);
}

// Steps a price held as text and rewrites it in place. Unlike StepPriceEdit, a step down that
// would reach zero is refused, not clamped.
void StepPriceText(char* buffer, size_t size, int ticks, bool up, int decimals) {
  if (!buffer || size == 0) return;
  double tick = decimals == 3 ? 0.001 : decimals == 4 ? 0.0001 : 0.01;
  double v = std::atof(buffer);
  if (up) {
    v += ticks * tick;
  } else if (v - ticks * tick >= tick / 10) {
    v -= ticks * tick;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  std::snprintf(buffer, size, "%.*f", decimals, v);
}

// Any count other than 2 or 3 gives four decimals.
std::string PriceToStr(double value, int decimals) {
  char out[64];
  std::snprintf(out, sizeof out, decimals == 2 ? "%.2f" : decimals == 3 ? "%.3f" : "%.4f", value);
  return out;
}

std::string FormatIntStr(long number) {
  char out[32];
  std::snprintf(out, sizeof out, "%ld", number);
  return out;
}

// Spells a number in Chinese numerals within parentheses. It returns an empty string when HANINFO
// is off or the value is zero. The integer digits are read in groups of four from the left, each
// followed by its group unit; the decimals follow.
std::string FormatAmountInWords(double value, const char* format, bool money) {
  if (!Data().HANINFO) return std::string();
  char text[128];
  // The caller's number format (checked at the callers by the declaration's attribute).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format ? format : "%.2f", value);
#pragma GCC diagnostic pop
  const char* point = std::strchr(text, '.');
  std::string integer(text, point ? (size_t)(point - text) : std::strlen(text));
  if (!integer.empty() && integer[0] == '-') integer.erase(0, 1);
  // Past 28 digits no words at all: cutting digits off would name a smaller amount.
  if (integer.size() > 28) return std::string();
  std::string decimals = point ? point + 1 : "";
  // The resources for 1 to 9 lie in sequence from 15080, so '1' gives 15080 and '9' gives 15088.
  auto digit = [](char c) { return GetResString(15080 + (UINT)(c - '1')); };
  const char* zero = GetResString(15095);
  std::string words;
  size_t n = integer.size();
  // Only the leading group may be short, so the rest are full fours: 5 digits split as 1 and 4, 8
  // digits as 4 and 4.
  size_t first = n % 4 ? n % 4 : 4;
  bool previousZero = false;
  for (size_t at = 0, group = 0; at < n; ++group) {
    size_t len = group == 0 ? first : 4;
    bool any = false;
    for (size_t k = 0; k < len && at < n; ++k, ++at) {
      char c = integer[at];
      size_t place = len - 1 - k;
      if (c < '1' || c > '9') {
        previousZero = true;
        continue;
      }
      // A run of zeros is written once, and only when a nonzero digit follows. In 10050 the two
      // zeros before the 5 give one zero word, and the last zero gives none.
      if (previousZero && !words.empty()) words += zero;
      words += digit(c);
      if (place >= 1 && place <= 3) words += GetResString(15089 + (UINT)(place - 1));
      previousZero = false;
      any = true;
    }
    // 万, 亿, 兆 for one to three groups after; beyond, compounds with 兆 (万兆, 亿兆, 兆兆).
    size_t following = (n - at) / 4;
    // A group of zeros gets no unit of its own: in 100000001 the middle group adds nothing, and
    // the last 1 is preceded by a single zero word.
    if (any && following >= 1) {
      words += GetResString(15092 + (UINT)((following - 1) % 3));
      for (size_t k = 0; k < (following - 1) / 3; ++k) words += GetResString(15094);
    }
  }
  if (money) {
    if (!words.empty()) words += GetResString(15096);
    bool zeroBefore = false;
    // At most three decimals have a unit word, taken from 15097 on by position.
    for (size_t i = 0; i < 3 && i < decimals.size(); ++i) {
      char c = decimals[i];
      if (c >= '1' && c <= '9') {
        if (zeroBefore) words += zero;
        words += digit(c);
        words += GetResString(15097 + (UINT)i);
        zeroBefore = false;
      } else {
        // A zero is remembered only when something stands before it: 1.05 gets a zero word before
        // the 5, while 0.05 starts directly with the 5.
        zeroBefore = !words.empty();
      }
    }
  } else {
    bool allZero = decimals.find_first_not_of('0') == std::string::npos;
    if (!allZero) {
      words += GetResString(15100);
      for (char c : decimals) words += c == '0' ? zero : digit(c);
    }
    if (!words.empty()) words += GetResString(15101);
  }
  return words.empty() ? std::string() : "(" + words + ")";
}

// Widens a code shorter than 8 characters in place to '1', zeros, then the code: "123" becomes
// "10000123". Returns 0 when nothing was changed. The terminator is not written, so the buffer
// needs at least 9 bytes with a zero at index 8.
int PadOptionCode(char* buffer) {
  if (!buffer) return 0;
  size_t n = strnlen(buffer, 8);
  if (n >= 8) return 0;
  // The code has to move to the end before the front is filled, and since the two ranges can
  // overlap this needs memmove.
  std::memmove(buffer + 8 - n, buffer, n);
  buffer[0] = '1';
  for (size_t i = 1; i < 8 - n; ++i) buffer[i] = '0';
  return 1;
}

// Shows a security in the quote window: through the port in host mode 0, otherwise by a "Stock"
// message to the main program.
void ShowCodeInQuote(IAddinPort* port, HWND page, int market, const char* code, bool direct) {
  if (!code) return;
  if (g_nHostMode == 0 && port) {
    if (direct) {
      port->ShowSecurity(page, market, code);
      return;
    }
    // ShowSecurityEx takes its own kind numbers, so these markets are translated; any other market
    // passes through with its low byte.
    int kind = market;
    if (market == 2 || market == 12 || market == 13 || market == 14) kind = 0;
    else if (market == 3) kind = 1;
    else if (market == 37) kind = 8;
    else if (market == 42) kind = 9;
    port->ShowSecurityEx(code, kind & 0xFF, 0, 0, 12, 0, page);
    return;
  }
  char text[64];
  // The code travels as an integer, so the leading digit carries the market and also preserves
  // leading zeros: "000001" in market 1 is sent as 7000001. An 8-digit code starting with 1,
  // prefixed with 8, still fits an int.
  std::snprintf(text, sizeof text, market == 0 ? "6%s" : market == 1 ? "7%s" : "8%s", code);
  // The program's main window lives in another process: the user's local link reaches it; the
  // broadcast serves when the link is not there.
  COutsideClient link;
  if (!link.Connect() || !link.PostMessage("Stock", std::atoi(text), 0))
    ::PostMessage(HWND_BROADCAST, RegisterWindowMessage("Stock"), (WPARAM)std::atoi(text), 0);
}

// Starts or ends the page's waiting state. The state changes before OnWaitChanged is called, so
// the page's handler already works under the new one.
int SetPageReady(IFeature* feature, int ready) {
  if (!feature) return 1;
  if (ready == 0) feature->BeginWait(); else feature->EndWait();
  feature->OnWaitChanged(ready);
  return 1;
}

int IsQsidGroupA(long q) { return q == 12 || q == 46 || q == 83; }
int IsQsidGroupB(long q) { return q == 32 || q == 56 || q == 73; }
int FlagOff(long q) { return q == 0; }
// Absolute tolerance, well below the smallest price tick of 0.0001, so that values differing only
// by rounding count as equal.
int IsSameDouble(double a, double b) { return std::fabs(a - b) < 0.000001; }

void TrimBlanks(char* text) { TrimSpaces(text); }

// Trims spaces, tabs and line ends at both sides. A text of blanks only becomes empty.
void TrimCString(std::string* text) {
  if (!text) return;
  const char* ws = " \t\r\n";
  size_t a = text->find_first_not_of(ws);
  if (a == std::string::npos) { text->clear(); return; }
  size_t b = text->find_last_not_of(ws);
  *text = text->substr(a, b - a + 1);
}

std::string GetNthField(const char* text, int n, char delimiter) {
  char out[512];
  GetDelimitedField(text, out, sizeof out, n, delimiter);
  return out;
}

// Expects the date as digits without separators, since atol stops at the first other character.
// Empty or null text gives 0, which SetPickerDate takes as today.
long DateFromYmd(const char* text) {
  std::string t = text ? text : "";
  TrimCString(&t);
  return std::atol(t.c_str());
}

// Splits a yyyymmdd number by division and remainder. Zero or less selects the current local date.
// The picker must not be null.
void SetPickerDate(CDateTimeCtrl* picker, long ymd) {
  SYSTEMTIME st = {};
  if (ymd > 0) {
    st.wYear = (WORD)(ymd / 10000), st.wMonth = (WORD)(ymd / 100 % 100), st.wDay = (WORD)(ymd % 100);
  } else {
    GetLocalTime(&st);
  }
  picker->SetTime(&st);
}

// Repaints the page area under a control. GetWindowRect answers in screen coordinates, so the
// rectangle is converted before the page can use it.
void InvalidateDlgItem(CWnd* page, int id) {
  CWnd* item = page ? page->GetDlgItem(id) : nullptr;
  if (!item) return;
  RECT r;
  item->GetWindowRect(&r);
  page->ScreenToClient(&r);
  page->InvalidateRect(&r, TRUE);
}

// Reads a control's text as GB. A missing control gives the same empty string as an empty one.
std::string DlgItemTextGb(CWnd* page, int id) {
  CWnd* w = page ? page->GetDlgItem(id) : nullptr;
  if (!w) return std::string();
  char shown[512] = {};
  w->GetWindowText(shown, sizeof shown);
  return ShownTextToGb(shown);
}

// The way back from Display: Big5 as shown, through UTF-16, to the GB used inside the add-in.
std::string ShownTextToGb(const char* shown) {
  return QelFromUtf16(QelToUtf16(shown ? shown : "", CP_BIG5), CP_GB);
}

// Writes only when the text differs, which spares a repaint and a change notification. Returns
// true only if it wrote.
bool SetDlgItemTextGb(CWnd* page, int id, const std::string& gb) {
  CWnd* w = page ? page->GetDlgItem(id) : nullptr;
  if (!w || DlgItemTextGb(page, id) == gb) return false;
  w->SetWindowText(QelGbToDisplay(gb).c_str());
  return true;
}

void EnableDlgItem(CWnd* page, int id, bool on) {
  if (CWnd* w = page ? page->GetDlgItem(id) : nullptr) w->EnableWindow(on ? TRUE : FALSE);
}

void ShowDlgItem(CWnd* page, int id, bool on) {
  if (CWnd* w = page ? page->GetDlgItem(id) : nullptr) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

bool DlgItemEnabled(CWnd* page, int id) {
  CWnd* w = page ? page->GetDlgItem(id) : nullptr;
  return w && w->IsWindowEnabled();
}

// Tests the control's own style bit rather than IsWindowVisible, which would also say no while a
// parent is hidden, for example before the page is shown.
bool DlgItemVisible(CWnd* page, int id) {
  CWnd* w = page ? page->GetDlgItem(id) : nullptr;
  return w && (::GetWindowLong(w->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Gives the rectangle in the page's client coordinates, the form MoveDlgItem takes, or an all-zero
// one when the control is missing.
RECT DlgItemRect(CWnd* page, int id) {
  RECT r = {};
  if (CWnd* w = page ? page->GetDlgItem(id) : nullptr) {
    w->GetWindowRect(&r);
    page->ScreenToClient(&r);
  }
  return r;
}

void MoveDlgItem(CWnd* page, int id, const RECT& r) {
  if (CWnd* w = page ? page->GetDlgItem(id) : nullptr)
    w->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Moves the job's row position as a side effect, so it must not be called in the middle of a loop
// over the same job. The step after MoveFirst is what reaches the first row.
std::string FirstRowField(IJelkJob* job, int id, int size) {
  job->MoveFirst();
  job->NextRow(0);
  return JobField(job, id, size);
}

void FocusDlgItem(CWnd* page, int id) {
  if (CWnd* item = page ? page->GetDlgItem(id) : nullptr) item->SetFocus();
}

// Shows a control and places it below the running position top, keeping its left edge and size.
// With top 100, spacing 4, a gap and a height of 20 it lands at 107 and top becomes 124. Without
// advance the next control shares the row.
void StackDlgItem(CWnd* page, int id, bool gap, int* top, bool advance, int spacing) {
  CWnd* item = page ? page->GetDlgItem(id) : nullptr;
  if (!item || !top) return;
  RECT r;
  item->GetWindowRect(&r);
  page->ScreenToClient(&r);
  int y = *top + spacing + (gap ? 3 : 0);
  item->ShowWindow(SW_SHOW);
  item->MoveWindow(r.left, y, r.right - r.left, r.bottom - r.top, TRUE);
  // The extra 3 pixels of a gap shift only this control and are not carried on into top.
  if (advance) *top += (r.bottom - r.top) + spacing;
}

// Widens the drop-down list to its longest entry. It never narrows it.
void FitComboDropWidth(CComboBox* combo) {
  if (!combo || !combo->GetSafeHwnd()) return;
  CDC* dc = combo->GetDC();
  if (!dc) return;
  // A fresh device context has the system font, so the combo's own font must be selected for the
  // measured widths to match. The old font goes back before the context is released.
  CFont* old = dc->SelectObject(combo->GetFont());
  int widest = 0;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    CSize size = dc->GetTextExtent(text);
    if (size.cx > widest) widest = size.cx;
  }
  dc->SelectObject(old);
  combo->ReleaseDC(dc);
  // The list also needs room for its scroll bar and both borders, or the longest text would be
  // cut.
  widest += GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
  if (widest > combo->GetDroppedWidth()) combo->SetDroppedWidth((UINT)widest);
}

void ReplaceComboEdit(CComboBox* combo, int flag, DWORD extraStyle) {
  if (!combo || !combo->GetSafeHwnd()) return;
  for (CWnd* child = combo->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    char cls[32] = {};
    child->GetClassName(cls, sizeof cls);
    if (strcasecmp(cls, "Edit") == 0) {
      // The search stops here, because a destroyed window can no longer lead to its next sibling.
      child->DestroyWindow();
      break;
    }
  }
  DWORD style = combo->GetStyle();
  ::SetWindowLong(combo->GetSafeHwnd(), GWL_STYLE, (LONG)(flag == 0 ? style + 1 : style | extraStyle));
}

// Puts the values into the "%s" and "%d" places from left to right, without printf. Surplus values
// are ignored, and places without a value stay as they are.
std::string FillFormat(const char* format, std::initializer_list<std::string> values) {
  std::string out = format ? format : "";
  size_t at = 0;
  for (const std::string& v : values) {
    size_t s = out.find("%s", at), d = out.find("%d", at);
    // npos is the largest value, so the minimum picks whichever place was found, or npos when
    // neither was.
    size_t hit = std::min(s, d);
    if (hit == std::string::npos) break;
    out.replace(hit, 2, v);
    // Continues behind the inserted text, so a percent sign in a value is not filled: "%s: %d"
    // with "a%d" and "5" gives "a%d: 5".
    at = hit + v.size();
  }
  return out;
}
