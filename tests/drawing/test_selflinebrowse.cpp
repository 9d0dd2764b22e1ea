// The line browser: the .eld reader and the duplicate rule, deleting (locked lines kept) and
// Cancel, OK handing the copy back, the export name's extension, the import twice and the two
// text exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings/periodtable.h"
#include "controls_env.h"
#include "drawing/selflinebrowse.h"
#include "records/barrecord.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "tests/common/testfolders.h"

namespace {

// Value-initialising the record zeroes every field not set here, so LineId, Locked and StyleSet
// start at 0. Two calls with the same arguments give equal records, which the duplicate tests rely
// on. Point 1 lies one price unit above point 0: price 10 gives Price1 11.
SELFLINE Line(const char* code, int tool, float price) {
  SELFLINE l{};
  l.Market = 1;
  std::snprintf(l.Code, sizeof l.Code, "%s", code);
  l.Decimals = 2;
  std::snprintf(l.WindowName, sizeof l.WindowName, "STANDK");
  l.Period = 4;
  l.ToolId = tool;
  l.Time0 = 20261201, l.Price0 = price;
  l.Time1 = 20261210, l.Price1 = price + 1;
  return l;
}

// Binary mode keeps the bytes as given, without newline translation, and trunc drops what an
// earlier run left in the file.
void WriteBytes(const std::string& path, const void* data, size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), (std::streamsize)n);
}

// A file that can't be opened yields an empty string, not an error, so a caller that compares two
// files should also check that one has content.
std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(EldFile, WholeRecordsCheckedAndDuplicatesDroppedByKey) {
  const std::string dir = MakeTestRoot("eld");
  SELFLINE recs[2] = {Line("600000", kToolSegment, 10), Line("600000", kToolText, 0)};
  // Filling the whole array means that the zero expected later at Code[22] can only have been put
  // there by the reader.
  std::memset(recs[0].Code, 'A', sizeof recs[0].Code);   // no terminator
  std::memset(recs[1].Text, 'x', sizeof recs[1].Text);
  recs[1].FontSize = 99;
  std::string bytes(reinterpret_cast<const char*>(recs), sizeof recs);
  // One byte past the second record: 757 is 2 x 378 + 1. The reader must return the two whole
  // records and ignore the tail instead of rejecting the file.
  bytes += '\x7f';   // 757 bytes: two records and a remainder
  ASSERT_EQ(757u, bytes.size());
  const std::string path = dir + "/lines.eld";
  WriteBytes(path, bytes.data(), bytes.size());
  std::vector<SELFLINE> file;
  ASSERT_TRUE(ReadEldFile(path.c_str(), &file));
  ASSERT_EQ(2u, file.size());
  EXPECT_EQ(0, file[0].Code[22]);
  EXPECT_EQ(0, file[1].Text[kSelfLineTextMax]);
  // FontSize was written as 99 and comes back as the upper limit, 50. The unary plus passes a
  // temporary value, so the macro doesn't bind a reference to the record's own field.
  EXPECT_EQ(50, +file[1].FontSize);
  std::vector<SELFLINE> missing;
  EXPECT_FALSE(ReadEldFile((dir + "/none.eld").c_str(), &missing));

  // A copy that already holds the first record (other LineId and lock: not in the key).
  std::vector<SELFLINE> copy = {file[0]};
  // Only fields outside the key are changed, so the first record of the file must still count as
  // already held.
  copy[0].LineId = 7, copy[0].Locked = 1;
  // The result is the number of lines added: the segment is held already, the text line is new,
  // hence 1.
  EXPECT_EQ(1, AppendNewSelfLines(&copy, file));
  ASSERT_EQ(2u, copy.size());
  // The added line gets its own id in the copy. With 7 already in use it is 1, so ids don't simply
  // continue from the highest one.
  EXPECT_EQ(1, +copy[1].LineId);
  EXPECT_EQ(0, AppendNewSelfLines(&copy, file));   // the same file twice: nothing more
  // Two equal records in one file: the second is dropped too.
  std::vector<SELFLINE> twin = {Line("600001", kToolRay, 5), Line("600001", kToolRay, 5)};
  // Neither twin is in the copy beforehand, so the second can only be dropped by comparing it with
  // the line added earlier in the same call.
  EXPECT_EQ(1, AppendNewSelfLines(&copy, twin));
  // A different point 0 is a different key; point 1 is not part of it.
  std::vector<SELFLINE> moved = {Line("600001", kToolRay, 6), Line("600001", kToolRay, 5)};
  // Point 0 still equals that of the ray added from twin, so this record is dropped despite its
  // new Price1. Only the one with Price0 6 is added.
  moved[1].Price1 = 99;
  EXPECT_EQ(1, AppendNewSelfLines(&copy, moved));
}

