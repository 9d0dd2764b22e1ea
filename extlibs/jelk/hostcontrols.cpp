// The host-made controls of add-in pages.
#include "extlibs/jelk/hostcontrols.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "extlibs/jelk/hosttext.h"
#include "extlibs/jelk/jelkhost.h"
#include "extlibs/jelk/quotefeed.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"

namespace {

// Makes a window for a control type name and wraps it in an object the add-in can drive.
// MakeHostControl has MakeControl choose the wrapper class, whose Make creates the window; a
// failed Make destroys the wrapper and yields null. Labels, buttons and edits are driven through
// the interface that QueryTyped returns, and their text is converted to the display form on the
// way in. The job list is driven by window messages instead: it keeps the rows of the last answer
// and a filter, and sends its parent the numbers of the marked rows.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Create wants a CWnd while the page supplies a bare handle; the result is used for that one call
// and not stored.
CWnd* Parent(HWND h) { return CWnd::FromHandle(h); }

class CLabelCtl final : public CHostControlBase, public IHostLabel {
 public:
  bool Make(HWND parent, const RECT& r, UINT id, const char* text) {
    return wnd.Create(HostDisplayText(text).c_str(), kChild | SS_LEFT, r, Parent(parent), id);
  }
  // The cast comes before the conversion to void*: with two bases the interface may lie at another
  // address than the object, and the caller can cast back just to the type that was put in.
  void* QueryTyped(int) override { return static_cast<IHostLabel*>(this); }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  void SetText(const char* text) override { wnd.SetWindowText(HostDisplayText(text).c_str()); }
  void SetTextColor(COLORREF c) override { color = c; wnd.Invalidate(); }
  void SetStyleFlag(int f) override { flag = f; }
  CStatic wnd;
  COLORREF color = 0;
  int flag = 0;
};

// One class serves push, radio, check and bitmap buttons. bitmapKind, set once in Make, decides
// which of the two interfaces QueryTyped hands out.
class CButtonCtl final : public CHostControlBase, public IHostButton, public IHostBitmapButton {
 public:
  bool Make(HWND parent, const RECT& r, UINT id, const char* text, DWORD kind) {
    // 0xFFFF is a marker from MakeControl for the bitmap button, not a window style, so it is
    // replaced by BS_PUSHBUTTON before the window is made.
    bitmapKind = kind == 0xFFFF;
    return wnd.Create(HostDisplayText(text).c_str(), kChild | (bitmapKind ? BS_PUSHBUTTON : kind), r,
                      Parent(parent), id);
  }
  void* QueryTyped(int) override {
    return bitmapKind ? static_cast<void*>(static_cast<IHostBitmapButton*>(this))
                      : static_cast<void*>(static_cast<IHostButton*>(this));
  }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  void SetText(const char* text) override { wnd.SetWindowText(HostDisplayText(text).c_str()); }
  // The text colour shares the map with the indexed colours under key -1, so SetColor with index
  // -1 would replace it.
  void SetTextColor(COLORREF c) override { colors[-1] = c; wnd.Invalidate(); }
  void SetColor(int index, COLORREF c, int repaint) override {
    colors[index] = c;
    // With repaint 0 the value is just stored, so a caller can set several and repaint once with
    // the last.
    if (repaint) wnd.Invalidate();
  }
  void SetMode(int value, int repaint) override {
    mode = value;
    if (repaint) wnd.Invalidate();
  }
  void SetBitmap(UINT id, COLORREF transparent, int, int) override {
    bitmap = id;
    transparentColor = transparent;
  }
  void OffsetColor(int index, int offset, int repaint) override {
    offsets[index] = offset;
    if (repaint) wnd.Invalidate();
  }
  CButton wnd;
  bool bitmapKind = false;
  std::map<int, COLORREF> colors;
  std::map<int, int> offsets;
  int mode = 0;
  UINT bitmap = 0;
  COLORREF transparentColor = 0;
};

class CSafeEditCtl final : public CHostControlBase, public IHostSafeEdit {
 public:
  bool Make(HWND parent, const RECT& r, UINT id) {
    return wnd.Create(kChild | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, r, Parent(parent), id);
  }
  void* QueryTyped(int) override { return static_cast<IHostSafeEdit*>(this); }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  void SetStyle(DWORD m) override { mode = m; }
  DWORD GetStyle() override { return mode; }
  // A negative length becomes 0, as the cast to UINT would otherwise turn it into a huge limit.
  void SetMaxLength(int n) override { wnd.SetLimitText((UINT)(n > 0 ? n : 0)); }
  // Returns the bytes copied without the closing zero, which is written whenever size is at least
  // 1. Ten bytes of text and a size of 8 give 7 bytes, a zero and the result 7. The cut counts
  // bytes, not characters.
  int GetText(char* buffer, int size) override {
    if (!buffer || size < 1) return 0;
    char shown[256] = {};
    wnd.GetWindowText(shown, sizeof shown);
    std::string gb = HostTextFromDisplay(shown);
    std::memset(shown, 0, sizeof shown);
    size_t n = gb.size() < (size_t)size - 1 ? gb.size() : (size_t)size - 1;
    std::memcpy(buffer, gb.data(), n);
    buffer[n] = 0;
    std::fill(gb.begin(), gb.end(), 0);
    return (int)n;
  }
  void SetText(const char* text) override { wnd.SetWindowText(HostDisplayText(text).c_str()); }
  CEdit wnd;
  DWORD mode = 0;
};

// The list of job rows: shows an answer (or the column layout of a request job), filters,
// marks and selects rows, and tells its parent which rows were chosen ("n," texts).
class CJobListWnd final : public CListBox {
 public:
  std::vector<int> columns;                         // field ids, in the order shown
  std::vector<std::map<int, std::string>> rows;     // every row of the last answer
  std::vector<int> shown;                           // row numbers of the lines shown
  WPARAM option = 0;
  std::string chosenText;
  // The last filter given (9026 or 9061), kept for the answers shown after it.
  std::vector<std::pair<int, std::string>> filter;

