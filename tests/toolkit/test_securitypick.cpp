// The security picker over a small store: it lists the store's securities, narrows them by the
// typed text and the market choice, opens on the current security, and returns the count and
// the indices chosen (one or several); the scope and filter rules.
#include <cstring>
#include <memory>
#include <string>

#include "../datastore/datastore_fixture.h"
#include "../platform_ctl_ctrl/ctltestapp.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "toolkit/securitypickdlg.h"

namespace {

// Gives each test a store of five securities and the resource library that holds the dialog's
// template.
class SecurityPickTest : public DataStoreTest {
 protected:
  void SetUp() override {
    EnsureQApp();
    DataStoreTest::SetUp();
    // Static, so the library is loaded once and the later tests of the process use the same
    // handle.
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    // Kept before it is replaced, for TearDown to put back.
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    // Three securities of market 0, then two of market 1. The tests count on this order: in the
    // unfiltered list 000001 is row 0, 600000 row 3 and 600519 row 4.
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科A", 0),
               Stock("399001", "深证成指", 0)},
              {Stock("600000", "浦发银行", 1), Stock("600519", "贵州茅台", 1)});
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previous);
    DataStoreTest::TearDown();
  }
  // The dialog run with one answer.
  INT_PTR Run(CSecurityPickDlg& dlg, QelCtlTest::DialogAnswer answer) {
    QelCtlTest::Scope scope;
    // Registered before DoModal, which does not return until the dialog closes; the answer is what
    // works the controls and closes it. The scope object lives until the dialog has ended.
    scope.AnswerDialog(kSecurityPickDlgId, std::move(answer));
    return dlg.DoModal();
  }
  // Reads one row as text. It can be used only while the dialog is up, so the tests call it inside
  // the answer.
  static std::string Row(CWnd* d, int listId, int row) {
    CString s;
    static_cast<CListBox*>(d->GetDlgItem(listId))->GetText(row, s);
    return s.GetString();
  }
  HINSTANCE m_previous = nullptr;
};