TEST(EldFile, ColumnTexts) {
  ResetPeriodTable();
  SELFLINE l = Line("600000", kToolSegment, 10.5f);
  EXPECT_EQ("SH600000", SelfLineStockText(l));
  l.Market = 0;
  EXPECT_EQ("SZ600000", SelfLineStockText(l));
  l.Market = 2;
  // Market 2 gives a fixed text without the code, while 31 below gives the number, a # and the
  // code.
  EXPECT_EQ("无法识别", SelfLineStockText(l));
  l.Market = 31;
  EXPECT_EQ("31#600000", SelfLineStockText(l));
  EXPECT_EQ("STANDK(K线)", SelfLineWindowText(l));
  // The name is stored in lower case to show that the column text is converted to upper case
  // before it gets its suffix.
  std::snprintf(l.WindowName, sizeof l.WindowName, "zst_px");
  EXPECT_EQ("ZST_PX(价线)", SelfLineWindowText(l));
  EXPECT_EQ("定位1:值:10.50/时:20261201;定位2:值:11.50/时:20261210;", SelfLinePointsText(l));
  l.Decimals = 3;
  l.Locked = 1;
  l.Period = kPeriodIntraday;
  EXPECT_EQ("分时", SelfLinePeriodText(l));
  EXPECT_EQ("(锁定)定位1:值:10.500/时:20261201;定位2:值:11.500/时:20261210;", SelfLinePointsText(l));
  // A minute line: month and day, hour and minute of the packed time.
  l.Period = 0;
  l.Decimals = 2;
  // The minute of the day sits in the upper 16 bits and the packed date in the lower 16. 600
  // minutes is 10:00, so the text reads 1203/10:00, without the year.
  l.Time0 = (LONG)((unsigned)(600) << 16 | PackBarDate(20261203));
  l.ToolId = kToolHLine;
  l.Locked = 0;
  // A horizontal line has one point, so the second point's values stay out of the text although
  // the record still holds them.
  EXPECT_EQ("定位1:值:10.50/时:1203/10:00;", SelfLinePointsText(l));
  l.ToolId = 4100;
  EXPECT_EQ("", SelfLinePointsText(l));
}

