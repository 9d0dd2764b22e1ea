// The profit-and-loss unit and its chart in an offscreen window over a small 510050 market: the
// strategy of 5446 shown as new or refreshed, the tabs, the day and multiple boxes, the read-out
// under the mouse, the table's columns and the picture of the graph view.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>

#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "options/contracts/qqdatafiles.h"
#include "options/profit/qqposeditdlg.h"
#include "options/profit/qqprofitdlg.h"
#include "options/profit/qqypgraphunit.h"
#include "options_fixture.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "toolkit/ctlcommon.h"
#include "tests/common/pictures.h"
#include "tests/platform_ctl_ctrl/ctltestapp.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/dropdownbox.h"
#include "units/unitmsg.h"

namespace {

// Fixture with a host window, the unit and its chart over four quoted options. SetUp leaves a
// spread in the global CurQQCl but does not announce it; each test sends 5446 when it wants the
// unit to take it over.
class ProfitDlgTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    EnsureQApp();
    UseTestDrawingSettings(1);
    // Codes, terms and m_legs share one order: the calls at 2.5, 2.6 and 2.7, then the put at 2.5.
    const char* codes[] = {"10000003", "10000005", "10000007", "10000004"};
    std::vector<ExtDef> defs;
    for (const char* c : codes) defs.push_back({12, 8, c, "opt"});
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    const struct {
      char cp;
      float k, last;
    } terms[] = {{'C', 2.5f, 0.1f}, {'C', 2.6f, 0.05f}, {'C', 2.7f, 0.02f}, {'P', 2.5f, 0.05f}};
    // Every option quote carries the same historical volatility of 0.25.
    ExtQuoteInfo ext{};
    OptionQuoteFields f{};
    f.histVolatility = 0.25f;
    SetOptionQuoteFields(&ext, f);
    for (int i = 0; i < 4; ++i) {
      ASSERT_NO_FATAL_FAILURE(SetTerms(Ext(8, codes[i]), EtfTerms(terms[i].cp, terms[i].k, 2606)));
      ASSERT_NO_FATAL_FAILURE(SetQuote(Ext(8, codes[i]), terms[i].last, terms[i].last, 10, &ext));
      m_legs[i] = Ext(8, codes[i]);
    }
    m_etf = g_pHqDataMgr->GetIndexByMarketCode("510050", 1);
    ASSERT_NO_FATAL_FAILURE(SetQuote(m_etf, 2.55f, 2.5f, 1000));
    ServerDate = 20260602;
    UserSettings.NORISK_RATE = 0.03f;
    m_wnd = std::make_unique<CWnd>();
    ASSERT_TRUE(m_wnd->CreateEx(0, AfxRegisterWndClass(0), "profit", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr));
    UnitCreateInfo info;
    info.pView = m_wnd.get();
    m_unit = std::make_unique<QQYPGRAPH_UNIT>(&info, 0);
    // The chart must exist before the messages below set its security and size.
    m_unit->CreateChart();
    ASSERT_NE(nullptr, m_unit->Chart());
    // Needed before any 5446, since a unit without a security does not take the strategy.
    m_unit->UnitProc(kUmSetSecurity, m_etf, 0);
    m_unit->UnitProc(kUmSetRect, MAKEWPARAM(0, 0), MAKELPARAM(kWidth, kHeight));
    // A bull call spread as the board hands it over.
    std::memset(&CurQQCl, 0, sizeof CurQQCl);
    CurQQCl.index = m_etf;
    CurQQCl.legNum = 2;
    // Side first (0 bought, 1 sold), then 0 for a call or 1 for a put, with the option's index and
    // the volume at the end.
    CurQQCl.legs[0] = {0, 0, 8, {}, m_legs[0], 1};
    CurQQCl.legs[1] = {1, 0, 8, {}, m_legs[1], 1};
  }
  void TearDown() override {
    // The unit was given a raw pointer to the window, so it has to go first.
    m_unit.reset();
    m_wnd.reset();
    OptionsTest::TearDown();
  }
  static constexpr int kWidth = 1000, kHeight = 700;
  std::unique_ptr<CWnd> m_wnd;
  std::unique_ptr<QQYPGRAPH_UNIT> m_unit;
  int m_etf = -1, m_legs[4] = {};
};

