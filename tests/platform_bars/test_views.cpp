// The scrolling views: the window's bars against the document's size, scrolling by lines, pages,
// the thumb and the wheel, the DC's origin following; a form view from a dialog template whose
// controls scroll with it and exchange their data.
#include <gtest/gtest.h>

#include "platform/ctl/views.h"
#include "tests/platform_bars/barsapp.h"

namespace {

class CBigView : public CScrollView {
public:
  CPoint lastOrigin{-1, -1};
  void OnDraw(CDC* dc) override {
    lastOrigin = dc->GetViewportOrg();
    dc->FillSolidRect(0, 0, 1000, 800, RGB(240, 240, 240));
    dc->FillSolidRect(500, 400, 10, 10, RGB(255, 0, 0));   // a mark in the middle of the document
  }
};

class CSampleForm : public CFormView {
public:
  CSampleForm() : CFormView(420u) {}
  CString text = "abc";
  BOOL checked = TRUE;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1001, text);
    DDX_Check(dx, 1002, checked);
  }
};

struct Host {
  CBarsFrame* frame = MakeFrame(10, 10, 300, 240);
  CRect PaneRect() {
    CRect r;
    frame->GetClientRect(&r);
    return CRect(0, 40, r.right, r.bottom - 30);
  }
  ~Host() {
    if (frame) frame->DestroyWindow();
    QelTest::Pump();
  }
};

TEST(ScrollView, BarsScrollingAndTheDcOrigin) {
  Host host;
  ASSERT_NE(host.frame, nullptr);
  auto* view = new CBigView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, host.PaneRect(), host.frame, AFX_IDW_PANE_FIRST + 1));
  view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 80), CSize(10, 8));
  EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
  EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
  CRect cr;
  view->GetClientRect(&cr);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  view->GetScrollInfo(SB_VERT, &si);
  EXPECT_EQ(si.nMax, 799);
  EXPECT_EQ(si.nPage, static_cast<UINT>(cr.Height()));
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 8));
  view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 88));
  view->SendMessage(WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(view->GetScrollPosition().x, 1000 - cr.Width());
  view->SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(view->GetScrollPosition().y, 0);
  // The wheel (to the focus window): three lines a notch, down for a negative delta.
  view->SetFocus();
  QelTest::Wheel(view->m_hWnd, 5, 5, -120);
  EXPECT_EQ(view->GetScrollPosition().y, 24);
  // Painting draws the document at the scroll position: the mark shows where it is.
  view->ScrollToPosition(CPoint(450, 380));
  QImage img = QelTest::RenderWindow(view->m_hWnd);
  EXPECT_EQ(view->lastOrigin, CPoint(-450, -380));
  EXPECT_EQ(img.pixel(55, 25) | 0xFF000000u, qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(45, 25) | 0xFF000000u, qRgb(240, 240, 240));
  // A document smaller than the window needs no bars.
  view->SetScrollSizes(MM_TEXT, CSize(50, 50));
  EXPECT_FALSE(view->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

TEST(FormView, ControlsFromTheTemplateExchangeAndScroll) {
  Host host;
  ASSERT_NE(host.frame, nullptr);
  auto* form = new CSampleForm;
  ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, host.PaneRect(), host.frame, AFX_IDW_PANE_FIRST + 2));
  CWnd* edit = form->GetDlgItem(1001);
  ASSERT_NE(edit, nullptr);
  form->OnInitialUpdate();
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_STREQ(shown.GetString(), "abc");
  EXPECT_EQ(form->IsDlgButtonChecked(1002), 1u);
  form->SetDlgItemText(1001, "xyz");
  form->CheckDlgButton(1002, 0);
  ASSERT_TRUE(form->UpdateData(TRUE));
  EXPECT_STREQ(form->text.GetString(), "xyz");
  EXPECT_FALSE(form->checked);
  // The template is taller than the pane: scrolling moves the controls with it.
  ASSERT_TRUE(form->GetStyle() & WS_VSCROLL);
  CRect before = RectIn(edit, form);
  form->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  int moved = form->GetScrollPosition().y;
  ASSERT_GT(moved, 0);
  EXPECT_EQ(RectIn(edit, form).top, before.top - moved);
}

}  // namespace