// The browser with its file dialogs and message boxes answered by the test.
class TestBrowser : public CSelfLineBrowseDlg {
 public:
  using CSelfLineBrowseDlg::CSelfLineBrowseDlg;
  // Paths are handed out in the order queued. An empty queue returns FALSE, as if the user had
  // cancelled the file dialog.
  BOOL AskPath(BOOL open, const char*, const char*, const char*, std::string* path) override {
    asked.push_back(open ? "open" : "save");
    if (paths.empty()) return FALSE;
    *path = paths.front();
    paths.erase(paths.begin());
    return TRUE;
  }
  // Each message is recorded before it is answered. Answers are used up in order, and once none
  // are left every box gets IDOK, so a test only queues answers where IDOK won't do.
  int Message(const char* gb, UINT) override {
    messages.push_back(gb);
    int a = answers.empty() ? IDOK : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> paths, asked, messages;
  std::vector<int> answers;
};

class Browser : public ControlTest {
 protected:
  // The dialog templates come from this library, which is loaded once for the whole suite. SetUp
  // checks the handle, so a failed load fails each test there.
  static void SetUpTestSuite() { s_lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str()); }
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(s_lib, nullptr);
    // The resource handle is global to the process, so the old one is kept for TearDown to put
    // back.
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(s_lib);
    dir = MakeTestRoot("browser");
    store.SetFolder((dir + "/").c_str());
    store.Load();
    SELFLINE lines[3] = {Line("600000", kToolSegment, 10), Line("600000", kToolRay, 11),
                         Line("600036", kToolGoldenSection, 12)};
    // The middle line is the only locked one. The expected counts after deleting, 1 of 3, depend
    // on it.
    lines[1].Locked = 1;
    store.ReplaceAll(lines, 3);
    // Saving also creates qelline.dat, which the export test later reads as its reference.
    ASSERT_EQ(1, store.Save());
    // This global outlives a dialog. It is cleared so that the list shows the lines of both codes,
    // three rows in all.
    g_nSelfLineBrowseCurrentOnly = 0;
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previous);
    ControlTest::TearDown();
  }
  // The list control exists only while the dialog is open, so this and Rows must be called from
  // inside an AnswerDialog handler.
  static void SelectAll(CSelfLineBrowseDlg& dlg) {
    CListCtrl* list = static_cast<CListCtrl*>(dlg.GetDlgItem(CSelfLineBrowseDlg::kListId));
    for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  static int Rows(CSelfLineBrowseDlg& dlg) {
    return static_cast<CListCtrl*>(dlg.GetDlgItem(CSelfLineBrowseDlg::kListId))->GetItemCount();
  }
  static HMODULE s_lib;
  HINSTANCE m_previous = nullptr;
  std::string dir;
  CSelfLineMgr store;
};
HMODULE Browser::s_lib = nullptr;

TEST_F(Browser, DeleteKeepsLockedLinesAndCancelLeavesTheStore) {
  TestBrowser dlg(&parent, &store);
  int rows = -1, left = -1;
  QelCtlTest::Scope scope;
  // The handler runs while DoModal is open and must end the dialog itself, here with IDCANCEL.
  // Results are carried out in rows and left and checked afterwards.
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    dlg.FillList();
    rows = Rows(dlg);
    SelectAll(dlg);
    dlg.OnDeleteSelected();
    left = Rows(dlg);
    QelCtlTest::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(3, rows);
  EXPECT_EQ(1, left);
  ASSERT_EQ(1u, dlg.messages.size());   // the lock message once
  EXPECT_NE(std::string::npos, dlg.messages[0].find("当前画线已锁定"));
  // The deletions were made in the dialog's own copy, so after Cancel the store still has all
  // three lines.
  EXPECT_EQ(3, store.GetCount());
  // With nothing selected: the choice is asked for.
  TestBrowser none(&parent, &store);
  // The first handler works on dlg, whose window is gone by now, so it is removed before another
  // is registered for the same dialog id.
  scope.ForgetDialog(kSelfLineBrowseDlgId);
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    none.FillList();
    none.OnDeleteSelected();
    QelCtlTest::Press(d, IDCANCEL);
  });
  none.DoModal();
  ASSERT_EQ(1u, none.messages.size());
  EXPECT_EQ("请在列表中进行选择!", none.messages[0]);
}

