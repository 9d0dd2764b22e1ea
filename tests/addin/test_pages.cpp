// The page base and host controls in windows: Enter and Escape keep a page, the waiting state
// shared with the host, client tracking, creation through a feature entry and its 6025, host
// controls in place of placeholders, and the "Stock" message of the quote display.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"
#include "platform/ctl/controls.h"
#include "platform/docview/frame.h"
#include "tests/addin/fakehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// A modeless page template: a child dialog with one static placeholder (id 200).
std::vector<WORD> PageTemplate() {
  std::vector<WORD> t(9 + 3, 0);
  DLGTEMPLATE h = {WS_CHILD | DS_CONTROL, 0, 1, 0, 0, 200, 100};
  std::memcpy(t.data(), &h, sizeof h);
  while (t.size() % 2) t.push_back(0);   // the item starts on a DWORD
  DLGITEMTEMPLATE item = {WS_CHILD | WS_VISIBLE, 0, 10, 10, 80, 20, 200};
  size_t at = t.size();
  t.resize(at + 9);
  std::memcpy(t.data() + at, &item, sizeof item);
  t.push_back(0xFFFF);
  t.push_back(0x0082);
  t.push_back('x');
  t.push_back(0);
  t.push_back(0);
  return t;
}

int g_made = 0;

class CTestPage : public CFeatureDlg {
 public:
  CTestPage() : CFeatureDlg(0) { ++g_made; }
  std::vector<std::pair<WPARAM, LPARAM>> opens;
  BOOL CreatePage(CWnd* parent, UINT) override {
    static std::vector<WORD> tpl = PageTemplate();
    return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), parent);
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgFeatureOpen) opens.push_back({w, l});
    return CFeatureDlg::WindowProc(m, w, l);
  }
};

CFeatureObject* MakeTestPage() { return new CTestPage; }
const FeatureClassInfo kTestPageInfo = {"CTestPage", sizeof(CTestPage), 0, &MakeTestPage};

// A host control that is a real child window of the page.
class FakeControl : public IControl {
 public:
  explicit FakeControl(HWND parent, const RECT& r, UINT id) {
    wnd.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, parent, (HMENU)(UINT_PTR)id);
  }
  void* QueryTyped(int param) override { return &typed; }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  CWnd wnd;
  int typed = 42;
};

class ControlPort : public FakePort {
 public:
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<FakeControl>> made;
  RECT lastRect = {};
  std::string lastText;
  IControl* CreateControl(const char* type, HWND parent, const RECT* r, UINT id, DWORD, const char* text) override {
    calls.push_back(std::string("create ") + type);
    lastRect = *r;
    lastText = text;
    made.push_back(std::make_unique<FakeControl>(parent, *r, id));
    return made.back().get();
  }
  void ReleaseControl(IControl* c) override {
    for (size_t i = 0; i < made.size(); ++i)
      if (made[i].get() == c) calls.push_back("release " + std::to_string(i));
  }
};

class PagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
  }
  void SetUp() override {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    TheAddin()->Initialize(&port);
  }
  void TearDown() override {
    TheAddin()->Initialize(nullptr);
    frame.DestroyWindow();
  }
  ControlPort port;
  CWnd frame;
};

