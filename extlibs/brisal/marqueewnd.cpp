// The row window: its items laid out in a strip that scrolls, pauses or switches screens, or
// shown one at a time fading in; clicks on an item or the close mark post the owner's messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/brisal/brisal.h"
#include "platform/gdi/gdi.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/windc.h"

namespace {

constexpr int kGap = 24;          // between two items of a strip
constexpr int kCloseWidth = 14;   // the close mark at the right end
constexpr int kFadeSteps = 20;
constexpr int kSwitchSteps = 100; // steps a screen stands in the switching style
constexpr const char* kClassName = "Brisal_Marquee";

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

}  // namespace

class CMarqueeWnd : public CWnd, public IMarquee {
 public:
  struct Shown {
    std::string text;
    COLORREF colour;
    WPARAM kind;
    LPARAM value;
    int width = 0;
  };

  BOOL CreateRow(CWnd* parent, UINT id) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    AfxRegisterClass(&wc);
    m_id = id;
    return Create(kClassName, nullptr, WS_CHILD, CRect(0, 0, 0, 0), parent, id);
  }

  // ---- IMarquee
  void SetMode(int mode) override { m_mode = mode; }
  void Place(int x, int y, int width, int height) override {
    if (!m_hWnd) return;
    if (width <= 0 || height <= 0) {
      ShowWindow(SW_HIDE);
      MoveWindow(0, 0, 0, 0);
      return;
    }
    MoveWindow(x, y, width, height);
    ShowWindow(SW_SHOWNA);
  }
  void SetClickMessage(HWND wnd, UINT message, int) override {
    m_clickWnd = wnd;
    m_clickMsg = message;
  }
  void SetQuoteCallback(MarqueeQuoteCallback callback) override { m_quote = callback; }
  void SetFont(int height) override { m_fontHeight = height > 0 ? height : 12; }
  void SetBkColor(COLORREF colour) override { m_back = colour; }
  void SetItemColors(COLORREF normal, COLORREF normal2, COLORREF up, COLORREF down, COLORREF flat,
                     COLORREF volume) override {
    m_normal = normal;
    m_normal2 = normal2;
    m_up = up;
    m_down = down;
    m_flat = flat;
    m_volume = volume;
  }
  void SetFurtherColor(COLORREF colour) override { m_further = colour; }
  void SetContent(int content) override { m_content = content == kMarqueeQuotes ? kMarqueeQuotes : kMarqueeTexts; }
  void SetRowKind(int kind) override { m_kind = kind == kMarqueeFading ? kMarqueeFading : kMarqueeRolling; }
  void SetPauseFactor(int factor) override { m_pause = std::max(0, factor); }
  void SetIntervalFactor(const int* factor) override { m_interval = factor ? std::max(1, *factor) : 1; }
  void SetScrollStyle(int style) override { m_style = std::clamp(style, 0, 2); }
  void ClearTextItems() override { m_texts.clear(); }
  void ClearQuoteItems() override { m_quotes.clear(); }
  void AddTextItem(const MarqueeTextItem* item) override {
    if (!item) return;
    MarqueeTextItem copy = *item;
    copy.text[255] = 0;   // at most 255 bytes, whatever the record holds beyond
    m_texts.push_back(copy);
  }
  void AddQuoteItem(const MarqueeQuoteItem* item) override {
    if (!item) return;
    MarqueeQuoteItem copy = *item;
    copy.code[19] = 0;
    copy.name[8] = 0;
    m_quotes.push_back(copy);
  }
  void Start() override {
    m_started = TRUE;
    m_offset = m_first = m_step = m_pauseLeft = 0;
    if (m_hWnd) Invalidate(FALSE);
  }
  void Stop() override { m_started = FALSE; }
  void RunTimer(UINT_PTR id, int factor) override {
    if (!m_hWnd) return;
    if (m_timer) KillTimer(m_timer);
    m_timer = id;
    SetTimer(id, static_cast<UINT>(std::max(1, factor) * 10), nullptr);
  }
  void SetCloseMessage(HWND wnd, UINT message, int) override {
    m_closeWnd = wnd;
    m_closeMsg = message;
  }

  // ---- Stepping and showing
  std::vector<Shown> Items(CDC* dc) const {
    std::vector<Shown> out;
    if (m_content == kMarqueeQuotes) {
      for (const MarqueeQuoteItem& q : m_quotes) {
        Shown s{q.name, m_normal, kMarqueeClickQuote, q.index};
        MarqueeQuote d{};
        if (m_quote && m_quote(q.code, q.market, &d) && d.prevClose > 0) {
          char num[96];
          const int dec = std::clamp<int>(d.decimals, 0, 4);
          const float last = d.now > 0 ? d.now : d.prevClose;
          std::snprintf(num, sizeof num, " %.*f %+.2f%%", dec, last, (last - d.prevClose) / d.prevClose * 100);
          s.text += num;
          s.colour = last > d.prevClose ? m_up : last < d.prevClose ? m_down : m_flat;
        }
        out.push_back(s);
      }
    } else {
      for (const MarqueeTextItem& t : m_texts) out.push_back({t.text, t.colour, kMarqueeClickText, t.number});
    }
    if (dc)
      for (Shown& s : out) s.width = dc->GetTextExtent(s.text.c_str(), static_cast<int>(s.text.size())).cx;
    return out;
  }
  int ItemCount() const { return static_cast<int>(m_content == kMarqueeQuotes ? m_quotes.size() : m_texts.size()); }
  int ViewWidth() const {
    CRect r;
    GetClientRect(&r);
    return std::max(0, r.Width() - (m_closeMsg ? kCloseWidth : 0));
  }

  void Step() {
    if (!m_started || ItemCount() == 0) return;
    if (m_pauseLeft > 0) {
      --m_pauseLeft;
      return;
    }
    const int view = std::max(1, ViewWidth());
    if (m_kind == kMarqueeFading) {
      if (++m_step >= kFadeSteps + m_pause) {
        m_step = 0;
        m_first = (m_first + 1) % ItemCount();
      }
    } else if (m_style == kMarqueeSwitchScreen) {
      if (++m_step >= kSwitchSteps) {
        m_step = 0;
        m_offset += view;
      }
    } else {
      ++m_offset;
      if (m_style == kMarqueePauseScreen && m_offset % view == 0) m_pauseLeft = m_pause;
    }
    if (m_hWnd) Invalidate(FALSE);
  }

  MarqueeState State() const {
    return {static_cast<int>(m_texts.size()), static_cast<int>(m_quotes.size()), m_first, m_offset, m_started,
            m_kind,    m_content,  m_style,  m_hWnd};
  }
  UINT m_id = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_TIMER:
        if (wParam == m_timer) Step();
        return 0;
      case WM_LBUTTONDOWN:
        Click(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void MakeFont() {
    if (m_font.GetSafeHandle() && m_madeHeight == m_fontHeight) return;
    m_font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = m_fontHeight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    m_font.CreateFontIndirect(&lf);
    m_madeHeight = m_fontHeight;
  }

  // Where each shown item lies in the window for the current step (x, item position).
  std::vector<std::pair<int, int>> Layout(const std::vector<Shown>& items, int view) const {
    std::vector<std::pair<int, int>> at;
    if (items.empty() || view <= 0) return at;
    if (m_kind == kMarqueeFading) {
      at.push_back({4, m_first % static_cast<int>(items.size())});
      return at;
    }
    int total = 0;
    for (const Shown& s : items) total += s.width + kGap;
    if (total <= 0) return at;
    const int start = -(m_offset % total);
    for (int round = 0; round < 2 + view / total; ++round) {
      int x = start + round * total;
      for (size_t i = 0; i < items.size(); ++i) {
        if (x < view && x + items[i].width > 0) at.push_back({x, static_cast<int>(i)});
        x += items[i].width + kGap;
      }
    }
    return at;
  }

  void Paint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
      return;
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, m_back);
    MakeFont();
    CFont* oldFont = mem.SelectObject(&m_font);
    mem.SetBkMode(TRANSPARENT);
    const int view = ViewWidth();
    const std::vector<Shown> items = Items(&mem);
    CRgn clip;
    clip.CreateRectRgn(0, 0, view, client.Height());
    mem.SelectClipRgn(&clip);
    for (const auto& [x, i] : Layout(items, view)) {
      const Shown& s = items[static_cast<size_t>(i)];
      COLORREF colour = s.colour;
      if (m_kind == kMarqueeFading) colour = Blend(m_back, s.colour, std::min(m_step, kFadeSteps), kFadeSteps);
      mem.SetTextColor(colour);
      const int y = (client.Height() - m_fontHeight) / 2;
      mem.TextOut(x, y, s.text.c_str(), static_cast<int>(s.text.size()));
      if (m_kind != kMarqueeFading) {
        mem.SetTextColor(m_further);
        mem.TextOut(x + s.width + kGap / 2 - 3, y, "|", 1);
      }
    }
    mem.SelectClipRgn(nullptr);
    if (m_closeMsg) {
      CPen pen(PS_SOLID, 1, m_further);
      CPen* oldPen = mem.SelectObject(&pen);
      const int cx = client.right - kCloseWidth / 2 - 1, cy = client.Height() / 2;
      mem.MoveTo(cx - 3, cy - 3);
      mem.LineTo(cx + 4, cy + 4);
      mem.MoveTo(cx + 3, cy - 3);
      mem.LineTo(cx - 4, cy + 4);
      mem.SelectObject(oldPen);
    }
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldFont);
    mem.SelectObject(oldBitmap);
  }

  void Click(CPoint pt) {
    const int view = ViewWidth();
    if (m_closeMsg && pt.x >= view) {
      if (m_closeWnd) ::PostMessage(m_closeWnd, m_closeMsg, m_id, 0);
      return;
    }
    if (!m_clickMsg || !m_clickWnd) return;
    CClientDC dc(this);
    MakeFont();
    CFont* old = dc.SelectObject(&m_font);
    const std::vector<Shown> items = Items(&dc);
    dc.SelectObject(old);
    for (const auto& [x, i] : Layout(items, view)) {
      const Shown& s = items[static_cast<size_t>(i)];
      if (pt.x >= x && pt.x < x + s.width) {
        ::PostMessage(m_clickWnd, m_clickMsg, s.kind, s.value);
        return;
      }
    }
  }

  int m_mode = 0;
  HWND m_clickWnd = nullptr, m_closeWnd = nullptr;
  UINT m_clickMsg = 0, m_closeMsg = 0;
  MarqueeQuoteCallback m_quote = nullptr;
  int m_fontHeight = 12, m_madeHeight = 0;
  CFont m_font;
  COLORREF m_back = RGB(250, 250, 250), m_further = RGB(0, 80, 200);
  COLORREF m_normal = 0, m_normal2 = 0, m_up = RGB(255, 0, 0), m_down = RGB(0, 128, 0), m_flat = 0, m_volume = 0;
  int m_content = kMarqueeTexts, m_kind = kMarqueeRolling, m_style = kMarqueeContinuous;
  int m_pause = 0, m_interval = 1;
  std::vector<MarqueeTextItem> m_texts;
  std::vector<MarqueeQuoteItem> m_quotes;
  BOOL m_started = FALSE;
  int m_offset = 0, m_first = 0, m_step = 0, m_pauseLeft = 0;
  UINT_PTR m_timer = 0;
};

IMarquee* NewMarquee(CWnd* parent, UINT id) {
  if (!parent || !parent->GetSafeHwnd()) return nullptr;
  auto* row = new CMarqueeWnd;
  if (!row->CreateRow(parent, id)) {
    delete row;
    return nullptr;
  }
  return row;
}

void DelMarquee(IMarquee* marquee) {
  auto* row = dynamic_cast<CMarqueeWnd*>(marquee);
  if (!row) return;
  if (row->GetSafeHwnd()) row->DestroyWindow();
  delete row;
}

MarqueeState GetMarqueeState(const IMarquee* marquee) {
  const auto* row = dynamic_cast<const CMarqueeWnd*>(marquee);
  return row ? row->State() : MarqueeState{};
}

void StepMarquee(IMarquee* marquee, int steps) {
  auto* row = dynamic_cast<CMarqueeWnd*>(marquee);
  for (int i = 0; row && i < steps; ++i) row->Step();
}
