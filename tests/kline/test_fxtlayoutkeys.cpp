// The K-line keys of a custom layout step: WndNum, FXPeriod and Formula%02d open the chart with
// those indicator windows and period, and the layout writer writes them back from the chart.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/settings/periodtable.h"
#include "formula/formulaglue.h"
#include "kline/fxtlayoutkeys.h"
#include "kline/fxtunit.h"
#include "platform/wnd/wnd.h"
#include "tests/datastore/datastore_fixture.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/comview2.h"
#include "units/layoutfile.h"

namespace {

CUnitBase* MakeKline(int make, UnitCreateInfo& info, float* barWidths) {
  return make == kMakeFxt ? new FXT_UNIT(&info, FALSE, FALSE, barWidths) : nullptr;
}

class KlineLayoutKeysTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    LoadStore(MakeRows(0, 5), MakeRows(1, 5));
    std::filesystem::create_directories(m_root + "vandel");
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               m_root + "vandel/system.fml");
    ASSERT_EQ(1, InitCalcInterface());
    ResetPeriodTable();
    m_parent = std::make_unique<CWnd>();
    ASSERT_TRUE(m_parent->CreateEx(0, AfxRegisterWndClass(0), "layout", WS_POPUP, 0, 0, 900, 600,
                                   nullptr, nullptr));
    m_view = new CComView2;   // destroyed with its window
    ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600),
                               m_parent.get(), 0xE901, nullptr));
    SetChartUnitMaker(&MakeKline);
    InstallKlineLayoutHooks();
  }
  void TearDown() override {
    SetChartUnitMaker(nullptr);
    SetLayoutKlineHooks(LayoutKlineHooks{});
    if (m_view && m_view->GetSafeHwnd()) m_view->DestroyWindow();
    if (m_parent && m_parent->GetSafeHwnd()) m_parent->DestroyWindow();
    m_parent.reset();
    ExitCalcInterface();
    DataStoreTest::TearDown();
  }

  std::unique_ptr<CWnd> m_parent;
  CComView2* m_view = nullptr;
};

TEST_F(KlineLayoutKeysTest, AStepOpensItsWindowsAndTheWriterReadsThemBack) {
  const std::string file = UserPath("pad\\kl.sp");
  WriteBytes(file,
             "[DEAFULTGP]\r\nName=kl\r\nUnitNum=1\r\n"
             "[STEP0]\r\nUnitType=FXT_UNIT\r\nShowGpNo=1\r\nWndNum=2\r\nFXPeriod=1\r\n"
             "Formula01=BOLL\r\nFormula02=KDJ\r\nFormula03=RSI\r\n");
  m_view->m_nPadKind = 0;
  m_view->ResolveFixedSecurities();
  ASSERT_TRUE(m_view->LoadLayout("kl"));
  auto* fxt = dynamic_cast<FXT_UNIT*>(m_view->GetUnit(0));
  ASSERT_NE(nullptr, fxt);
  // Two windows (Formula03 lies beyond WndNum), period type FXPeriod - 1.
  ASSERT_EQ(2, fxt->m_nWindows);
  ASSERT_EQ(1, fxt->m_Win[1].count);
  EXPECT_STREQ("KDJ", fxt->m_Win[1].ind[0]->name);
  EXPECT_EQ(0, fxt->m_Win[2].count);
  EXPECT_EQ(0, fxt->m_nPeriod);

  // The writer: the chart's windows now, after a change of window 1.
  fxt->SetWindowIndicator(1, g_pCalcInterface->GetIndexNo(0, "MACD"), 0, FALSE, TRUE, FALSE);
  m_view->SaveLayout(-1);
  EXPECT_EQ("2", GetProfileText(file.c_str(), "STEP0", "WndNum", "<none>", 31));
  EXPECT_EQ("1", GetProfileText(file.c_str(), "STEP0", "FXPeriod", "<none>", 31));
  EXPECT_EQ("MACD", GetProfileText(file.c_str(), "STEP0", "Formula02", "<none>", 31));
  // The window-0 formula goes with a chart that has a security.
  FxtLayoutRecord rec;
  fxt->GetIndicatorLayout(&rec);
  EXPECT_EQ(std::string(rec.names[0]),
            GetProfileText(file.c_str(), "STEP0", "Formula01", "<none>", 31));
}

}  // namespace