TEST_F(ProfitDlgTest, TheBoardsStrategyIsChartedAndARefreshKeepsTypedCosts) {
  // A first parameter of 0 announces a new strategy, 1 a refresh of the current one.
  m_unit->UnitProc(5446, 0, 0);
  CQQProfitDlg* chart = m_unit->Chart();
  EXPECT_EQ(2, +chart->calc.current.legNum);
  EXPECT_EQ(1, chart->calc.breakEvenCount);
  // Strike 2.5 plus the net premium 0.1 - 0.05.
  EXPECT_NEAR(2.55f, chart->calc.breakEven[0], 0.0011f);
  EXPECT_GT(chart->calc.pricePerPixel, 0.0f);
  // The chart sits under the 19-pixel header.
  CRect r;
  chart->GetWindowRect(&r);
  m_wnd->ScreenToClient(&r);
  EXPECT_EQ(19, r.top);
  EXPECT_EQ(kHeight - 19, r.Height());
  const float costs[4] = {0.08f, 0.06f, 0, 0};
  chart->calc.SetUserCosts(costs, FALSE);
  // The refresh leaves the typed costs in force; the 0 sent further down returns to book prices
  // and clears them.
  m_unit->UnitProc(5446, 1, 0);
  EXPECT_EQ(0, chart->calc.useBook);
  EXPECT_FLOAT_EQ(0.08f, chart->calc.userCosts[0]);
  m_unit->UnitProc(5446, 0, 0);
  EXPECT_EQ(1, chart->calc.useBook);
  EXPECT_FLOAT_EQ(0.0f, chart->calc.userCosts[0]);
}

TEST_F(ProfitDlgTest, BoxesAreClampedAndTheMultipleAppliesOnlyWhenSwitchedOn) {
  m_unit->UnitProc(5446, 0, 0);
  CQQProfitDlg* chart = m_unit->Chart();
  ASSERT_EQ(24, chart->calc.nearestDays);
  chart->UpdateWindow();   // the paint places the check rectangles
  QelTest::Pump();
  // Stands in for typing: puts the text in the box, reports the change as the control would, and
  // returns what the box shows after clamping.
  auto type = [&](UINT id, const char* text) {
    chart->Box(id)->SetEditText(text);
    chart->OnBoxChanged(id);
    return std::string(chart->Box(id)->GetText().GetString());
  };
  // The first day box goes no lower than 1 and the second no higher than the 24 days left, while
  // the margin day accepts 0.
  EXPECT_EQ("1", type(kIdProfitDay1, "0"));
  EXPECT_EQ(1, chart->calc.dayOffsets[1]);
  EXPECT_EQ("24", type(kIdProfitDay2, "99"));
  EXPECT_EQ("0", type(kIdProfitMarginDay, "0"));
  EXPECT_EQ("1", type(kIdProfitMultiple, "0"));
  // Off: stepping changes the multiple, not the volumes; switching on applies it.
  EXPECT_TRUE(chart->Box(kIdProfitMultiple)->IsReadOnly());
  // Two steps up take the multiple from 1 to 3.
  chart->OnBoxStep(kIdProfitMultiple, 0);
  chart->OnBoxStep(kIdProfitMultiple, 0);
  EXPECT_EQ(3, chart->calc.multiple);
  EXPECT_EQ(1, +chart->calc.current.legs[0].volume);
  // A click just inside the check rectangle switches the multiple on, and the volume of 1 becomes
  // 3.
  chart->OnLButtonDown(chart->multipleCheck.left + 3, chart->multipleCheck.top + 3);
  EXPECT_EQ(1, chart->calc.multipleOn);
  EXPECT_EQ(3, +chart->calc.current.legs[1].volume);
  EXPECT_FALSE(chart->Box(kIdProfitMultiple)->IsReadOnly());
  chart->OnLButtonDown(chart->multipleCheck.left + 3, chart->multipleCheck.top + 3);
  // Switching off restores the volume and also resets the multiple, so the 3 is not remembered.
  EXPECT_EQ(1, +chart->calc.current.legs[1].volume);
  EXPECT_EQ("1", std::string(chart->Box(kIdProfitMultiple)->GetText().GetString()));
}

