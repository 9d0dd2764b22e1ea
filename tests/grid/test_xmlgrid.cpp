// The XML grid: the library's grid over a cached file (rows, the current row, clicks, the wheel
// and the owner's notices, a file that is no grid, a file changed on disk, its painting) and the
// quote-grid unit's XML grid mode (the area, the bar over the rows, the current security).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "datastore/hqdatamgr.h"
#include "grid/engine/hqgridunit.h"
#include "grid/engine/xmlgridlib.h"
#include "grid/gridmsg.h"
#include "platform/docview/winapp.h"
#include "platform/sys/files.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "platform/win/winuser.h"
#include "platform/wnd/wndtest.h"
#include "tests/grid/grid_fixture.h"
#include "toolkit/skinscrollbar.h"
#include "units/unitbase.h"
#include "units/unitmsg.h"

namespace fs = std::filesystem;

namespace {

// An owner window that keeps the XML grid's notices.
class CXmlOwnerWnd : public CGridOwnerWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> notices;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgXmlGridNotify) notices.emplace_back(w, l);
    return CGridOwnerWnd::WindowProc(m, w, l);
  }
};

// UTF-8, as the library reads it.
const char* const kGridFile = reinterpret_cast<const char*>(
    u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    u8"<grid>\n"
    u8"  <col title=\"代码\" width=\"80\"/><col title=\"名称\" width=\"120\"/>"
    u8"<col title=\"涨幅\" width=\"80\" align=\"right\"/>\n"
    u8"  <row market=\"0\" code=\"000001\"><c>000001</c><c>平安银行</c><c up=\"1\">2.50%</c></row>\n"
    u8"  <row market=\"1\" code=\"600000\"><c>600000</c><c>浦发银行</c><c down=\"1\">-1.20%</c></row>\n"
    u8"  <row market=\"0\" code=\"000002\"><c>000002</c><c>万科</c><c>0.00%</c></row>\n"
    u8"</grid>\n");

class XmlGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    InitDrawing(0);
    Load({Stock("000001", "平安银行", 0), Stock("000002", "万科", 0)},
         {Stock("600000", "浦发银行", 1)});
    // The library as the program folder holds it.
    fs::copy_file(QEL_PROGRAM_DIR "/Zintar.dll", QelOsPath(std::string(g_ProgramDir) + "Zintar.dll"),
                  fs::copy_options::overwrite_existing);
    fs::create_directories(QelOsPath(std::string(g_UserDir) + "xml_cache"));
    Write("list.xml", kGridFile);
    m_owner = std::make_unique<CXmlOwnerWnd>();
    ASSERT_TRUE(m_owner->Make(800, 400));
  }
  void TearDown() override {
    m_unit.reset();
    DeleteXmlGrid(m_grid_);
    if (m_owner && m_owner->m_hWnd) m_owner->DestroyWindow();
    m_owner.reset();
    g_HasXMLFunc = 0;
    GridTest::TearDown();
  }
  // A standalone unit over the owner window's area.
  void MakeUnit() {
    UnitCreateInfo info;
    info.pView = m_owner.get();
    info.nUnitType = kGridUnitType;
    m_unit = std::make_unique<HQGRID_UNIT>(&info);
    ASSERT_EQ(1, m_unit->Create(TRUE, m_owner.get(), CRect(0, 0, 800, 400), 0, 0));
  }
  std::string CachePath(const char* name) {
    return std::string(g_UserDir) + "xml_cache\\" + name;
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(QelOsPath(CachePath(name)), std::ios::binary) << text;
  }
  std::unique_ptr<CXmlOwnerWnd> m_owner;
  std::unique_ptr<HQGRID_UNIT> m_unit;
  IXmlFunc* m_grid_ = nullptr;
};