TEST_F(PagesTest, EntryMakesAPageThatKeepsItsWaitAndClient) {
  CFeatureEntry entry(TheAddin(), kFeaturePage, 2, "Option.Test", "123", nullptr, &kTestPageInfo, 0);
  void* out = nullptr;
  ASSERT_EQ(entry.Create(frame.GetSafeHwnd(), nullptr, &out), 1);
  IFeature* f = static_cast<IFeature*>(out);
  ASSERT_NE(f, nullptr);
  CTestPage* page = static_cast<CTestPage*>(CWnd::FromHandlePermanent(f->GetHwnd()));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetParent(), &frame);
  EXPECT_EQ(f->GetEntry(), &entry);
  EXPECT_EQ(page->Port(), &port);
  QelPumpMessages();
  ASSERT_EQ(page->opens.size(), 1u);
  EXPECT_EQ(page->opens[0], (std::pair<WPARAM, LPARAM>(1, 1)));

  // Opened again: no new page, re-targeted, 6025 (0, client changed = 0).
  CFeatureEntry other(TheAddin(), kFeaturePage, 2, "Option.Other", "123", nullptr, &kTestPageInfo, 0);
  int made = g_made;
  void* again = nullptr;
  ASSERT_EQ(other.Create(frame.GetSafeHwnd(), f, &again), 1);
  EXPECT_EQ(again, f);
  EXPECT_EQ(g_made, made);
  EXPECT_EQ(f->GetEntry(), &other);
  QelPumpMessages();
  ASSERT_EQ(page->opens.size(), 2u);
  EXPECT_EQ(page->opens[1], (std::pair<WPARAM, LPARAM>(0, 0)));

  // Enter and Escape leave the page open.
  page->SendMessage(WM_COMMAND, IDOK, 0);
  page->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(f->GetHwnd()));

  // One busy call for two waits, none for an end without a wait.
  EXPECT_EQ(f->BeginWait(), 1);
  EXPECT_EQ(f->BeginWait(), 1);
  EXPECT_EQ(port.busyCalls[1], 1);
  EXPECT_EQ(f->EndWait(), 1);
  EXPECT_EQ(f->EndWait(), 0);
  EXPECT_EQ(port.busyCalls[0], 1);

  // The client seen last: 0 while it stays, 1 when it changes.
  EXPECT_EQ(f->RefreshClient(), 0);
  EXPECT_EQ(f->RefreshClient(), 0);
  port.hasClient = false;
  EXPECT_EQ(f->RefreshClient(), 1);
  port.hasClient = true;
  EXPECT_EQ(f->RefreshClient(), 1);

  // Destroying a waiting page gives the busy state back.
  f->BeginWait();
  f->Destroy();
  EXPECT_EQ(port.busyCalls[0], 2);
  EXPECT_EQ(port.busy, 0);
}

TEST_F(PagesTest, HostControlsReplaceTheirPlaceholder) {
  CFeatureEntry entry(TheAddin(), kFeaturePage, 2, "Option.Test", "123", nullptr, &kTestPageInfo, 0);
  void* out = nullptr;
  ASSERT_EQ(entry.Create(frame.GetSafeHwnd(), nullptr, &out), 1);
  IFeature* f = static_cast<IFeature*>(out);
  CWnd* page = CWnd::FromHandlePermanent(f->GetHwnd());
  HWND placeholder = page->GetDlgItem(200)->GetSafeHwnd();
  {
    CHostTypedCtrl<int> ctrl("Label");
    ASSERT_TRUE(ctrl.AttachToDlgItem(&port, page, 200));
    EXPECT_EQ(port.calls, std::vector<std::string>{"create Label"});
    EXPECT_STREQ(port.lastText.c_str(), "x");
    EXPECT_GT(port.lastRect.right, port.lastRect.left);
    EXPECT_FALSE(::IsWindow(placeholder));
    ASSERT_NE(ctrl.Typed(), nullptr);
    EXPECT_EQ(*ctrl.Typed(), 42);
    EXPECT_EQ(ctrl.GetSafeHwnd(), port.made[0]->GetHwnd());
    // A second creation gives the first control back before the second is made.
    RECT r = {0, 0, 10, 10};
    ASSERT_TRUE(ctrl.Create(&port, page, r, 201));
    EXPECT_EQ(port.calls, (std::vector<std::string>{"create Label", "release 0", "create Label"}));
  }
  EXPECT_EQ(port.calls.back(), "release 1");   // the wrapper gives its control back
  CHostCtrl missing("AddinTList");
  EXPECT_FALSE(missing.AttachToDlgItem(&port, page, 999));
  EXPECT_FALSE(missing.Create(nullptr, page, RECT{0, 0, 5, 5}, 5));
  f->Destroy();
}

TEST_F(PagesTest, PagesAndHostControlsTakeNoInputDuringAModalState) {
  CFrameWnd* host = new CFrameWnd;
  ASSERT_TRUE(host->Create(nullptr, "host"));
  CFeatureEntry entry(TheAddin(), kFeaturePage, 2, "Option.Test", "123", nullptr, &kTestPageInfo, 0);
  void* out = nullptr;
  ASSERT_EQ(entry.Create(host->GetSafeHwnd(), nullptr, &out), 1);
  IFeature* f = static_cast<IFeature*>(out);
  HWND page = f->GetHwnd();
  ASSERT_EQ(::GetParent(page), host->GetSafeHwnd());
  CHostCtrl ctrl("Label");
  ASSERT_TRUE(ctrl.AttachToDlgItem(&port, CWnd::FromHandlePermanent(page), 200));

  // The frame's modal state reaches the page, which disables its own window.
  host->BeginModalState();
  EXPECT_FALSE(::IsWindowEnabled(page));
  host->EndModalState();
  EXPECT_TRUE(::IsWindowEnabled(page));
  // A host control wrapper does the same; one disabled before stays disabled.
  ctrl.BeginModalState();
  EXPECT_FALSE(::IsWindowEnabled(ctrl.m_hWnd));
  ctrl.EndModalState();
  EXPECT_TRUE(::IsWindowEnabled(ctrl.m_hWnd));
  ::EnableWindow(page, FALSE);
  host->BeginModalState();
  host->EndModalState();
  EXPECT_FALSE(::IsWindowEnabled(page));
  f->Destroy();
  host->DestroyWindow();
}