  void Refill(const std::vector<std::pair<int, std::string>>& wanted) {
    ResetContent();
    shown.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
      bool match = true;
      for (auto& f : wanted) {
        auto it = rows[r].find(f.first);
        match = match && it != rows[r].end() && it->second == f.second;
      }
      if (!match) continue;
      std::string line;
      for (int c : columns) {
        auto it = rows[r].find(c);
        // The gap is added when the line already has text, so empty leading fields leave no trace
        // here; Export places its tabs by column number instead.
        if (!line.empty()) line += "  ";
        line += it == rows[r].end() ? "" : it->second;
      }
      AddString(HostDisplayText(line.c_str()).c_str());
      shown.push_back((int)r);
    }
  }

  // The rows shown, tab-separated in the columns' order, into a text file the user names;
  // 1 when written.
  LRESULT Export() {
    CFileDialog save(FALSE, "txt", "list.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Text (*.txt)|*.txt||", GetParent());
    if (save.DoModal() != IDOK) return 0;
    std::string path = (const char*)save.GetPathName();
    // Binary mode keeps the line ends exactly as written below.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    bool ok = true;
    for (int r : shown) {
      std::string line;
      for (size_t c = 0; c < columns.size(); ++c) {
        // The fields are written as they are stored, without the display conversion that the list
        // lines get.
        auto it = rows[(size_t)r].find(columns[c]);
        // A tab goes before each column but the first, even for an empty field, so the columns
        // stay aligned: an empty field followed by B gives a tab and B.
        if (c) line += '\t';
        line += it == rows[(size_t)r].end() ? "" : it->second;
      }
      line += "\r\n";
      // Once a write has failed, the short circuit skips the writes of the remaining rows.
      ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    // fclose stands first in the expression so the file is closed even after a failed write, and
    // an error while flushing also counts as failure.
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
  }

  // Gives row numbers, not line numbers, each followed by a comma: with shown {4, 7, 9} and the
  // first and last lines marked, the text is "4,9,". No marks give an empty text.
  std::string MarkedText() {
    std::string text;
    for (int i = 0; i < GetCount() && (size_t)i < shown.size(); ++i)
      if (GetSel(i) > 0) text += std::to_string(shown[(size_t)i]) + ",";
    return text;
  }

  // The text is kept in a member, so the pointer sent holds until the next call replaces it; a
  // parent that needs it longer has to copy it.
  void TellParent(UINT message) {
    chosenText = MarkedText();
    if (CWnd* p = GetParent()) p->SendMessage(message, (WPARAM)GetDlgCtrlID(), (LPARAM)chosenText.c_str());
  }

  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case kMsgListOption:
        option = w;
        return 0;
      case kMsgListShowJob: {
        CJelkJob* job = reinterpret_cast<CJelkJob*>(w);
        if (!job) return 0;
        rows.clear();
        int n = job->GetRowCount();
        // The rows are copied out, so the list does not need the job after this message.
        for (int r = 0; r < n; ++r) rows.push_back(job->RowFields(r));
        if (n == 0) {
          // A request job carries the column layout in its fields.
          columns.clear();
          for (const auto& f : job->BuildRequest().fields) columns.push_back((int)f.id);
        } else if (columns.empty()) {
          // With no layout given before, the first row decides the columns, in ascending order of
          // field id because the row is a map. A layout already present is kept.
          for (auto& kv : rows[0]) columns.push_back(kv.first);
        }
        Refill(filter);
        return 0;
      }
      case kMsgListFilterField:
        // Replaces the whole filter by one pair: field id in w, text in l. A null text matches
        // rows where the field is present but empty.
        filter = {{(int)w, l ? std::string((const char*)l, strnlen((const char*)l, 256)) : ""}};
        Refill(filter);
        return 0;
      case kMsgListFilter: {
        filter.clear();
        std::string text = l ? std::string((const char*)l, strnlen((const char*)l, 1024)) : "";
        // Splits id=value pieces at each bar: "12=A|15=B" becomes {12, "A"} and {15, "B"}. A piece
        // without an equals sign is skipped, and a value may itself contain one, as the first
        // splits. Empty text clears the filter.
        for (size_t at = 0; at < text.size();) {
          size_t bar = text.find('|', at);
          std::string piece = text.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
          size_t eq = piece.find('=');
          if (eq != std::string::npos) filter.push_back({std::atoi(piece.c_str()), piece.substr(eq + 1)});
          at = bar == std::string::npos ? text.size() : bar + 1;
        }
        Refill(filter);
        return 0;
      }
      case kMsgListMarkAll:
        SelItemRange(l ? TRUE : FALSE, 0, GetCount() - 1);
        return 0;
      case kMsgListSelect1:
      case kMsgListSelect2:
        // l is a row number, so the line has to be searched for. The row is added to the marks
        // already set, and one the filter hides is left alone.
        for (size_t i = 0; i < shown.size(); ++i)
          if (shown[i] == (int)l) SetSel((int)i, TRUE);
        return 0;
      case kMsgListRowChosen:
        // The page asks for the marked rows: answered with the same message.
        TellParent(kMsgListRowChosen);
        return 0;
      case kMsgListExport:
        return Export();
      default:
        break;
    }
    // The base class goes first because it changes the selection that TellParent then reads.
    LRESULT r = CListBox::WindowProc(m, w, l);
    if (m == WM_LBUTTONUP || (m == WM_KEYUP && (w == VK_UP || w == VK_DOWN))) TellParent(kMsgListRowChosen);
    if (m == WM_LBUTTONDBLCLK) TellParent(kMsgListRowActivated);
    return r;
  }
};