TEST_F(ProfitDlgTest, TheReadoutFollowsTheMouseAndTheTabsSwitchTheView) {
  m_unit->UnitProc(5446, 0, 0);
  CQQProfitDlg* chart = m_unit->Chart();
  // The plot rectangles used below are known after painting, so the window is painted and its
  // messages are handled first.
  m_wnd->UpdateWindow();
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(m_wnd->m_hWnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../profit-graph.png"));
  // With no mouse over the plot the read-out rests at 2.55.
  EXPECT_FLOAT_EQ(2.55f, chart->ReadoutPrice());
  const int x = chart->plRect.left + 100;
  chart->OnMouseMove(x, chart->plRect.top + 10);
  // The price axis is linear: 100 pixels from the left edge add 100 times the price per pixel.
  EXPECT_NEAR(chart->calc.lowPrice + 100 * chart->calc.pricePerPixel, chart->ReadoutPrice(), 0.001f);
  // This point lies outside the plot, so the read-out goes back to its resting price.
  chart->OnMouseMove(2, 2);
  EXPECT_FLOAT_EQ(2.55f, chart->ReadoutPrice());
  // Both ranges of the probability chart are filled.
  bool profit = false, loss = false;
  // Scans one pixel row close to the bottom of the probability chart. The picture shows the whole
  // window, so the 19-pixel header is added to the chart's own coordinates.
  for (int px = chart->probRect.left; px < chart->probRect.right; ++px) {
    // The mask drops the alpha byte so that plain RGB values can be compared.
    const QRgb c = shot.pixel(px, 19 + chart->probRect.bottom - 3) & 0xFFFFFF;
    profit = profit || c == 0xF0A3A3;
    loss = loss || c == 0xA3C8A3;
  }
  EXPECT_TRUE(profit && loss);
  // The table tab; its columns are at most 180 wide.
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(70, 8));
  // A click in the header changes the mode of the unit and of the chart together.
  EXPECT_EQ(1, m_unit->Mode());
  EXPECT_EQ(1, chart->mode);
  // Editing the global record alone changes nothing on the chart; the message sent after it makes
  // the unit read the four legs.
  CurQQCl.legNum = 4;
  CurQQCl.legs[2] = {0, 0, 8, {}, m_legs[2], 1};
  CurQQCl.legs[3] = {0, 1, 8, {}, m_legs[3], 1};
  m_unit->UnitProc(5446, 0, 0);
  EXPECT_EQ(180, chart->TableColumnWidth());
  m_unit->UnitProc(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 8));
  EXPECT_EQ(0, chart->mode);
}

TEST_F(ProfitDlgTest, APriceLabelBoxHoldsItsWholeText) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // Text widths depend on the selected font, so it is set before anything is measured.
  CFont* old = g_DrawToolkit.SelectFont(&dc, 6);
  const struct {
    const char* text;
    int half;
  } cases[] = {{"2.647", 20}, {"3114.400", 20}, {"2.647", 30}, {"123456.789", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int w = dc.GetTextExtent(c.text, static_cast<int>(std::strlen(c.text))).cx;
    const CRect box = CQQProfitDlg::CentredLabelBox(&dc, c.text, 300, c.half, 40, 50);
    EXPECT_GE(box.Width(), w);
    EXPECT_EQ(600, box.left + box.right);   // centred on x
    EXPECT_EQ(40, box.top);
    EXPECT_EQ(50, box.bottom);
    // Texts within two pixels of the fixed width are left out, as either width may be right there.
    if (w < 2 * c.half - 2) {
      EXPECT_EQ(2 * c.half, box.Width());   // short texts keep the fixed box
    }
  }
  // Makes sure that the long text really exceeds the fixed width in this font; otherwise the
  // widening would go untested.
  ASSERT_GT(dc.GetTextExtent("3114.400", 8).cx, 40);   // the fixed 40-pixel box would cut it
  // A font still selected into a device context should not be left there when the context is
  // destroyed, so the previous one goes back.
  if (old) dc.SelectObject(old);
}