TEST_F(PagesTest, StockMessageInHostModeOne) {
  std::vector<LoggedMsg> log;
  CLogWnd top(&log);
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_nHostMode = 1;
  ShowCodeInQuote(&port, nullptr, 37, "10009001", false);
  QelPumpMessages();
  UINT stock = RegisterWindowMessage("Stock");
  bool seen = false;
  for (const LoggedMsg& m : log)
    if (m.msg == stock) {
      seen = true;
      EXPECT_EQ(m.wParam, (WPARAM)810009001);
    }
  EXPECT_TRUE(seen);
  top.DestroyWindow();
}

TEST_F(PagesTest, ChoicesOfAccountsAndPriceTypes) {
  CComboBox combo;
  RECT r = {0, 0, 80, 200};
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, r, &frame, 300));
  FillPriceTypeCombo(&combo, 3);
  ASSERT_EQ(combo.GetCount(), 11);
  std::vector<DWORD_PTR> data;
  for (int i = 0; i < combo.GetCount(); ++i) data.push_back(combo.GetItemData(i));
  EXPECT_EQ(data, (std::vector<DWORD_PTR>{0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  FillPriceTypeComboEx(&combo, 1);
  data.clear();
  for (int i = 0; i < combo.GetCount(); ++i) data.push_back(combo.GetItemData(i));
  EXPECT_EQ(data, (std::vector<DWORD_PTR>{0, 1, 5, 6, 7, 8, 9}));
  FillPriceTypeCombo(&combo, 7);
  EXPECT_EQ(combo.GetCount(), 0);

  // The widest item widens the list, a narrower set never narrows it.
  FillPriceTypeComboEx(&combo, 1);
  combo.SetDroppedWidth(10);
  FitComboDropWidth(&combo);
  int wide = combo.GetDroppedWidth();
  EXPECT_GT(wide, 10);
  FillPriceTypeCombo(&combo, 1);
  FitComboDropWidth(&combo);
  EXPECT_EQ(combo.GetDroppedWidth(), wide);

  // Accounts: Shanghai and Shenzhen shareholder codes, then a switch of market selects them.
  GGQQ_DATA d{};
  GGQQ_DATA* saved = g_pGGQQData;
  g_pGGQQData = &d;
  d.countB = 3;
  std::strcpy(d.listB[0].code, "A1");
  d.listB[0].market = 37;
  std::strcpy(d.listB[1].code, "01");
  d.listB[1].market = 42;
  d.listB[2].market = 37;   // an empty code ends the list unless markets are shown
  CComboBox accounts;
  ASSERT_TRUE(accounts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, r, &frame, 301));
  FillGddmCombo(nullptr, &accounts);
  ASSERT_EQ(accounts.GetCount(), 2);
  int market = 37;
  d.WTFSSHORTENABLE = 1;
  EXPECT_EQ(SwitchOrderMarket(nullptr, 42, &market, &combo, &accounts), 1);
  EXPECT_EQ(market, 42);
  EXPECT_EQ(accounts.GetItemData(accounts.GetCurSel()), 1u);
  EXPECT_EQ(combo.GetCount(), 13);   // Shenzhen without GTWTFSQQWT: kind 3 of the other list
  EXPECT_EQ(SwitchOrderMarket(nullptr, 37, &market, &combo, &accounts), 1);
  EXPECT_EQ(combo.GetCount(), 11);
  EXPECT_EQ(accounts.GetItemData(accounts.GetCurSel()), 0u);
  d.ShowStyleMarket = 1;
  FillGddmCombo(nullptr, &accounts);
  EXPECT_EQ(accounts.GetCount(), 3);
  g_pGGQQData = saved;

  // A drop-down with an edit becomes a sorted drop-down list without it.
  CComboBox typed;
  ASSERT_TRUE(typed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, r, &frame, 302));
  ASSERT_NE(typed.GetDlgItem(1001), nullptr);
  ReplaceComboEdit(&typed, 2, 0x103);
  EXPECT_EQ(typed.GetDlgItem(1001), nullptr);
  EXPECT_EQ(typed.GetStyle() & 0x103, 0x103u);
}

}  // namespace