class CJobListCtl final : public CHostControlBase {
 public:
  bool Make(HWND parent, const RECT& r, UINT id) {
    // LBS_EXTENDEDSEL allows several marked rows; LBS_SORT is left out since sorting would break
    // the match between lines and shown.
    return wnd.Create(kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL, r, Parent(parent), id);
  }
  // There is no interface to hand out: the page works this list through messages to its window.
  void* QueryTyped(int) override { return nullptr; }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  CJobListWnd wnd;
};

class CMiniQuoteCtl final : public CHostControlBase, public IMiniQuote {
 public:
  explicit CMiniQuoteCtl(CQuoteFeed* q) : quotes(q) {}
  bool Make(HWND parent, const RECT& r, UINT id) {
    return wnd.Create("", kChild | SS_LEFT, r, Parent(parent), id);
  }
  void* QueryTyped(int) override { return static_cast<IMiniQuote*>(this); }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  // Takes one snapshot of the quote, which GetField then reads; prices stay as they were until the
  // code is set again. At most 16 bytes are looked at, so a full field without a closing zero is
  // accepted.
  void SetCode(const char* c) override {
    code = c ? std::string(c, strnlen(c, 16)) : "";
    // Cleared first so that an unknown code does not keep the prices of the one before.
    quote = SimQuote{};
    known = !code.empty() && quotes && quotes->Quote(8, code, &quote);
    char text[128] = "";
    if (known) std::snprintf(text, sizeof text, "%s %.4f %.4f/%.4f", code.c_str(), quote.last, quote.bid, quote.ask);
    wnd.SetWindowText(text);
  }
  void SetOption(int, int) override {}
  void SetNotify(int on, UINT message) override { notify = on ? message : 0; }
  // An unknown id or a missing quote gives an empty text and 0. The result is the length that
  // fitted: 12.3456 in a buffer of 5 becomes "12.3" and 4.
  int GetField(int id, char* buffer, int size, int) override {
    if (!buffer || size < 1) return 0;
    char text[64] = "";
    if (known) {
      if (id == kMiniQuoteLast) std::snprintf(text, sizeof text, "%.4f", quote.last);
      if (id == kMiniQuoteBid) std::snprintf(text, sizeof text, "%.4f", quote.bid);
      if (id == kMiniQuoteAsk) std::snprintf(text, sizeof text, "%.4f", quote.ask);
      if (id == kMiniQuoteCode) std::snprintf(text, sizeof text, "%s", code.c_str());
    }
    std::snprintf(buffer, (size_t)size, "%s", text);
    return (int)std::strlen(buffer);
  }
  CStatic wnd;
  // Borrowed and possibly null; when present, it has to outlive the control.
  CQuoteFeed* quotes;
  std::string code;
  SimQuote quote;
  bool known = false;
  UINT notify = 0;
};

}  // namespace

