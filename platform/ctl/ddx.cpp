// Dialog data exchange: texts and numbers of edits, check boxes, radio groups, combo and list
// boxes, scroll bars and sliders, control binding, and the range checks with their prompts.
#include "platform/ctl/ddx.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/scrollbar.h"
#include "platform/docview/winapp.h"

namespace {

// The prompts as the class library's traditional-Chinese resources word them (code page 950).
CString Prompt(QelDdxPrompt p) {
  const char* utf8 = "";
  switch (p) {
    case kQelPromptInt: utf8 = reinterpret_cast<const char*>(u8"請輸入一個整數。"); break;
    case kQelPromptUInt: utf8 = reinterpret_cast<const char*>(u8"請輸入一個正整數。"); break;
    case kQelPromptReal: utf8 = reinterpret_cast<const char*>(u8"請輸入一個數字。"); break;
    case kQelPromptIntRange: utf8 = reinterpret_cast<const char*>(u8"請輸入介於 %1 和 %2 之間的整數。"); break;
    case kQelPromptRealRange: utf8 = reinterpret_cast<const char*>(u8"請輸入介於 %1 和 %2 之間的數字。"); break;
    case kQelPromptStringSize: utf8 = reinterpret_cast<const char*>(u8"請輸入不超過 %1 個字元。"); break;
    case kQelPromptByte: utf8 = reinterpret_cast<const char*>(u8"請輸入介於 0 和 255 之間的整數。"); break;
  }
  // The literals are UTF-8 while the controls' texts are in the ANSI code page, so they are
  // converted here; %1 and %2 pass through for QelDdxPromptText to fill.
  return CString(QelFromUtf8(utf8, kQelAnsiCodePage));
}

// The message comes first, so that the focus is moved and the text selected after the box has
// closed. Nothing is thrown: the caller must return by itself, and later calls of the exchange
// stop at m_bFailed.
void Fail(CDataExchange* dx, QelDdxPrompt p, LPCSTR a1 = nullptr, LPCSTR a2 = nullptr) {
  AfxMessageBox(QelDdxPromptText(p, a1, a2), MB_ICONEXCLAMATION);
  dx->Fail();
}

CString WindowText(HWND h) {
  int n = GetWindowTextLength(h);
  CString s;
  // The buffer holds n characters and the terminator. The reported length may be more than the
  // text really has, so ReleaseBuffer(-1) measures it again.
  LPSTR buf = s.GetBufferSetLength(n);
  GetWindowText(h, buf, n + 1);
  s.ReleaseBuffer(-1);
  return s;
}

// Sets a control's text only when it differs, so an unchanged edit sends no EN_CHANGE.
void SetText(HWND h, LPCSTR text) {
  CString old = WindowText(h);
  if (old != text) SetWindowText(h, text);
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Whole-text integer parsing: blanks around, an optional sign (minus only when signed).
bool ParseInteger(const CString& text, bool isSigned, long long lo, long long hi, long long* out) {
  const char* p = text;
  while (Blank(*p)) ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') {
    neg = *p == '-';
    // For an unsigned field any minus is refused, even "-0".
    if (neg && !isSigned) return false;
    ++p;
  }
  // At least one digit must follow the sign directly, so an empty text, "+" and "- 5" all fail.
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    // Stops long digit strings well before long long overflows. The cap lies above each range the
    // callers use, so it refuses nothing they would take: 4294967296 passes here and fails at the
    // UINT_MAX limit below.
    if (v > (1LL << 40)) return false;
    ++p;
  }
  while (Blank(*p)) ++p;
  // Anything left after the blanks fails the text, as in "12a" or "1 2".
  if (*p) return false;
  // The sign is applied in the wide type and before the range check, so "-2147483648" passes for
  // an int although 2147483648 alone would not.
  if (neg) v = -v;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(const CString& text, double* out) {
  const char* p = text;
  while (Blank(*p)) ++p;
  if (!*p) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it, so an old value would spoil the test
  // below.
  errno = 0;
  double v = std::strtod(p, &end);
  // Refuses a text that doesn't begin with a number, and one too large for a double, such as
  // "1e999".
  if (end == p || errno == ERANGE) return false;
  while (Blank(*end)) ++end;
  if (*end) return false;
  *out = v;
  return true;
}

// Shared by the integer overloads of DDX_Text. The field changes only after a successful parse; a
// failed check or a missing control leaves it as it was. lo and hi must lie within T, since they
// are what makes the cast after the parse exact.
template <class T>
void IntegerText(CDataExchange* dx, int id, T& value, bool isSigned, long long lo, long long hi,
                 QelDdxPrompt prompt) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseInteger(WindowText(h), isSigned, lo, hi, &v)) {
      Fail(dx, prompt);
      return;
    }
    value = static_cast<T>(v);
  } else {
    char buf[32];
    // Widening first makes a BYTE print as a number, and the two branches keep a UINT above
    // INT_MAX from showing as negative.
    if (isSigned) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    else std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    SetText(h, buf);
  }
}

