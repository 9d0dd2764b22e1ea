// The main frame's information commands: the research-report addresses of 6054 from the
// edition's host and counts, and what the commands show when the information library and the
// notices have nothing (connect without the quote host, no notice, no behaviour data, a failed
// report download).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "datastore/marketclock.h"
#include "frame/infocmds.h"
#include "frame/mainframe.h"
#include "info/dialogs/searchdlgs.h"
#include "platform/ctl/ctltest.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/resourcelib.h"
#include "tests/common/testfolders.h"

using QelCtlTest::Kind;
using QelCtlTest::Scope;

namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// 96-byte position entries, each beginning with its code.
std::string Positions(std::initializer_list<const char*> codes) {
  std::string b;
  for (const char* c : codes) {
    std::string e(96, '\0');
    std::memcpy(e.data(), c, std::strlen(c));
    b += e;
  }
  return b;
}

}  // namespace

TEST(ResearchReports, AddressesTakeTheHostCodesAndTheirCounts) {
  ResearchReportSettings s;
  std::strcpy(s.host, "https://r.example");
  for (int i = 0; i < 5; ++i) s.counts[i] = i + 1;   // 1, 2, 3, 4, 5
  const std::string cc = Positions({"600000", "000001", "300750", "601398", "000002"});
  const BYTE* p = reinterpret_cast<const BYTE*>(cc.data());
  struct Case {
    int kind;
    const char* codes;
    int ccCount;
    const char* url;
  } cases[] = {
      // A search: its codes, the first count.
      {0, "600000,000001", 5, "https://r.example/YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=1"},
      // The positions' reports: the first (second count = 2) entries, the third count.
      {1, "", 5, "https://r.example/YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=3"},
      // The positions' notices: cut at the fourth count, the fifth count.
      {2, "", 5, "https://r.example/YCPJ/GSGGByCodes.aspx?codes=600000,000001,300750,601398&topcount=5"},
      // Fewer positions than the count.
      {2, "", 1, "https://r.example/YCPJ/GSGGByCodes.aspx?codes=600000&topcount=5"},
      // Nothing to ask for.
      {1, "", 0, ""},
      {0, "", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ResearchReportUrl(s, c.kind, c.codes, p, c.ccCount), c.url);
  }
  s.host[0] = 0;
  EXPECT_EQ(ResearchReportUrl(s, 0, "600000", p, 0), "") << "no research host";
}

namespace {

class FrameInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestResourceLibrary());
    const std::string tmpl = MakeTestRoot("frameinfo");
    ASSERT_FALSE(tmpl.empty());
    m_dir = tmpl;
    std::strcpy(m_savedCfg, g_ConnectCfg);
    std::strcpy(m_savedUser, g_UserDir);
    std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s/Connect.cfg", tmpl.c_str());
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", tmpl.c_str());
    std::filesystem::create_directory(m_dir / "tmp");
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->ShowWindow(SW_SHOW);
    QelTest::Pump();
  }
  void TearDown() override {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    QelTest::Pump();
    std::strcpy(g_ConnectCfg, m_savedCfg);
    std::strcpy(g_UserDir, m_savedUser);
    g_HasNote = g_HasLog = 0;
    g_bHostOnline[0] = FALSE;
    std::filesystem::remove_all(m_dir);
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    QelTest::Pump();
  }
  CMainFrame* frame = nullptr;
  std::filesystem::path m_dir;
  char m_savedCfg[MAX_PATH] = {}, m_savedUser[MAX_PATH] = {};
};

}  // namespace

TEST_F(FrameInfo, CommandsSayWhenThereIsNothingAndNeverClaimSuccess) {
  Scope scope;
  // Without the information host the command is disabled; with it, it needs the quote host.
  Command(kCmdConnectInfo);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 0);
  std::ofstream(g_ConnectCfg) << "[INFOHOST]\nInfo=1\n";
  Command(kCmdConnectInfo);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"行情主站")), std::string::npos);
  // Connected: the library is asked (it stays unconnected), quietly.
  g_bHostOnline[0] = TRUE;
  Command(kCmdConnectInfo);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);

  // Server notices: none without the edition's notices; "no notice" when neither kind has one.
  Command(kCmdServerNotice);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
  g_HasNote = 1;
  Command(kCmdServerNotice);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 2);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"公告")), std::string::npos);
  // An empty notice file shows nothing either.
  std::ofstream(m_dir / "tmp" / "urgent.dat") << "  \r\n";
  Command(kCmdServerNotice);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 3);
  EXPECT_FALSE(frame->SendMessage(kMsgUrgentPage, 0, 0)) << "7172: nothing to show";

  // 611 with the behaviour log on: the library has no data.
  g_HasLog = 1;
  Command(kCmdMultiPurpose);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 4);
  EXPECT_NE(scope.Last(Kind::MessageBox)->text.find(U8(u8"資訊")), std::string::npos);
}

TEST_F(FrameInfo, ResearchReportSearchReportsAFailedDownload) {
  std::ofstream(g_ConnectCfg) << "[Other]\nResearchHost=https://127.0.0.1:1\nReportCount1=0\n";
  const ResearchReportSettings s = ReadResearchReportSettings();
  EXPECT_STREQ(s.host, "https://127.0.0.1:1");
  EXPECT_EQ(s.counts[0], 1) << "a count is at least 1";
  EXPECT_EQ(s.counts[4], 5) << "5 by default";

  Scope scope;
  int runs = 0;
  scope.AnswerDialog(CReportSearchDlg::IDD, [&runs](CWnd* dlg) {
    if (runs++ == 0) return QelCtlTest::Press(dlg, IDCANCEL);
    dlg->SetDlgItemText(CReportSearchDlg::kCodes, "600000");
    QelCtlTest::Press(dlg, IDOK);
  });
  // Cancelled: nothing fetched, nothing said.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 0, 0), 0);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 0);
  // Codes given, the host unreachable: "取数据失败!", no page.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 0, 0), 0);
  ASSERT_EQ(scope.Count(Kind::MessageBox), 1);
  EXPECT_EQ(scope.Last(Kind::MessageBox)->type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "meta_vardisk.htm"));
  // Without positions the positions' reports ask for nothing.
  EXPECT_EQ(frame->SendMessage(kMsgResearchReports, 1, 0), 0);
  EXPECT_EQ(scope.Count(Kind::MessageBox), 1);
}