TEST_F(XmlGridTest, TheLibrarysGridShowsTheFileAndTellsItsOwner) {
  m_grid_ = NewXmlGrid(m_owner->m_hWnd);
  ASSERT_NE(nullptr, m_grid_);
  ASSERT_TRUE(m_grid_->LoadFile(CachePath("list.xml").c_str()));
  EXPECT_EQ(3, m_grid_->GetRowCount());
  int market = -1;
  char code[16] = {};
  ASSERT_TRUE(m_grid_->GetCurrentRow(&market, code, sizeof code));
  EXPECT_EQ(0, market);
  EXPECT_STREQ("000001", code);
  m_grid_->SetRect(CRect(0, 0, 400, 200));
  m_grid_->SetScheme({RGB(0, 0, 0), RGB(200, 200, 200), RGB(60, 0, 0), RGB(20, 20, 20),
                      RGB(255, 255, 0), RGB(0, 0, 120), RGB(255, 0, 0), RGB(0, 255, 0)});

  // The window finds itself among the owner's children; a click on the second row (the header
  // and each row 22 pixels) makes it current, a right click also asks for the menu.
  HWND wnd = ::GetWindow(m_owner->m_hWnd, GW_CHILD);
  ASSERT_NE(nullptr, wnd);
  ::SendMessage(wnd, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 22 + 22 + 5));
  ASSERT_TRUE(m_grid_->GetCurrentRow(&market, code, sizeof code));
  EXPECT_EQ(1, market);
  EXPECT_STREQ("600000", code);
  EXPECT_TRUE(m_owner->notices.empty());
  ::SendMessage(wnd, WM_RBUTTONDOWN, 0, MAKELPARAM(30, 22 + 2 * 22 + 5));
  ASSERT_EQ(1u, m_owner->notices.size());
  EXPECT_EQ(1u, m_owner->notices[0].first);
  ASSERT_TRUE(m_grid_->GetCurrentRow(&market, code, sizeof code));
  EXPECT_STREQ("000002", code);
  // The wheel scrolls (three rows, kept to the last row) and tells the first row.
  ::SendMessage(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  ASSERT_EQ(2u, m_owner->notices.size());
  EXPECT_EQ(2u, m_owner->notices[1].first);
  EXPECT_EQ(2, m_owner->notices[1].second);
  EXPECT_EQ(2, m_grid_->GetFirstRow());
  m_grid_->SetFirstRow(0);

  // Painted: the up cell in the up colour, the down cell in the down colour.
  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(wnd);
  shot.save(QString::fromUtf8(QEL_PROGRAM_DIR "/../xml-grid.png"));
  // Text pixels of the colour (antialiased: mostly that channel, on the black ground).
  int up = 0, down = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      up += qRed(p) > 128 && qGreen(p) < 64 && qBlue(p) < 64;
      down += qGreen(p) > 128 && qRed(p) < 64 && qBlue(p) < 64;
    }
  EXPECT_GT(up, 5);
  EXPECT_GT(down, 5);

  // A file that is no grid, and one that is missing: no rows.
  Write("bad.xml", "<grid><row market=\"0\" code=\"1\">");
  EXPECT_FALSE(m_grid_->LoadFile(CachePath("bad.xml").c_str()));
  EXPECT_EQ(0, m_grid_->GetRowCount());
  EXPECT_FALSE(m_grid_->GetCurrentRow(&market, code, sizeof code));
  Write("other.xml", "<list/>");
  EXPECT_FALSE(m_grid_->LoadFile(CachePath("other.xml").c_str()));
  EXPECT_FALSE(m_grid_->LoadFile(CachePath("none.xml").c_str()));

  // Refresh reads the file again only once it changed on disk; the current row keeps its
  // security.
  ASSERT_TRUE(m_grid_->LoadFile(CachePath("list.xml").c_str()));
  ::SendMessage(wnd, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 22 + 22 + 5));   // 600000
  std::string two = kGridFile;
  two.erase(two.find("  <row market=\"0\" code=\"000001\">"),
            two.find("  <row market=\"1\"") - two.find("  <row market=\"0\" code=\"000001\">"));
  Write("list.xml", two);
  const fs::path p = QelOsPath(CachePath("list.xml"));
  fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1));
  m_grid_->Refresh();
  EXPECT_EQ(2, m_grid_->GetRowCount());
  ASSERT_TRUE(m_grid_->GetCurrentRow(&market, code, sizeof code));
  EXPECT_STREQ("600000", code);
}

TEST_F(XmlGridTest, LoadedByTheProgramItTakesBareNamesFromTheUserCache) {
  m_grid_ = NewXmlGrid(m_owner->m_hWnd);
  ASSERT_NE(nullptr, m_grid_);
  // Loaded as the start-up loads it: its start entries learn the user folder.
  ASSERT_TRUE(LoadXmlGridLibrary());
  ASSERT_TRUE(m_grid_->LoadFile("list.xml"));
  EXPECT_EQ(3, m_grid_->GetRowCount());
  EXPECT_FALSE(m_grid_->LoadFile("none.xml"));
  ASSERT_TRUE(m_grid_->LoadFile(CachePath("list.xml").c_str()));   // a path stays a path
}

