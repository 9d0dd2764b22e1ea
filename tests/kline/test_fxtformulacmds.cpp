// The K-line unit's formula commands through the parameter dialog and the engine's dialogs (answered as a user would):
// the selected MACD's parameters of the current period and its formula edited, each recomputed
// into the slot; the selected window's last indicator when nothing is selected, and the messages
// for an indicator the engine does not hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/util/tradstr.h"
#include "formula/formuladlgs.h"
#include "formula/indexparamdlg.h"
#include "kline/fxtunit.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "tests/common/resourcelib.h"
#include "tests/kline/fxttest.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "units/unitmsg.h"

namespace {

// DIF = EMA(C, s) - EMA(C, l), EMAs from the first close.
std::vector<double> HandDif(const std::vector<BarRecord>& bars, int s, int l) {
  std::vector<double> v;
  double es = 0, el = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    const double c = bars[i].fClose;
    es = i ? (2 * c + (s - 1) * es) / (s + 1) : c;
    el = i ? (2 * c + (l - 1) * el) / (l + 1) : c;
    v.push_back(es - el);
  }
  return v;
}

class FxtFormulaCmds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    root_ = MakeTestRoot("fxtfcmd", {"vandel", "K0002"});
    SetTestFolders(root_);
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               root_ + "/vandel/system.fml");
    ResetPeriodTable();
    ASSERT_EQ(1, InitCalcInterface());
    ft::ResetUnitState(&stock_);
    Make({"MACD", "VOL"});
  }
  void Make(std::vector<const char*> windows) {
    ft::SetClass(ft::kNoViewClass, "MA", windows);
    unit_ = std::make_unique<FXT_UNIT>(TestUnitInfo(kFxtPlainKind, 0), FALSE, FALSE, nullptr);
    unit_->m_pStock = &stock_;
    unit_->m_nGpIndex = 0;
    unit_->SetRect(RECT{0, 0, 640, 480});
    bars_ = ft::Bars(80);
    unit_->SetBars(bars_.data(), 80);
  }
  void TearDown() override {
    unit_.reset();
    ExitCalcInterface();
    std::filesystem::remove_all(root_);
  }
  // Selects output 0 of the MACD slot of window 1.
  FxtIndicator* SelectMacd() {
    FXT_UNIT& u = *unit_;
    for (int i = 0; i < u.m_Win[1].count; ++i)
      if (u.m_Win[1].ind[i] && std::strcmp(u.m_Win[1].ind[i]->name, "MACD") == 0) {
        u.m_nSelWindow = 1;
        u.m_bOutputSelected = 1;
        u.m_nSelSlot = i;
        u.m_nSelLine = 0;
        u.m_bySelKind = 0;
        return u.m_Win[1].ind[i];
      }
    return nullptr;
  }
  static void Set(CWnd* d, UINT id, const char* gb) { d->SetDlgItemText(id, ToTradStr(gb)); }

  std::string root_;
  StockInfo stock_;
  std::vector<BarRecord> bars_;
  std::unique_ptr<FXT_UNIT> unit_;
};

TEST_F(FxtFormulaCmds, SelectedIndicatorsParametersAndFormula) {
  FxtIndicator* macd = SelectMacd();
  ASSERT_NE(nullptr, macd);
  QelCtlTest::Scope scope;
  // 1128: SHORT of the chart's period set to 5 in the parameter form of dialog 501; the slot
  // holds DIF(5, 26) afterwards.
  int params = 0;
  scope.AnswerDialog(CIndexParamDlg::IDD, [&](CWnd* d) {
    ++params;
    CWnd* form = d->GetDlgItem(0x5800);
    ASSERT_NE(nullptr, form);
    if (params == 1) Set(form, 1397, "5");
    QelCtlTest::Press(d, params == 1 ? IDOK : IDCANCEL);
  });
  unit_->UnitProc(1128, 0, 0);
  ASSERT_EQ(1, params);
  std::vector<double> dif = HandDif(bars_, 5, 26);
  for (int i : {0, 30, 79}) EXPECT_NEAR(dif[i], macd->out[0][i], 1e-4) << i;
  // Cancelled without a change: the values stay.
  const float kept = macd->out[0][79];
  unit_->UnitProc(1128, 0, 0);
  EXPECT_EQ(2, params);
  EXPECT_EQ(kept, macd->out[0][79]);

  // 1136: the formula edited to two lines, DIF moved by 100; the slot reads its outputs again.
  scope.AnswerDialog(CFormulaEditDlg::IDD, [&](CWnd* d) {
    Set(d, 2471, "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG)+100;\r\nDEA:EMA(DIF,MID);");
    QelCtlTest::Press(d, IDOK);
  });
  ASSERT_EQ(3, macd->outputs);
  unit_->UnitProc(1136, 0, 0);
  EXPECT_EQ(2, macd->outputs);
  EXPECT_STREQ("MACD", macd->name);
  for (int i : {0, 79}) EXPECT_NEAR(dif[i] + 100, macd->out[0][i], 1e-3) << i;
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));
}

