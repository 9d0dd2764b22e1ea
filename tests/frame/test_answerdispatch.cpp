// The answer dispatch: the forwarding table by requester view kind and connection, the pushes and
// supplementary data announced to every composite view, and nothing at all while closing.
#include <gtest/gtest.h>

#include <vector>

#include "app/appflags.h"
#include "comm/requester.h"
#include "frame/answerdispatch.h"
#include "units/comview.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

namespace {

struct Sent {
  CWnd* to;
  UINT msg;
  WPARAM w;
  bool posted;
};

class AnswerDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dispatch.SetDeliver(
        [this](CWnd* t, UINT m, WPARAM w, LPARAM) { sent.push_back({t, m, w, false}); return 1; },
        [this](CWnd* t, UINT m, WPARAM w, LPARAM) { sent.push_back({t, m, w, true}); return 1; });
    g_bMainFrameCreated = 1;
  }
  void TearDown() override {
    for (CComView* v : {&a, &b}) g_ViewManager.RemoveView(v);
    g_ViewManager.m_bClosing = FALSE;
    g_bMainFrameCreated = 0;
    for (CWnd*& w : g_pAnswerSlot) w = nullptr;
  }
  std::vector<const char*> Kinds(UINT msg) const {
    std::vector<const char*> out;
    for (const Sent& s : sent)
      if (s.msg == msg) out.push_back(s.to == &a ? "a" : s.to == &b ? "b" : s.to == &frame ? "frame" : "?");
    return out;
  }
  CWnd frame;
  CAnswerDispatcher dispatch{&frame};
  CComView a, b;
  std::vector<Sent> sent;
};

TEST_F(AnswerDispatch, ForwardingByViewKind) {
  // Without a view the active-view kinds and the composite kinds have nowhere to go.
  for (int k : {1, 2, 3, 4, 5, 21, 22}) EXPECT_TRUE(dispatch.ForwardTargets(k, 0).empty()) << k;
  g_ViewManager.AddView("组合图", &a);
  g_ViewManager.AddView("组合图", &b);
  EXPECT_EQ((std::vector<CWnd*>{&b}), dispatch.ForwardTargets(4, 0));   // the active view
  EXPECT_EQ((std::vector<CWnd*>{&a, &b}), dispatch.ForwardTargets(2, 1));
  EXPECT_TRUE(dispatch.ForwardTargets(8, 0).empty());                   // no custom layouts open
  for (int k : {6, 7, 17, 18, 23, 63}) EXPECT_TRUE(dispatch.ForwardTargets(k, 0).empty()) << k;
  // The pop-ups' slots: 10 takes the quote host's answers only, 19 the extended host's.
  CWnd popup;
  g_pAnswerSlot[10] = g_pAnswerSlot[19] = g_pAnswerSlot[9] = &popup;
  EXPECT_TRUE(dispatch.ForwardTargets(10, 1).empty());
  EXPECT_EQ(1u, dispatch.ForwardTargets(10, 0).size());
  EXPECT_TRUE(dispatch.ForwardTargets(19, 0).empty());
  EXPECT_EQ(1u, dispatch.ForwardTargets(9, 1).size());
  EXPECT_TRUE(dispatch.ForwardTargets(11, 0).empty());                 // an empty slot
}

TEST_F(AnswerDispatch, PushesAndSupplementsGoToEveryCompositeViewSecurityBySecurity) {
  g_ViewManager.AddView("组合图", &a);
  g_ViewManager.AddView("组合图", &b);
  dispatch.AnnouncePushed({12, 30});   // three entries, one not in the store: two found
  EXPECT_EQ((std::vector<const char*>{"a", "b", "a", "b"}), Kinds(kUmQuoteChanged));
  EXPECT_EQ((std::vector<const char*>{"frame"}), Kinds(kMsgPluginQuotes));
  sent.clear();
  dispatch.AnnouncePushed({});
  EXPECT_TRUE(sent.empty());
  dispatch.AnnounceSupplement({1, 2, 3, 4, 5});
  ASSERT_EQ(15u, sent.size());
  for (size_t i = 0; i < sent.size(); i += 3) {
    EXPECT_EQ(kUmSupplementData, sent[i].msg);
    EXPECT_EQ(kUmSupplementData, sent[i + 1].msg);
    EXPECT_EQ(kMsgPluginSupplement, sent[i + 2].msg);
    EXPECT_TRUE(sent[i].posted);
  }
}

TEST_F(AnswerDispatch, MainForceEventsKeepTheNextSerialOfTheirKind) {
  g_MainForceEvents = MainForceEvents{};
  DeepWarnEvent ev[2] = {};
  ev[0].lSerial = 7;
  ev[1].lSerial = 9;
  ASSERT_TRUE(dispatch.AppendMainForceEvents(1, ev, 2));
  EXPECT_EQ(10, g_MainForceEvents.nextSerial[1]);
  EXPECT_EQ(-1, g_MainForceEvents.nextSerial[0]);
  EXPECT_EQ(2u, g_MainForceEvents.events.size());
  EXPECT_GE(g_MainForceEvents.events.capacity(), 1002u);   // grown in steps of 1000
}

TEST_F(AnswerDispatch, WhileClosingEveryAnswerIsDropped) {
  g_ViewManager.AddView("组合图", &a);
  g_CurAnswer[0].requesterId = static_cast<WORD>(2 << 10 | 5);
  g_CurAnswer[0].answerKind = 41;
  g_ViewManager.m_bClosing = TRUE;
  dispatch.OnAnswerArrived(0);
  EXPECT_TRUE(sent.empty());
  g_ViewManager.m_bClosing = FALSE;
  dispatch.OnAnswerArrived(0);   // a composite view's answer: forwarded as it is
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(kUmAnswer, sent[0].msg);
  EXPECT_EQ(0u, sent[0].w);
}

}  // namespace
