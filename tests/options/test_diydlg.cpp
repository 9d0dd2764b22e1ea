// The custom T-quote columns dialog 1051 from the resource library: the two lists, add (button
// and double click), the refusals, remove, move, OK saving the setting, Cancel, and the lines'
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "options/columns/tgriddiy.h"
#include "options/columns/tgriddiydlg.h"
#include "options/contracts/qqdatafiles.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/imagelist.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/profile.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// Each test gets its own folder tree and the default column list, so a column setting read back
// from the file can only come from the dialog that test ran.
class DiyDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQApp(); }
  // The list is a process-wide global that pressing OK changes, so it is reset here. Its default
  // is the items 0 to 7, already the full eight, which is why the tests must remove a column
  // before they can add one.
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary()) << QelLastModuleError();
    m_root = MakeTestRoot("diydlg", {"K0002"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root);
    g_TGridDiyList = TGridDiyList();
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  // Reads the file, not the global list. The fallback "none" tells a key that was never written
  // from a saved one.
  static std::string Setting() {
    char text[64] = {};
    GetPrivateProfileStringA("TGRIDDIYITEM", "ITEM", "none", text, sizeof text,
                             QQDataPath("QQConfig.ini").c_str());
    return text;
  }
  static std::string Shown(int item) { return ToTradStr(TGridDiyShownName(item).c_str()); }
  static void Select(CListCtrl* list, int item) {
    list->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  static std::vector<std::string> Lines(CListCtrl* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0).GetString());
    return out;
  }

  std::string m_root;
};

}  // namespace

TEST_F(DiyDlgTest, EditsAndSavesTheColumns) {
  Scope scope;
  scope.AnswerBox(u8"最多支持8", IDOK, 1);
  // DoModal blocks until the dialog closes, so the steps are registered first and run while it is
  // open. An ASSERT that fails in here leaves only the lambda, before the closing Press is
  // reached.
  scope.AnswerDialog(CTGridDiyDlg::IDD, [&](CWnd* w) {
    auto* left = static_cast<CListCtrl*>(w->GetDlgItem(CTGridDiyDlg::kIdcCatalogue));
    auto* right = static_cast<CListCtrl*>(w->GetDlgItem(CTGridDiyDlg::kIdcChosen));
    ASSERT_EQ(21, left->GetItemCount());
    // The catalogue holds the items 0 to 20 in order, so a line's index is also its item number.
    EXPECT_EQ(Shown(9), Lines(left)[9]);
    ASSERT_EQ(8, right->GetItemCount());
    // A ninth column is refused.
    Select(left, 9);
    Press(w, CTGridDiyDlg::kIdcAdd);
    EXPECT_EQ(8, right->GetItemCount());
    // Remove the first: the next one takes its place and the selection.
    Select(right, 0);
    Press(w, CTGridDiyDlg::kIdcRemove);
    ASSERT_EQ(7, right->GetItemCount());
    EXPECT_EQ(Shown(1), Lines(right)[0]);
    EXPECT_EQ(0, right->GetNextItem(-1, LVNI_SELECTED));
    // Add 隐波% by a double click on its line, then move it up one place.
    Select(left, 9);
    RECT r;
    ASSERT_TRUE(left->GetItemRect(9, &r, LVIR_BOUNDS));
    // GetItemRect gives client coordinates of the list, which is what this message carries.
    // SendMessage returns after the click is handled, so the count can be checked at once.
    left->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2));
    ASSERT_EQ(8, right->GetItemCount());
    // The new column goes last and is selected, so Up acts on it: 1,2,3,4,5,6,7,9 becomes
    // 1,2,3,4,5,6,9,7.
    EXPECT_EQ(7, right->GetNextItem(-1, LVNI_SELECTED));
    Press(w, CTGridDiyDlg::kIdcUp);
    EXPECT_EQ(Shown(9), Lines(right)[6]);
    EXPECT_EQ(6, right->GetNextItem(-1, LVNI_SELECTED));
    Press(w, IDOK);
  });
  CTGridDiyDlg dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  // The single box is the ninth column's refusal; the double click and OK raised none.
  ASSERT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  EXPECT_TRUE(scope.Last(QelCtlTest::Kind::MessageBox)->answered);
  EXPECT_EQ("1,2,3,4,5,6,9,7", TGridDiyText(g_TGridDiyList));
  EXPECT_EQ("1,2,3,4,5,6,9,7", Setting());
}

TEST_F(DiyDlgTest, LinesShowTheItemPicture) {
  Scope scope;
  scope.AnswerDialog(CTGridDiyDlg::IDD, [&](CWnd* w) {
    for (int id : {CTGridDiyDlg::kIdcCatalogue, CTGridDiyDlg::kIdcChosen}) {
      auto* list = static_cast<CListCtrl*>(w->GetDlgItem(id));
      CImageList* images = list->GetImageList(LVSIL_SMALL);
      ASSERT_NE(nullptr, images);
      ASSERT_EQ(1, images->GetImageCount());
      LVITEM item{};
      item.mask = LVIF_IMAGE;
      item.iItem = list->GetItemCount() - 1;
      ASSERT_TRUE(list->GetItem(&item));
      EXPECT_EQ(0, item.iImage);
      // The picture: a blue head over a white column, its corners transparent.
      CDC dc;
      // A new memory DC holds a 1x1 monochrome bitmap, so colours can be read back only once the
      // 32-bit one is selected.
      dc.CreateCompatibleDC(nullptr);
      CBitmap target;
      target.CreateBitmap(16, 16, 1, 32, nullptr);
      CBitmap* old = dc.SelectObject(&target);
      RECT all{0, 0, 16, 16};
      // Green is not among the colours expected of the picture, so a green corner shows that
      // nothing was drawn there.
      CBrush back(RGB(0, 255, 0));
      dc.FillRect(&all, &back);
      ASSERT_TRUE(images->Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
      EXPECT_EQ(RGB(30, 80, 200), dc.GetPixel(8, 3));
      EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(8, 8));
      EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(0, 0));
      // The target is destroyed before the DC, and a bitmap cannot be deleted while it is selected
      // into one.
      dc.SelectObject(old);
    }
    Press(w, IDCANCEL);
  });
  CTGridDiyDlg dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(DiyDlgTest, AnEmptyListIsRefusedAndCancelKeepsEverything) {
  Scope scope;
  scope.AnswerBox(u8"至少添加", IDOK, 1);
  scope.AnswerDialog(CTGridDiyDlg::IDD, [&](CWnd* w) {
    auto* right = static_cast<CListCtrl*>(w->GetDlgItem(CTGridDiyDlg::kIdcChosen));
    for (int i = 0; i < 8; ++i) {
      Select(right, 0);
      Press(w, CTGridDiyDlg::kIdcRemove);
    }
    EXPECT_EQ(0, right->GetItemCount());
    Press(w, IDOK);   // refused: the dialog stays
    EXPECT_TRUE(::IsWindow(w->m_hWnd));
    Press(w, IDCANCEL);
  });
  CTGridDiyDlg dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(1, scope.Count(QelCtlTest::Kind::MessageBox));
  // The eight removals touched only the dialog's own lines: the global list still has its
  // defaults.
  EXPECT_EQ("0,1,2,3,4,5,6,7", TGridDiyText(g_TGridDiyList));
  EXPECT_EQ("none", Setting());
}