TEST_F(XmlGridTest, TheUnitsXmlModeTakesTheAreaAndAnswersTheRowsSecurity) {
  g_HasXMLFunc = 1;
  ASSERT_NO_FATAL_FAILURE(MakeUnit());
  m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  ASSERT_NE(nullptr, m_unit->m_pXmlFunc);
  EXPECT_FALSE(m_unit->IsXmlMode());
  const CRect plain = m_unit->GetGrid()->GetUnitRect();
  EXPECT_FALSE(plain.IsRectEmpty());

  // Only a plain file name of the cache is taken.
  EXPECT_FALSE(m_unit->ShowXmlItem("..\\list.xml"));
  EXPECT_FALSE(m_unit->ShowXmlItem("none.xml"));
  EXPECT_FALSE(m_unit->IsXmlMode());

  ASSERT_TRUE(m_unit->ShowXmlItem("list.xml"));
  EXPECT_TRUE(m_unit->IsXmlMode());
  EXPECT_TRUE(m_unit->GetGrid()->GetUnitRect().IsRectEmpty());
  HWND wnd = nullptr;
  for (HWND c = ::GetWindow(m_owner->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::IsWindowVisible(c)) {
      CRect r;
      ::GetWindowRect(c, &r);
      if (r.Width() == plain.Width() && r.Height() == plain.Height()) wnd = c;
    }
  ASSERT_NE(nullptr, wnd) << "the XML grid in the engine's area";
  int lo = -1, hi = -1;
  m_unit->m_pHScroll->GetRange(&lo, &hi);
  EXPECT_EQ(0, lo);
  EXPECT_EQ(2, hi);   // the bar scrolls the three rows

  // 5085: the XML grid's current row as a security of the store.
  const int pf = g_pHqDataMgr->GetIndexByNumCode(600000, 1);
  ASSERT_GE(pf, 0);
  ::SendMessage(wnd, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 22 + 22 + 5));
  EXPECT_EQ(pf, m_unit->UnitProc(kUmGetSecurity, 0, 0));
  // The bar's position is the first row; the grid's own scrolling moves the bar.
  m_unit->UnitProc(kMsgGridHScroll, 1, 0);
  EXPECT_EQ(1, m_unit->m_pXmlFunc->GetFirstRow());
  m_unit->UnitProc(kMsgXmlGridNotify, 2, 2);
  EXPECT_EQ(2, m_unit->m_pHScroll->GetPos());

  m_unit->LeaveXmlMode();
  EXPECT_FALSE(m_unit->IsXmlMode());
  EXPECT_EQ(plain, m_unit->GetGrid()->GetUnitRect());
  EXPECT_FALSE(::IsWindowVisible(wnd));
}

TEST_F(XmlGridTest, AStaleCachedFileIsFetchedAgainBeforeItIsShown) {
  CUpdateRequestMain main;
  ASSERT_NE(nullptr, main.GetSafeHwnd());
  g_HasXMLFunc = 1;
  ASSERT_NO_FATAL_FAILURE(MakeUnit());
  m_unit->ChangeList(-1, 6, FALSE, 0, TRUE, FALSE, TRUE);
  // Written just now: shown as it is.
  ASSERT_TRUE(m_unit->ShowXmlItem("list.xml"));
  EXPECT_TRUE(main.asked.empty());
  m_unit->LeaveXmlMode();
  // Eleven minutes old: the quote host's "xml/list.xml" into the cache first (one file, mode 3).
  const fs::path p = QelOsPath(CachePath("list.xml"));
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(11));
  ASSERT_TRUE(m_unit->ShowXmlItem("list.xml"));
  ASSERT_EQ(1u, main.asked.size());
  EXPECT_EQ(3, main.asked[0].mode);
  EXPECT_EQ("xml/list.xml", main.asked[0].remote);
  EXPECT_EQ(CachePath("list.xml"), main.asked[0].local);
  m_unit.reset();
}

TEST_F(XmlGridTest, WithoutTheSettingNoXmlGridIsMade) {
  g_HasXMLFunc = 0;
  ASSERT_NO_FATAL_FAILURE(MakeUnit());
  EXPECT_EQ(nullptr, m_unit->m_pXmlFunc);
  EXPECT_FALSE(m_unit->ShowXmlItem("list.xml"));
}

}  // namespace