// Nothing selected: the selected window's last technical or special indicator.
TEST_F(FxtFormulaCmds, WindowsLastIndicatorWhenNothingIsSelected) {
  FXT_UNIT& u = *unit_;
  QelCtlTest::Scope scope;
  int edits = 0;
  scope.AnswerDialog(CFormulaEditDlg::IDD, [&](CWnd* d) {
    ++edits;
    QelCtlTest::Press(d, IDCANCEL);
  });
  u.m_bOutputSelected = 0;
  u.m_nSelWindow = 2;   // VOL
  u.UnitProc(1136, 0, 0);
  EXPECT_EQ(1, edits);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));

  // A special drawing indicator has no formula in the engine.
  u.UnitProc(kUmSpecialIndexB, 0, 0);
  ASSERT_EQ(kFxtSpecial, u.m_Win[2].ind[u.m_Win[2].count - 1]->kind);
  struct Case {
    UINT command;
    const char* box;   // as shown
  } cases[] = {{1128, reinterpret_cast<const char*>(u8"此指標無參數可調整!")},
               {1136, reinterpret_cast<const char*>(u8"此指標公式不能修改!")},
               {1146, reinterpret_cast<const char*>(u8"此指標公式不能發送!")}};
  for (const Case& c : cases) {
    const int before = scope.Count(QelCtlTest::Kind::MessageBox);
    u.UnitProc(c.command, 0, 0);
    ASSERT_EQ(before + 1, scope.Count(QelCtlTest::Kind::MessageBox)) << c.command;
    EXPECT_EQ(c.box, scope.Last(QelCtlTest::Kind::MessageBox)->text);
    EXPECT_NE(0u, scope.Last(QelCtlTest::Kind::MessageBox)->type & MB_ICONWARNING);
  }
  EXPECT_EQ(1, edits);
}

// 1146: the window's formula written as a bare name into the program's tmp folder; a name that
// would leave the folder is refused with the message.
TEST_F(FxtFormulaCmds, SendingAFormulaWritesItsFileInTheTmpFolder) {
  FXT_UNIT& u = *unit_;
  QelCtlTest::Scope scope;
  u.m_bOutputSelected = 0;
  u.m_nSelWindow = 2;   // VOL
  u.UnitProc(1146, 0, 0);
  EXPECT_EQ(0, scope.Count(QelCtlTest::Kind::MessageBox));
  const std::string file = QelOsPath((std::string(g_ProgramDir) + "tmp/VOL.tni").c_str());
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << file;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("VOL"));

  FxtIndicator* vol = u.m_Win[2].ind[u.m_Win[2].count - 1];
  for (const char* name : {"../VOL", "a\\VOL", "C:VOL"}) {
    std::snprintf(vol->name, sizeof vol->name, "%s", name);
    const int before = scope.Count(QelCtlTest::Kind::MessageBox);
    u.UnitProc(1146, 0, 0);
    ASSERT_EQ(before + 1, scope.Count(QelCtlTest::Kind::MessageBox)) << name;
    EXPECT_EQ(reinterpret_cast<const char*>(u8"此指標公式不能發送!"),
              scope.Last(QelCtlTest::Kind::MessageBox)->text);
  }
  EXPECT_FALSE(std::filesystem::exists(root_ + "/VOL.tni"));
}

// What the renderers are given: MACD, VOL and a drawing formula (STICKLINE, DRAWTEXT) computed
// by the engine into the unit's slots, and the unit's picture of them.
TEST_F(FxtFormulaCmds, RendererInputsOfMacdVolAndDrawingFunctions) {
  VandelCompileError err{};
  ASSERT_GE(g_pCalcInterface->AddFormula("#FORMULA DRAWTEST\n#KIND 0\n"
                                         "STICKLINE(C>O,C+1,C-1,2,0);\nDRAWTEXT(C>O,C+2,'UP');\n#END\n",
                                         &err),
            0)
      << err.acMessage;
  Make({"MACD", "VOL", "DRAWTEST"});
  FXT_UNIT& u = *unit_;
  ASSERT_EQ(4, u.m_nWindows);
  const int n = u.m_nLoaded;
  ASSERT_EQ(80, n);
  ASSERT_NO_FATAL_FAILURE(ft::ExpectHostBarsAndMacd(u, 1, bars_));
  FxtIndicator* vol = ft::Find(u, 2, "VOL");
  ASSERT_NE(nullptr, vol);
  for (int i : {0, 40, 79}) EXPECT_FLOAT_EQ(1000.0f + (float)i, vol->out[0][i]) << i;
  FxtIndicator* draw = ft::Find(u, 3, "DRAWTEST");
  ASSERT_NE(nullptr, draw);
  ASSERT_EQ(2, draw->outputs);
  EXPECT_FLOAT_EQ(2.0f, draw->out[0][6 * n]);   // STICKLINE
  EXPECT_FLOAT_EQ(4.0f, draw->out[1][6 * n]);   // DRAWTEXT
  for (int i : {0, 79}) {
    const float c = bars_[(size_t)i].fClose;   // every bar closes above its open
    EXPECT_FLOAT_EQ(1.0f, draw->out[0][i]);
    EXPECT_NEAR(c + 1, draw->out[0][n + i], 1e-5);
    EXPECT_NEAR(c - 1, draw->out[0][2 * n + i], 1e-5);
    EXPECT_FLOAT_EQ(2.0f, draw->out[0][3 * n + i]);
    EXPECT_FLOAT_EQ(1.0f, draw->out[1][i]);
    EXPECT_NEAR(c + 2, draw->out[1][n + i], 1e-5);
    EXPECT_GE(draw->out[1][2 * n + i], 1.0f);   // the text's place in the engine's pool
  }
  // The picture: every window's plot holds ink other than the background.
  Canvas pic(640, 480);
  for (int w = 0; w < u.m_nWindows; ++w) u.PaintWindow(&pic.dc, w);
  pic.img.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../kline-formulas.png"));
  const COLORREF back = pic.At(1, 1);
  for (int w = 0; w < u.m_nWindows; ++w) {
    const RECT& r = u.m_Win[w].plot;
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ink += pic.At(x, y) != back;
    EXPECT_GT(ink, 50) << w;
  }
}

}  // namespace
