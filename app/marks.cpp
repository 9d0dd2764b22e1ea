// The symbols and colours of the security marks, the colour rules of prices, number texts, grid
// and key tests, code-page helpers, the account-id encoding and the message pump of long loops.
#include "app/marks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/applogs.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "extlibs/umbrel/umbrel.h"
#include "extlibs/wunsa/wunsa.h"
#include "platform/docview/winapp.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/wnd/winapi.h"

int g_bViewsClosing = 0;

namespace {

struct MarkLook {
  const char* symbol;
  int slot;            // scheme slot, or -1 for the fixed colour
  COLORREF fixed;
};

const MarkLook kMarkLooks[kMarkTypeMax + 1] = {
    {"", kSlotGridOther, 0},
    {"(1)", -1, RGB(0, 255, 255)},   {"(2)", kSlotUp, 0},
    {"(3)", 14, 0},                  {"(4)", -1, RGB(0, 128, 255)},
    {"(5)", -1, RGB(128, 128, 0)},   {"(6)", -1, RGB(128, 0, 128)},
    {"T", kSlotGridOther, 0},        {"(7)", -1, RGB(0, 128, 128)},
    {"(8)", kSlotDown, 0},           {"(9)", kSlotChartText, 0},
    {"A", kSlotGridOther, 0},        {"B", kSlotUp, 0},
    {"D", -1, RGB(0, 128, 255)},     {"S", kSlotDown, 0},
    {"V", kSlotVolume, 0},           {"Z", kSlotGridOther, 0},
};

}  // namespace

const char* GetMarkSymbol(int type) {
  return type >= 1 && type <= kMarkTypeMax ? kMarkLooks[type].symbol : "";
}

COLORREF GetMarkColor(int type) {
  if (type < 1 || type > kMarkTypeMax) return GetSchemeColor(kSlotGridOther);
  const MarkLook& m = kMarkLooks[type];
  return m.slot < 0 ? m.fixed : GetSchemeColor(m.slot);
}

// ---- Colours and numbers ------------------------------------------------------------------------

COLORREF GetPriceColor(float value, float reference, BOOL alternative, int decimals) {
  // In the prices' own single precision: a float difference against a double threshold puts
  // 0.00009f (9.00000014e-5) above 0.00009.
  const float threshold = decimals > 3 ? 0.00009f : 0.0001f;
  const float diff = value - reference;
  if (diff > threshold) return GetSchemeColor(kSlotGridUp);
  if (-diff > threshold) return GetSchemeColor(kSlotGridDown);
  return GetSchemeColor(alternative ? kSlotChartText : kSlotGridLevel);
}

void AddNumberSuffix(int kind, BOOL positive, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // The text is drawn as it stands (not through a format), so the percent sign is one character.
  if (kind == 1) {
    size_t len = std::strlen(buffer);
    if (len + 1 < size) std::memcpy(buffer + len, "%", 2);
  }
  AllTrim(buffer);
  if (kind == 2 && positive) {
    size_t len = std::strlen(buffer);
    if (len + 1 >= size) {
      // A full buffer gives its last character to the sign, but never its only one.
      if (size < 3) return;
      len = size - 2;
    }
    std::memmove(buffer + 1, buffer, len);
    buffer[0] = '+';
    buffer[len + 1] = 0;
  }
}

const char* FormatNumberEx(float value, int decimals, int kind) {
  static char text[64];
  const int precision = decimals >= 0 && decimals <= 5 && decimals != 2 ? decimals : 2;
  // The "%20.Nf" text without its padding, cut at 20 characters: to_chars writes the same
  // correctly rounded digits as printf, several times faster (it is on every grid cell).
  char digits[64];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits,
                                               static_cast<double>(value),
                                               std::chars_format::fixed, precision);
  const size_t len = r.ec == std::errc() ? std::min<size_t>(size_t(r.ptr - digits), 20) : 0;
  std::memcpy(text, digits, len);
  text[len] = 0;
  AddNumberSuffix(kind, value > 0.0001f, text, sizeof text);
  return text;
}

// ---- Grid and key tests ---------------------------------------------------------------------------

int IsServerSortColumn(int column) {
  if (column < 50) return column != 13 && column != 40 && column != 41 ? 1 : 0;
  static const int kRanges[][2] = {{89, 99},   {107, 109}, {119, 119}, {167, 174},
                                   {204, 272}, {281, 289}, {318, 319}};
  for (const auto& r : kRanges)
    if (column >= r[0] && column <= r[1]) return 1;
  return 0;
}

int IsSpecialGridCol(int column, int kind) {
  if (column >= 50 && column <= 299 && (kind == 38 || kind == 39)) return 1;
  return (kind >= 300 && kind <= 317) || kind == 101 || kind == 288 ? 1 : 0;
}