TEST_F(Browser, OkHandsTheCopyBackAndDeleteAllTakesLockedLines) {
  {
    TestBrowser dlg(&parent, &store);
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
      dlg.FillList();
      SelectAll(dlg);
      dlg.OnDeleteSelected();
      QelCtlTest::Press(d, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(1, store.GetCount());
    EXPECT_EQ(1, +store.Line(0)->Locked);
    // OK also writes the store to disk: the file has shrunk to exactly one record.
    EXPECT_EQ((size_t)kSelfLineSize, ReadBytes(dir + "/qelline.dat").size());
  }
  TestBrowser dlg(&parent, &store);
  // IDYES confirms the question. Unlike deleting a selection, deleting all then removes the locked
  // line, the only one left by the first part.
  dlg.answers = {IDYES};
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    dlg.OnDeleteAll();
    QelCtlTest::Press(d, IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(0, store.GetCount());
}

TEST_F(Browser, EldExportNameAndImportTwice) {
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"/a", "/a.eld"}, {"/b.ELD", "/b.ELD"}, {"/c.eld", "/c.eld"}};
  const std::string stored = ReadBytes(dir + "/qelline.dat");
  for (const Case& k : cases) {
    TestBrowser dlg(&parent, &store);
    dlg.paths = {dir + k.chosen};
    dlg.OnExportEld();
    // The export must match the store's file byte for byte. The names show that .eld is appended
    // only when missing, in whatever case it was typed.
    EXPECT_EQ(stored, ReadBytes(dir + k.written)) << k.chosen;
    ASSERT_EQ(1u, dlg.messages.size());
    EXPECT_EQ("画线导出成功!", dlg.messages[0]);
  }
  TestBrowser failed(&parent, &store);
  // The folder doesn't exist, so the file can't be created and the failure message must appear.
  failed.paths = {dir + "/no/such/folder/x"};
  failed.OnExportEld();
  ASSERT_EQ(1u, failed.messages.size());
  EXPECT_EQ("导出失败!请检查文件路径和权限", failed.messages[0]);

  // An .eld of other lines imported twice into the kept copy: its lines once.
  SELFLINE other[2] = {Line("000001", kToolLine, 3), Line("600000", kToolSegment, 10)};   // the second is held
  WriteBytes(dir + "/other.eld", other, sizeof other);
  TestBrowser dlg(&parent, &store);
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    dlg.paths = {dir + "/other.eld", dir + "/other.eld"};
    // Each import asks twice: IDOK accepts the count of lines found, IDYES keeps the lines already
    // in the copy.
    dlg.answers = {IDOK, IDYES, IDOK, IDYES};
    dlg.OnImportEld();
    dlg.OnImportEld();
    QelCtlTest::Press(d, IDCANCEL);
  });
  dlg.DoModal();
  // Three lines held plus the one for 000001 make 4. The file's second record equals a held line,
  // and the second import adds nothing.
  EXPECT_EQ(4u, dlg.m_Copy.size());
  EXPECT_EQ(3, store.GetCount());   // Cancel: the store unchanged
  EXPECT_NE(std::string::npos, dlg.messages[0].find("此文件中包括2个画线"));
  // Keeping nothing: the copy is the file's.
  TestBrowser fresh(&parent, &store);
  fresh.paths = {dir + "/other.eld"};
  // IDNO drops the three held lines, so the copy ends up with just the file's two.
  fresh.answers = {IDOK, IDNO};
  scope.ForgetDialog(kSelfLineBrowseDlgId);
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    fresh.OnImportEld();
    QelCtlTest::Press(d, IDCANCEL);
  });
  fresh.DoModal();
  EXPECT_EQ(2u, fresh.m_Copy.size());
}

TEST_F(Browser, TextAndExcelExportsWriteTheSameText) {
  TestBrowser dlg(&parent, &store);
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSelfLineBrowseDlgId, [&](CWnd* d) {
    dlg.FillList();
    dlg.paths = {dir + "/lines.txt", dir + "/lines.xls"};
    // Both exports ask whether to open the written file. IDCANCEL declines, so the test starts no
    // other program.
    dlg.answers = {IDCANCEL, IDCANCEL};
    dlg.OnExportText();
    dlg.OnExportExcel();
    QelCtlTest::Press(d, IDCANCEL);
  });
  dlg.DoModal();
  const std::string txt = ReadBytes(dir + "/lines.txt"), xls = ReadBytes(dir + "/lines.xls");
  EXPECT_EQ(txt, xls);
  // Position 0 means that the header row is the very start of the file, with nothing before it.
  EXPECT_EQ(0u, txt.find("品种\t指标\t周期\t类型\t定位值\r\n"));
  EXPECT_NE(std::string::npos, txt.find("SH600036\tSTANDK(K线)\t"));
  EXPECT_NE(std::string::npos, txt.find("(锁定)"));
  ASSERT_EQ(2u, dlg.messages.size());
  EXPECT_EQ("导出成功,是否打开此文件?", dlg.messages[0]);
}

}  // namespace
