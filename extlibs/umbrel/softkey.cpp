// The soft keyboard: digits in an order drawn anew at each opening, letters with a shift key,
// backspace, enter and close; a click posts the key to the owner for the field that has the focus.
#include "extlibs/umbrel/softkey.h"

#include <sys/random.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/windc.h"

namespace {

constexpr int kKeyW = 24, kKeyH = 22, kGap = 2, kCols = 13;
constexpr char kBackspace = 8, kShift = 1, kEnter = 13, kClose = 27;
constexpr const char* kClassName = "Umbrel_SoftKey";

struct Key {
  char ch;
  CRect rect;
};

class CSoftKeyWnd : public CWnd {
 public:
  HWND owner = nullptr;
  int field = 0;
  BOOL digitsOnly = FALSE;
  BOOL shifted = FALSE;
  std::string digits = "0123456789";
  std::vector<Key> keys;

  void Shuffle() {
    unsigned char r[10] = {};
    if (getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) return;   // the plain order then
    for (int i = 9; i > 0; --i) std::swap(digits[static_cast<size_t>(i)], digits[r[i] % (i + 1)]);
  }

  void Layout() {
    keys.clear();
    auto row = [&](const std::string& chars, int y, int x0) {
      for (size_t i = 0; i < chars.size(); ++i) {
        const int x = x0 + static_cast<int>(i) * (kKeyW + kGap);
        keys.push_back({chars[i], CRect(x, y, x + kKeyW, y + kKeyH)});
      }
    };
    const int step = kKeyH + kGap;
    row(digits, kGap, kGap);
    const std::string letters[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (int r = 0; r < 3; ++r) {
      std::string line = letters[r];
      if (shifted) std::transform(line.begin(), line.end(), line.begin(), ::toupper);
      row(line, kGap + (r + 1) * step, kGap + r * (kKeyW / 2));
    }
    const int y = kGap + 4 * step, w2 = 2 * kKeyW + kGap;
    int x = kGap;
    for (char c : {kShift, kBackspace, kEnter, kClose}) {
      keys.push_back({c, CRect(x, y, x + w2, y + kKeyH)});
      x += w2 + kGap;
    }
  }

  static CSize Size() { return CSize(kGap + kCols * (kKeyW + kGap) - 2 * (kKeyW + kGap), kGap + 5 * (kKeyH + kGap)); }

  bool Enabled(char c) const { return !digitsOnly || (c >= '0' && c <= '9') || c < 32; }

  static const char* Label(char c) {
    switch (c) {
      case kShift: return "Shift";
      case kBackspace: return "<-";
      case kEnter: return "Enter";
      case kClose: return "X";
      default: return nullptr;
    }
  }

  void Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(226, 232, 240));
    dc.SetBkMode(TRANSPARENT);
    for (const Key& k : keys) {
      const bool on = Enabled(k.ch);
      dc.FillSolidRect(&k.rect, on ? RGB(255, 255, 255) : RGB(210, 210, 210));
      dc.Draw3dRect(&k.rect, RGB(150, 160, 175), RGB(90, 100, 120));
      dc.SetTextColor(on ? RGB(20, 40, 80) : RGB(150, 150, 150));
      char one[2] = {k.ch, 0};
      const char* text = Label(k.ch) ? Label(k.ch) : one;
      CRect r = k.rect;
      dc.DrawText(text, static_cast<int>(std::strlen(text)), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

  void Press(CPoint pt) {
    for (const Key& k : keys) {
      if (!k.rect.PtInRect(pt)) continue;
      if (!Enabled(k.ch)) return;
      switch (k.ch) {
        case kShift:
          shifted = !shifted;
          Layout();
          Invalidate();
          return;
        case kEnter:
          ::PostMessage(owner, kMsgSoftKeyFrom, static_cast<WPARAM>(field), kSoftKeyEnter);
          return;
        case kClose:
          ::PostMessage(owner, kMsgSoftKeyFrom, 0, kSoftKeyClose);
          return;
        default:
          ::PostMessage(owner, kMsgSoftKeyFrom, static_cast<unsigned char>(k.ch), field);
          return;
      }
    }
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_LBUTTONDOWN:
        Press(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;   // the owner's field keeps the focus
      case kMsgSoftKeyTo:
        field = static_cast<int>(wParam);
        digitsOnly = lParam == 1;
        Invalidate();
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

CSoftKeyWnd* g_keyboard = nullptr;

}  // namespace

HWND SoftKey_Window() { return g_keyboard && g_keyboard->GetSafeHwnd() ? g_keyboard->GetSafeHwnd() : nullptr; }

void SoftKey_Close() {
  if (!g_keyboard) return;
  if (g_keyboard->GetSafeHwnd()) g_keyboard->DestroyWindow();
  delete g_keyboard;
  g_keyboard = nullptr;
}

HWND SoftKey_Switch(HWND owner, const RECT* anchor) {
  if (g_keyboard && g_keyboard->owner == owner) {
    SoftKey_Close();
    return nullptr;
  }
  SoftKey_Close();
  if (!owner || !::IsWindow(owner)) return nullptr;
  WNDCLASS wc{};
  wc.lpfnWndProc = &::DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_HAND);
  wc.lpszClassName = kClassName;
  AfxRegisterClass(&wc);
  auto* k = new CSoftKeyWnd;
  k->owner = owner;
  k->Shuffle();
  k->Layout();
  const CSize size = CSoftKeyWnd::Size();
  const int x = anchor ? anchor->left : 0, y = anchor ? anchor->bottom : 0;
  if (!k->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, CRect(x, y, x + size.cx, y + size.cy),
                   CWnd::FromHandle(owner), 0)) {
    delete k;
    return nullptr;
  }
  k->ShowWindow(SW_SHOWNA);
  g_keyboard = k;
  return k->GetSafeHwnd();
}

BOOL SoftKey_KeyCentre(char ch, POINT* centre) {
  if (!g_keyboard || !centre) return FALSE;
  for (const Key& k : g_keyboard->keys)
    if (k.ch == ch) {
      *centre = k.rect.CenterPoint();
      return TRUE;
    }
  return FALSE;
}