int ShouldKeyGuyTakeKey(const GridSortState& grid) {
  // The sector-list types (15..38 and -1) are sorted locally.
  bool blockList = (grid.nListType >= 15 && grid.nListType <= 38) || grid.nListType == -1;
  return grid.bHostSort && IsServerSortColumn(grid.nSortColumn) && !blockList ? 1 : 0;
}

BOOL ConfirmAutoPage(HWND window) {
  char text[128];
  std::snprintf(text, sizeof text, "您确认自动换页吗?(换页间隔:%d秒)", UserSettings.AutoPageTime);
  return AppMessageBox(window, text, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

// ---- Loops and text ---------------------------------------------------------------------------------

int PumpMessages(UINT message) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (g_bViewsClosing) return 0;
    if (message != 0 && msg.message == message) {
      CWinThread* thread = AfxGetThread();
      if (!thread || !thread->PumpMessage()) return 0;
      continue;
    }
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) {
      // The end of the thread belongs to its own pump: put it back and stop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return g_bViewsClosing ? 0 : 1;
}

std::string AnsiToUtf8(const char* text) {
  return text ? QelToUtf8(text, kQelAnsiCodePage) : std::string();
}

std::string Utf8ToAnsi(const char* text) {
  return text ? QelFromUtf8(text, kQelAnsiCodePage) : std::string();
}

std::string MakeBase64AccountArg() {
  std::string arg = "-F";
  arg += g_PredInputs.szTradeAccount;
  std::vector<char> out(arg.size() * 4 / 3 + 8);
  if (!Base64Encode(arg.data(), static_cast<int>(arg.size()), out.data(),
                    static_cast<int>(out.size())))
    return std::string();
  return out.data();
}

namespace {

// The account-id code shared with the messaging program: 66 symbols (digits, upper-case
// letters, ']' to 'z'), the prime 4357 (one above 66 x 66) and an exponent prime to 4356.
constexpr int kImRadix = 66;
constexpr int kImPrime = 4357;
constexpr int kImExponent = 7;
constexpr int kImPositionStep = 17;
constexpr char kImBase = '0';

int ImSymbol(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  if (c >= ']' && c <= 'z') return 36 + (c - ']');
  return 36 + ('_' - ']');
}

int PowMod(int base, int exp, int mod) {
  long long r = 1, b = base % mod;
  for (; exp > 0; exp >>= 1) {
    if (exp & 1) r = r * b % mod;
    b = b * b % mod;
  }
  return static_cast<int>(r);
}

}  // namespace

int EncodeImAccountId(const char* account, char* out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  if (!account) return 0;
  size_t len = std::strlen(account);
  size_t outLen = (len + 1) / 2 * 2;
  if (outLen + 1 > size) return 0;
  for (size_t i = 0, pos = 0; i < len; i += 2, ++pos) {
    int a = ImSymbol(account[i]);
    int b = ImSymbol(i + 1 < len ? account[i + 1] : '_');
    int pair = a * kImRadix + b;
    // 1..kImPrime-1: never 0, so the power is never 0 and the result below 66 x 66.
    int n = 1 + static_cast<int>((pair + kImPositionStep * pos) % (kImPrime - 1));
    int v = PowMod(n, kImExponent, kImPrime) - 1;
    out[i] = static_cast<char>(kImBase + v / kImRadix);
    out[i + 1] = static_cast<char>(kImBase + v % kImRadix);
  }
  out[outLen] = 0;
  return static_cast<int>(outLen);
}

// ---- Bridges ----------------------------------------------------------------------------------------

std::string SynCallTQL(const char* request, const char* parameter) {
  if (!request || !parameter) return std::string();
  HMODULE engine = GetModuleHandleA("Wunsa.dll");
  auto create = engine ? reinterpret_cast<CreateFetchDataHandleFn>(GetProcAddress(engine, "CreateFetchDataHandle_TA"))
                       : nullptr;
  auto release = engine ? reinterpret_cast<DeleteFetchDataHandleFn>(GetProcAddress(engine, "DeleteFetchDataHandle"))
                        : nullptr;
  IFetchData* fetch = create && release ? create(nullptr, 0) : nullptr;
  if (!fetch) return std::string();
  // The request text may name an account: only the service is logged.
  g_DebugLog.WriteLog("Syn_CallTQL:%s", request);
  std::string answer;
  const int count = fetch->SendRequestWait(request, parameter) ? fetch->GetResultCount() : 0;
  g_DebugLog.WriteLog("OnTPTQLAnswerMsg_Syn:%d", count);
  if (count > 0) {
    const int size = fetch->GetResultText(count, nullptr, 0);
    if (size > 0) {
      answer.assign(static_cast<size_t>(size) + 1, 0);
      if (fetch->GetResultText(count, answer.data(), size + 1) == size) answer.resize(static_cast<size_t>(size));
      else answer.clear();
    }
  }
  release(fetch);
  return answer;
}