TEST_F(SecurityPickTest, ListsTheStoreAndReturnsTheOneChosen) {
  CSecurityPickDlg dlg;
  dlg.m_pCurStock = g_pHqDataMgr->FindStockByCode("600000", FALSE);
  int rows = 0, opened = -1;
  std::string second, filtered;
  // The answer runs while the dialog is open and copies what it sees into locals, because the
  // controls are gone once DoModal has returned.
  ASSERT_EQ(Run(dlg, [&](CWnd* d) {
              auto* pick = static_cast<CSecurityPickDlg*>(d);
              auto* list = static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kSingleListId));
              rows = list->GetCount();
              opened = list->GetCurSel();
              second = Row(d, CSecurityPickDlg::kSingleListId, 1);
              // Of the five codes only 600519 contains 6005; 600000 drops out. The list is read on
              // the next line, so narrowing has to happen at once.
              d->SetDlgItemText(CSecurityPickDlg::kFilterId, "6005");
              filtered = Row(d, CSecurityPickDlg::kSingleListId, 0);
              EXPECT_EQ(pick->GetShownIndices().size(), 1u);
              // Row 0 of the narrowed list is row 4 of the full one. The result therefore shows
              // that a row is turned into a security through the shown indices.
              list->SetCurSel(0);
              QelCtlTest::Press(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(opened, 3) << "the list opens on the current security";
  // A row is the code, three spaces and the name.
  EXPECT_EQ(second, "000002   " + Trad("万科A"));
  EXPECT_EQ(filtered, "600519   " + Trad("贵州茅台"));
  EXPECT_EQ(dlg.m_nSelCount, 1);
  // The answer is an index into the store, checked both ways: from code to index here, and from
  // index back to code below.
  EXPECT_EQ(dlg.GetFirstIndex(), g_pHqDataMgr->GetIndexByCode("600519", FALSE));
  EXPECT_EQ(std::string(g_pHqDataMgr->GetStockByIndex(dlg.GetFirstIndex())->Code), "600519");
}

TEST_F(SecurityPickTest, ReturnsEverySecurityChosenInListOrder) {
  CSecurityPickDlg dlg;
  // Set before the dialog runs, as it decides which of the two list boxes is used.
  dlg.m_bSingle = FALSE;
  bool singleHidden = false;
  ASSERT_EQ(Run(dlg, [&](CWnd* d) {
              singleHidden = !d->GetDlgItem(CSecurityPickDlg::kSingleListId)->IsWindowVisible();
              // The market choice narrows to Shanghai, then a name part to one of them.
              auto* box = static_cast<CComboBox*>(d->GetDlgItem(CSecurityPickDlg::kMarketId));
              box->SetCurSel(2);
              // Setting a combo box's selection from code sends no CBN_SELCHANGE, so the
              // notification is sent by hand; without it the list would not be narrowed.
              d->SendMessage(WM_COMMAND, MAKEWPARAM(CSecurityPickDlg::kMarketId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(box->m_hWnd));
              auto* list = static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kMultiListId));
              EXPECT_EQ(list->GetCount(), 2);
              // Both ends count, so 0 to 1 selects the two rows.
              list->SelItemRange(TRUE, 0, 1);
              QelCtlTest::Press(d, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(singleHidden);
  // An ASSERT_, as the lines below read two entries of the index array.
  ASSERT_EQ(dlg.m_nSelCount, 2);
  EXPECT_EQ(dlg.m_SelIndex[0], g_pHqDataMgr->GetIndexByCode("600000", FALSE));
  EXPECT_EQ(dlg.m_SelIndex[1], g_pHqDataMgr->GetIndexByCode("600519", FALSE));

  // Nothing chosen: OK with a count of 0 and no first index; a name part finds one.
  CSecurityPickDlg none;
  none.m_bSingle = FALSE;
  ASSERT_EQ(Run(none, [&](CWnd* d) {
              d->SetDlgItemText(CSecurityPickDlg::kFilterId, Trad("茅台").c_str());
              // One security is shown but none is selected, and OK must not take a shown row for a
              // chosen one.
              EXPECT_EQ(static_cast<CSecurityPickDlg*>(d)->GetShownIndices().size(), 1u);
              QelCtlTest::Press(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(none.m_nSelCount, 0);
  EXPECT_EQ(none.GetFirstIndex(), -1);
}

// Accepts is called directly, without a dialog, on one domestic and one extended security.
TEST_F(SecurityPickTest, ScopesAndFiltersDecideWhichSecuritiesTakePart) {
  StockInfo ext{};
  // Seven bytes: the six characters of the code and the terminating zero.
  std::memcpy(ext.Code, "IO2406", 7);
  ext.nMarket = 7;
  ext.nType = 2;
  StockInfo home{};
  std::memcpy(home.Code, "600000", 7);
  home.nMarket = 1;
  // An index above the base counts as extended, while the domestic security uses the plain index
  // 10.
  const int kExt = kExtIndexBase + 3;
  // Scope and filter both have to agree. The extended one passes the options filter under
  // kPickAll, but falls out under kPickDomestic although the general filter would take it. A null
  // security is refused.
  const struct { const StockInfo* info; int index, scope, filter; BOOL ok; } cases[] = {
      {&home, 10, kPickAll, kPickGeneral, TRUE},   {&home, 10, kPickExtended, kPickGeneral, FALSE},
      {&ext, kExt, kPickDomestic, kPickGeneral, FALSE}, {&ext, kExt, kPickAll, kPickOptions, TRUE},
      {&ext, kExt, kPickAll, kPickClass2, TRUE},   {&ext, kExt, kPickAll, kPickMarket47, FALSE},
      {&home, 10, kPickAll, kPickOptions, FALSE},  {nullptr, 0, kPickAll, kPickGeneral, FALSE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSecurityPickDlg::Accepts(c.info, c.index, c.scope, c.filter), c.ok)
        << c.index << " scope " << c.scope << " filter " << c.filter;
  // In the dialog: the extended scope of a store without extended securities lists nothing.
  CSecurityPickDlg dlg;
  dlg.m_nScope = kPickExtended;
  // Starts at -1, so that a 0 afterwards proves the answer ran and the list was really empty.
  int rows = -1;
  Run(dlg, [&](CWnd* d) {
    rows = static_cast<CListBox*>(d->GetDlgItem(CSecurityPickDlg::kSingleListId))->GetCount();
    QelCtlTest::Press(d, IDCANCEL);
  });
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(dlg.m_nSelCount, 0);
}

}  // namespace