// digits matters only when loading: it sets the significant digits shown, so 1234567 with 6 digits
// appears as "1.23457e+06", and saving that text again gives 1234570.
void RealText(CDataExchange* dx, int id, double& value, int digits) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(WindowText(h), &v)) {
      Fail(dx, kQelPromptReal);
      return;
    }
    value = v;
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    SetText(h, buf);
  }
}

// Callers choose T as long or unsigned long, so the narrow types share two instances. Both limits
// are allowed values.
template <class T>
void MinMax(CDataExchange* dx, T value, T lo, T hi, QelDdxPrompt prompt) {
  if (dx->m_bFailed || !dx->m_bSaveAndValidate) return;  // the initial data is not checked
  if (value >= lo && value <= hi) return;
  // The temporary strings live until the end of this statement, so the pointers hold while the
  // message is shown.
  Fail(dx, prompt, std::to_string(lo).c_str(), std::to_string(hi).c_str());
}

// Asks the control itself through its dialog code, so the class name and button style don't
// matter.
bool IsRadio(HWND h) { return (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }

}  // namespace

CString QelDdxPromptText(QelDdxPrompt p, LPCSTR a1, LPCSTR a2) {
  CString text = Prompt(p);
  // With the limits 1 and 10 the integer prompt reads 請輸入介於 1 和 10 之間的整數。 A placeholder without an
  // argument stays in the text.
  if (a1) text.Replace("%1", a1);
  if (a2) text.Replace("%2", a2);
  return text;
}

CDataExchange::CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}

HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id) : nullptr;
  // The id is remembered even when the control is missing. The DDV_ checks take no id and rely on
  // this one, so each must come right after the DDX_ call of its control; otherwise the focus goes
  // to the wrong place.
  m_idLastControl = static_cast<UINT>(id);
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Must follow PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  m_bFailed = TRUE;
  // When loading, the exchange is marked failed but the focus stays. An id of 0 means no control
  // has been prepared yet.
  if (!m_bSaveAndValidate || !m_pDlgWnd || !m_idLastControl) return;
  HWND dlg = m_pDlgWnd->GetSafeHwnd();
  HWND h = ::GetDlgItem(dlg, static_cast<int>(m_idLastControl));
  if (!h) return;
  // The focus goes back to the control in question, its text selected.
  qelctl::FocusControl(dlg, h);
  if (m_bEditLastControl) SendMessage(h, EM_SETSEL, 0, -1);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) value = WindowText(h);
  else SetText(h, value);
}

void DDX_Text(CDataExchange* dx, int id, LPSTR value, int maxLen) {
  if (dx->m_bFailed || !value || maxLen <= 0) return;
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // value must have room for maxLen bytes, terminator included; a longer text is cut without a
    // message.
    GetWindowText(h, value, maxLen);
  } else {
    // One place is kept for the terminator: a 16-byte buffer lets the user type 15 characters.
    SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLen - 1), 0);
    SetText(h, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, int& v) { IntegerText(dx, id, v, true, INT_MIN, INT_MAX, kQelPromptInt); }
void DDX_Text(CDataExchange* dx, int id, UINT& v) { IntegerText(dx, id, v, false, 0, UINT_MAX, kQelPromptUInt); }
// The limits are the 32-bit ones, so the accepted range is the same where long has 64 bits.
void DDX_Text(CDataExchange* dx, int id, long& v) { IntegerText(dx, id, v, true, INT32_MIN, INT32_MAX, kQelPromptInt); }
void DDX_Text(CDataExchange* dx, int id, short& v) { IntegerText(dx, id, v, true, SHRT_MIN, SHRT_MAX, kQelPromptInt); }
void DDX_Text(CDataExchange* dx, int id, BYTE& v) { IntegerText(dx, id, v, false, 0, 255, kQelPromptByte); }

void DDX_Text(CDataExchange* dx, int id, float& value) {
  // Starts from the field's value, so a missing control writes the same number back. The 6 digits
  // of FLT_DIG also hide the widening: 0.1f is shown as "0.1", not 0.100000001.
  double d = value;
  RealText(dx, id, d, FLT_DIG);
  if (!dx->m_bFailed) {
    // A text such as "1e39" is a fine double but too large for a float, so it is refused before
    // the cast.
    if (std::fabs(d) > FLT_MAX) {
      Fail(dx, kQelPromptReal);
      return;
    }
    value = static_cast<float>(d);
  }
}

