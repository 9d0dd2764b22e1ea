// The custom-sector sheet's colour page: clicks on swatches and names through the page's own hit
// test, the colour dialog's OK and Cancel, the two check boxes, and the colour file written after
// the sheet whichever button closed it; a name click taking the sector chosen in the chooser.
#include <cstring>

#include "app/options/blockcolorpage.h"
#include "app/options/blocksheet.h"
#include "app/settings/sectorlist.h"
#include "commdlg/blockdlgs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/propsheet.h"
#include "tests/sysopts/sheetfixture.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

class BlockColors : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    LoadBlockColors(g_BlockColors);
    std::memset(g_BlockColors[0].Name, 0, sizeof g_BlockColors[0].Name);
    std::snprintf(g_BlockColors[11].Name, sizeof g_BlockColors[11].Name, "%s", "我的板块");
    g_BlockColors[11].Color = RGB(1, 2, 3);
    UserSettings.BlockColorInZXTFXT = 0;
    UserSettings.BlockColorInHQTab = 0;
  }
  // A click of the button at the centre of a control of the page.
  static void Click(CPropertyPage* page, int id, UINT message) {
    RECT r;
    page->GetDlgItem(id)->GetWindowRect(&r);
    page->ScreenToClient(&r);
    page->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                      MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  // Runs the sheet; `act` works on the colour page, then the sheet ends with `button`.
  void Run(Scope& scope, std::function<void(CBlockColorPage*)> act, int button) {
    scope.AnswerDialogCaption(u8"自定義板塊設置", [&](CWnd* w) {
      auto* s = static_cast<CPropertySheet*>(w);
      ASSERT_TRUE(s->SetActivePage(1));   // after the sector page
      auto* page = static_cast<CBlockColorPage*>(s->GetPage(1));
      act(page);
      QelCtlTest::Press(s, button);
    });
    RunCustomSectorSheet(nullptr);
  }
  std::string ColorFile() const {
    std::ifstream in(m_root + "/K0002/blocknew/blocknew.clr", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static COLORREF StoredColor(const std::string& file, int entry) {
    COLORREF c = 0;
    std::memcpy(&c, file.data() + entry * 80 + 50, sizeof c);
    return c;
  }
};

}  // namespace

TEST_F(BlockColors, RightClickEmptiesAnEntryAndMarksTheChangeEvenWhenFree) {
  Scope scope;
  bool freeChanged = false, namedChanged = false;
  std::string shownBefore;
  Run(scope, [&](CBlockColorPage* p) {
    shownBefore = TextOfWnd(p->GetDlgItem(BlockColorNameId(11))->m_hWnd);
    Click(p, BlockColorNameId(0), WM_RBUTTONDOWN);
    freeChanged = p->Changed();
    Click(p, BlockColorNameId(11), WM_RBUTTONDOWN);
    namedChanged = p->Changed();
  }, IDCANCEL);
  EXPECT_EQ(U8(shownBefore), Shown("我的板块"));
  EXPECT_TRUE(freeChanged);
  EXPECT_TRUE(namedChanged);
  EXPECT_EQ(g_BlockColors[0].Name[0], 0);
  EXPECT_EQ(g_BlockColors[11].Name[0], 0) << "the entry stops colouring";
  EXPECT_EQ(+g_BlockColors[11].Color, RGB(1, 2, 3)) << "its colour stays";
}

TEST_F(BlockColors, ColourDialogCancelChangesNothingAndOkChangesAtOnce) {
  Scope scope;
  scope.CancelNextCommonDialog();
  scope.AnswerColor(RGB(200, 100, 50));
  bool changedAfterCancel = true;
  COLORREF afterCancel = 0, afterOk = 0;
  Run(scope, [&](CBlockColorPage* p) {
    Click(p, BlockColorSwatchId(11), WM_LBUTTONDOWN);
    changedAfterCancel = p->Changed();
    afterCancel = g_BlockColors[11].Color;
    Click(p, BlockColorSwatchId(11), WM_LBUTTONDOWN);
    afterOk = g_BlockColors[11].Color;
  }, IDCANCEL);
  EXPECT_EQ(scope.Count(Kind::Color), 2);
  EXPECT_FALSE(changedAfterCancel);
  EXPECT_EQ(afterCancel, RGB(1, 2, 3));
  EXPECT_EQ(afterOk, RGB(200, 100, 50));
  // The sheet was cancelled, and the file still holds the new colour.
  const std::string file = ColorFile();
  ASSERT_EQ(file.size(), 1600u);
  EXPECT_EQ(StoredColor(file, 11), RGB(200, 100, 50));
}

TEST_F(BlockColors, OkStoresTheTwoPlacesThatTakeTheColours) {
  Scope scope;
  Run(scope, [](CBlockColorPage* p) { p->CheckDlgButton(CBlockColorPage::kTabsAndMenus, BST_CHECKED); }, IDOK);
  EXPECT_EQ(UserSettings.BlockColorInZXTFXT, 0);
  EXPECT_EQ(UserSettings.BlockColorInHQTab, 1);
  EXPECT_EQ(ColorFile().size(), 1600u);
}

TEST_F(BlockColors, ANameClickTakesTheSectorChosenInTheChooser) {
  Scope scope;
  int answers = 0;
  scope.AnswerDialog(CAddToBlockDlg::IDD, [&](CWnd* w) {
    auto* list = static_cast<CListCtrl*>(w->GetDlgItem(CAddToBlockDlg::kList));
    if (++answers == 1) {
      QelCtlTest::Press(w, IDCANCEL);
      return;
    }
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);   // condition stocks
    QelCtlTest::Press(w, IDOK);
  });
  bool changedAfterCancel = true, changedAfterOk = false;
  std::string nameAfterCancel;
  Run(scope, [&](CBlockColorPage* p) {
    Click(p, BlockColorNameId(11), WM_LBUTTONDOWN);
    changedAfterCancel = p->Changed();
    nameAfterCancel = g_BlockColors[11].Name;
    Click(p, BlockColorNameId(11), WM_LBUTTONDOWN);
    changedAfterOk = p->Changed();
  }, IDCANCEL);
  EXPECT_EQ(2, answers);
  EXPECT_FALSE(changedAfterCancel);
  EXPECT_EQ("我的板块", nameAfterCancel);
  EXPECT_TRUE(changedAfterOk);
  EXPECT_STREQ("条件股", g_BlockColors[11].Name);
  EXPECT_EQ(+g_BlockColors[11].Color, RGB(1, 2, 3));
}