TEST_F(ProfitDlgTest, ThePositionEditorHandsBackCostsAndTheMultiplier) {
  ASSERT_TRUE(UseTestResourceLibrary());
  m_unit->UnitProc(5446, 0, 0);
  CQQProfitDlg* chart = m_unit->Chart();
  QelCtlTest::Scope scope;
  // Must be registered before the click, because the callback runs while the dialog is open inside
  // OnLButtonDown.
  scope.AnswerDialog(CQQPosEditDlg::IDD, [&](CWnd* w) {
    auto* dlg = static_cast<CQQPosEditDlg*>(w);
    // The book costs, read-only while the book is used; off, they stay for editing.
    EXPECT_EQ("0.100", std::string(dlg->Box(1230)->GetText().GetString()));
    EXPECT_TRUE(dlg->Box(1230)->IsReadOnly());
    // Box 1234 holds the margin multiplier, shown with two decimals; the boxes from 1230 on hold
    // the costs by leg.
    EXPECT_EQ("1.20", std::string(dlg->Box(1234)->GetText().GetString()));
    dlg->ToggleUseBook();
    EXPECT_FALSE(dlg->Box(1231)->IsReadOnly());
    EXPECT_EQ("0.050", std::string(dlg->Box(1231)->GetText().GetString()));
    dlg->Box(1230)->SetEditText("0.08");
    // One step is 0.001, taking 0.050 to 0.049.
    dlg->OnBoxStep(1231, kDropStepDown);
    EXPECT_EQ("0.049", std::string(dlg->Box(1231)->GetText().GetString()));
    dlg->Box(1232)->SetEditText("0.001");   // a box of no leg
    dlg->Box(1234)->SetEditText("0.01");
    dlg->OnBoxStep(1234, kDropStepDown);   // not below 0.01
    EXPECT_EQ("0.01", std::string(dlg->Box(1234)->GetText().GetString()));
    dlg->Box(1234)->SetEditText("1.234");
    // Confirms the dialog as a click on its OK button would, which hands the values back to the
    // chart.
    dlg->SendMessage(kMsgSkinButtonClick, 0, CQQPosEditDlg::kIdOk);
  });
  // Painting places the settings rectangle that is clicked next.
  chart->UpdateWindow();
  chart->OnLButtonDown(chart->settingsRect.left + 5, chart->settingsRect.top + 5);
  // The checks inside the callback count for something just when the dialog was really opened.
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::Dialog));
  EXPECT_EQ(0, chart->calc.useBook);
  EXPECT_FLOAT_EQ(0.08f, chart->calc.userCosts[0]);
  EXPECT_FLOAT_EQ(0.049f, chart->calc.userCosts[1]);
  EXPECT_FLOAT_EQ(1.234f, chart->calc.marginMultiplier);   // the chart keeps what was typed
  char saved[16] = {};
  GetPrivateProfileStringA("QQSYT", "bzjcs", "", saved, sizeof saved, QQDataPath("QQConfig.ini").c_str());
  // The file receives two decimals, while the chart goes on calculating with 1.234 in this
  // session.
  EXPECT_STREQ("1.23", saved);
}

// This unit is never sent kUmSetSecurity, so 5446 leaves its chart without legs although CurQQCl
// holds two.
TEST_F(ProfitDlgTest, AUnitWithoutASecurityIgnoresTheStrategy) {
  UnitCreateInfo info;
  info.pView = m_wnd.get();
  QQYPGRAPH_UNIT bare(&info, 0);
  bare.CreateChart();
  bare.UnitProc(5446, 0, 0);
  EXPECT_EQ(0, +bare.Chart()->calc.current.legNum);
}

}  // namespace