void DDX_Text(CDataExchange* dx, int id, double& value) { RealText(dx, id, value, DBL_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // The value is the button's check state, so a three-state box can also give 2, undetermined.
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0));
  else SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // Set first, so that a group with nothing checked saves -1. When loading, -1 matches no index
  // and clears every button.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group runs from the first button to the next window that starts a group.
  for (HWND c = h; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The first button usually has WS_GROUP itself, so only later windows can end the group.
    if (c != h && (qelctl::Style(c) & WS_GROUP)) break;
    // Other windows inside the group, such as labels, take no index: with a radio button, a label
    // and a second, checked radio button the value is 1.
    if (!IsRadio(c)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessage(c, BM_GETCHECK, 0, 0)) value = index;
    } else {
      SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // -1 stands for no selection in both directions: CB_GETCURSEL returns it, and setting it clears
  // the selection.
  if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0));
  else SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = WindowText(h);
    return;
  }
  // The item that begins with the text; else the text itself (a drop-down list ignores it).
  if (SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
    SetText(h, value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = WindowText(h);
    return;
  }
  // Searching from -1 covers the whole list. The whole item must match: "A" doesn't pick "Apple"
  // here, while DDX_CBString would, and would then save "Apple".
  LRESULT i = SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (i != CB_ERR) SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  else SetText(h, value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
  else SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    int i = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
    // No selection is a valid state: the field becomes empty and the exchange goes on.
    if (i == LB_ERR) {
      value.Empty();
      return;
    }
    int n = static_cast<int>(SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    // LB_GETTEXT takes no buffer size, so the length is asked first and the room made to fit; max
    // turns an error of -1 into an empty text.
    LPSTR buf = value.GetBufferSetLength(std::max(n, 0));
    SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    value.ReleaseBuffer(std::max(n, 0));
    return;
  }
  // Selects the first item that begins with the text; when there is none the selection stays.
  SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
}

void DDX_LBStringExact(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bFailed) return;
  // Saving doesn't depend on how items are matched, so DDX_LBString does it and prepares the
  // control itself.
  if (dx->m_bSaveAndValidate) {
    DDX_LBString(dx, id, value);
    return;
  }
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  LRESULT i = SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (i != LB_ERR) SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_Scroll(CDataExchange* dx, int id, int& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  // The range isn't part of the exchange: set it before loading, as the control holds the position
  // to its range.
  if (dx->m_bSaveAndValidate) value = GetScrollPos(h, SB_CTL);
  else SetScrollPos(h, SB_CTL, value, TRUE);
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  if (dx->m_bFailed) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(h, TBM_GETPOS, 0, 0));
  else SendMessage(h, TBM_SETPOS, TRUE, value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An object that already has a window is skipped, so later exchanges of the same dialog don't
  // subclass it again.
  if (dx->m_bFailed || control.GetSafeHwnd()) return;
  HWND h = dx->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}

void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) { MinMax<long>(dx, v, lo, hi, kQelPromptIntRange); }
// Goes through unsigned long, so that values above INT_MAX compare and print as positive numbers.
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) { MinMax<unsigned long>(dx, v, lo, hi, kQelPromptIntRange); }
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) { MinMax<long>(dx, v, lo, hi, kQelPromptIntRange); }
void DDV_MinMaxDWord(CDataExchange* dx, DWORD v, DWORD lo, DWORD hi) { MinMax<unsigned long>(dx, v, lo, hi, kQelPromptIntRange); }
void DDV_MinMaxShort(CDataExchange* dx, short v, short lo, short hi) { MinMax<long>(dx, v, lo, hi, kQelPromptIntRange); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE v, BYTE lo, BYTE hi) { MinMax<unsigned long>(dx, v, lo, hi, kQelPromptIntRange); }
void DDV_MinMaxSlider(CDataExchange* dx, DWORD v, DWORD lo, DWORD hi) { MinMax<unsigned long>(dx, v, lo, hi, kQelPromptIntRange); }

void DDV_MinMaxFloat(CDataExchange* dx, float const& v, float lo, float hi) {
  // Written as "inside the range" so that a NaN, which fails both comparisons, is refused.
  if (dx->m_bFailed || !dx->m_bSaveAndValidate || (v >= lo && v <= hi)) return;
  char a[64], b[64];
  // %g keeps the limit short, "0.5" where std::to_string would give "0.500000".
  std::snprintf(a, sizeof a, "%.*g", FLT_DIG, static_cast<double>(lo));
  std::snprintf(b, sizeof b, "%.*g", FLT_DIG, static_cast<double>(hi));
  Fail(dx, kQelPromptRealRange, a, b);
}

void DDV_MinMaxDouble(CDataExchange* dx, double const& v, double lo, double hi) {
  if (dx->m_bFailed || !dx->m_bSaveAndValidate || (v >= lo && v <= hi)) return;
  char a[64], b[64];
  std::snprintf(a, sizeof a, "%.*g", DBL_DIG, lo);
  std::snprintf(b, sizeof b, "%.*g", DBL_DIG, hi);
  Fail(dx, kQelPromptRealRange, a, b);
}

void DDV_MaxChars(CDataExchange* dx, CString const& value, int n) {
  if (dx->m_bFailed) return;
  if (!dx->m_bSaveAndValidate) {
    // Works on the control prepared last, and only if that was an edit, so it belongs right after
    // the DDX_Text of that field.
    if (dx->m_bEditLastControl && dx->m_pDlgWnd) {
      HWND h = ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(dx->m_idLastControl));
      if (h) SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
    }
    return;
  }
  // The length is in bytes: a Chinese character in code page 950 counts as two, so n = 10 takes
  // five of them.
  if (value.GetLength() > n) {
    char a[32];
    std::snprintf(a, sizeof a, "%d", n);
    Fail(dx, kQelPromptStringSize, a);
  }
}
