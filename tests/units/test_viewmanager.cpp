// The open-view registry: registration with class counts and titles, the activation history with
// Back and Forward, removal of active and previous views, and the closing flag.
#include <gtest/gtest.h>

#include "units/viewmanager.h"
#include "platform/docview/view.h"

// Stand-ins named as two view classes of the class table (the registry matches classes by name).
class CHomeJsView : public CView {
  DECLARE_DYNAMIC(CHomeJsView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNAMIC(CHomeJsView, CView)
class CHomePageView : public CView {
  DECLARE_DYNAMIC(CHomePageView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNAMIC(CHomePageView, CView)

namespace {

CViewManager* g_reg = nullptr;
// A history step activates the view's frame, whose activation reaches the registry.
void ActivateThroughRegistry(CView* v) { g_reg->ActivateView(TRUE, v); }

class ViewRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reg = &reg;
    reg.SetFrameActivator(ActivateThroughRegistry);
  }
  CViewManager reg;
  CHomeJsView a, b, c, d;
};

TEST_F(ViewRegistry, BackTwiceForwardOnceAndANewViewDropsTheForwardLine) {
  reg.AddView("A", &a);
  reg.AddView("B", &b);
  reg.AddView("C", &c);
  EXPECT_EQ(1, reg.GoBack());
  EXPECT_EQ(1, reg.GoBack());
  EXPECT_EQ(&a, reg.m_pActiveView);
  EXPECT_EQ(0, reg.m_nHistoryPos);
  EXPECT_EQ(0, reg.GoBack());      // nowhere to go
  EXPECT_EQ(1, reg.GoForward());
  EXPECT_EQ(&b, reg.m_pActiveView);
  reg.AddView("D", &d);
  EXPECT_EQ(0, reg.GoForward());   // C is no longer ahead
  EXPECT_EQ(&d, reg.m_pActiveView);
  reg.ActivateView(TRUE, &d);      // the active view again: no new entry
  EXPECT_EQ(3, reg.m_nHistoryCount);
}

TEST_F(ViewRegistry, RemovingViewsLeavesPreviousActiveAndSkipsTheirHistory) {
  reg.AddView("A", &a);
  reg.AddView("B", &b);
  reg.RemoveView(&b);              // B active, A previous
  EXPECT_EQ(&a, reg.m_pActiveView);
  EXPECT_EQ(1, reg.GetViewCount());
  reg.AddView("C", &c);
  EXPECT_EQ(1, reg.GoBack());      // B's slot is null: back to A
  EXPECT_EQ(&a, reg.m_pActiveView);
  // After B went, A is both active and previous: closing it leaves no active view.
  CViewManager one;
  one.AddView("A", &a);
  one.AddView("B", &b);
  one.RemoveView(&b);
  EXPECT_EQ(&a, one.m_pPrevView);
  one.RemoveView(&a);
  EXPECT_EQ(nullptr, one.m_pActiveView);
}

TEST_F(ViewRegistry, CountsTitlesAndTheClosingFlag) {
  CHomePageView home;
  reg.AddView("平台首页", &a);
  reg.AddView("平台首页", &home);
  EXPECT_EQ(1, reg.m_nOpenCount[32]);   // CHomeJsView's row
  EXPECT_EQ(1, reg.m_nOpenCount[7]);    // CHomePageView's row
  reg.SetViewName("X", &home);
  EXPECT_STREQ("X", reg.GetTitle(1));
  reg.AddView("null", nullptr);
  EXPECT_EQ(2, reg.GetViewCount());
  reg.m_bClosing = TRUE;
  reg.AddView("B", &b);
  reg.RemoveView(&a);
  EXPECT_EQ(2, reg.GetViewCount());
  EXPECT_NE(0, reg.ActivateView(TRUE, &a));
  EXPECT_EQ(&home, reg.m_pActiveView);
}

}  // namespace