namespace {
// Declared ahead because MakeHostControl calls it before its definition below.
std::unique_ptr<CHostControlBase> MakeControl(const char* type, HWND parent, const RECT& r,
                                              UINT id, const char* text, CQuoteFeed* quotes);
}  // namespace

// The wrappers create visible windows, so hiding is a second step. It needs WS_CHILD in style: a
// style of 0 describes no placeholder and leaves the control visible.
std::unique_ptr<CHostControlBase> MakeHostControl(const char* type, HWND parent, const RECT& r,
                                                  UINT id, DWORD style, const char* text,
                                                  CQuoteFeed* quotes) {
  std::unique_ptr<CHostControlBase> c = MakeControl(type, parent, r, id, text, quotes);
  // A control in place of a hidden placeholder starts hidden too.
  if (c && (style & WS_CHILD) && !(style & WS_VISIBLE)) ::ShowWindow(c->GetHwnd(), SW_HIDE);
  return c;
}

namespace {
std::unique_ptr<CHostControlBase> MakeControl(const char* type, HWND parent, const RECT& r,
                                              UINT id, const char* text, CQuoteFeed* quotes) {
  // A null type becomes an empty name, which matches no branch and ends in null.
  std::string t = type ? std::string(type, strnlen(type, 64)) : "";
  if (t == "Label") {
    auto c = std::make_unique<CLabelCtl>();
    if (c->Make(parent, r, id, text)) return c;
  } else if (t == "ButtonEx" || t == "ButtonST" || t == "RadioButton" || t == "CheckBoxEx") {
    DWORD kind = t == "ButtonST" ? 0xFFFF : t == "RadioButton" ? BS_AUTORADIOBUTTON
                 : t == "CheckBoxEx" ? BS_AUTOCHECKBOX : BS_PUSHBUTTON;
    auto c = std::make_unique<CButtonCtl>();
    if (c->Make(parent, r, id, text, kind)) return c;
  } else if (t == "SafeEdit") {
    auto c = std::make_unique<CSafeEditCtl>();
    if (c->Make(parent, r, id)) return c;
  } else if (t == "AddinTList") {
    auto c = std::make_unique<CJobListCtl>();
    if (c->Make(parent, r, id)) return c;
  } else if (t == "AddinMiniQuote") {
    auto c = std::make_unique<CMiniQuoteCtl>(quotes);
    if (c->Make(parent, r, id)) return c;
  }
  return nullptr;
}
}  // namespace
