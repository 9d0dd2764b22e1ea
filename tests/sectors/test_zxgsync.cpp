// My-stocks synchronisation: the two request records byte by byte, the merge of key lists, the
// identity and empty-file refusals, the copy and merge between the independent and the
// per-account list, the settings dialog 11038, and the round trip of an upload and a download
// through the trading host against the broker simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/addin_sim/jelkloginrecord.h"
#include "../platform_ctl_ctrl/ctltestapp.h"
#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "extlibs/jelk/jelk.h"
#include "extlibs/jelk/jelklogin.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/syncsetdlg.h"
#include "sectors/dialogs/userdatadlg.h"
#include "sectors/dialogs/zxgsync.h"
#include "store2_fixture.h"
#include "tests/addin_sim/simhosts.h"
#include "comm/wire/wireuser.h"
#include "comm/yarrin/yarrin.h"
#include "platform/ctl/commonctl.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace {

using QelCtlTest::Press;
using QelCtlTest::Scope;

// A field that fills its whole width without a zero comes back n bytes long instead of running
// into the next field, so a lost terminator shows as a string that is one character too long.
std::string Text(const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  return std::string(c, strnlen(c, n));
}

// The pairs are offset and length, with the end excluded: {4, 12} covers bytes 4 to 15. An empty
// list demands that the whole range is zero. Together with the checks on the fields this catches a
// value written at a wrong offset as well as uninitialised filler.
bool ZeroOutside(const BYTE* r, size_t size, const std::vector<std::pair<size_t, size_t>>& fields) {
  for (size_t i = 0; i < size; ++i) {
    bool inField = false;
    for (const auto& f : fields) inField = inField || (i >= f.first && i < f.first + f.second);
    if (!inField && r[i] != 0) return false;
  }
  return true;
}

TEST(ZxgRecords, TheTradeRequestHoldsEveryFieldAtItsOffset) {
  const std::string path = "/u/blocknew\\ZXG_abc.blk";
  const JelkZxgRequest r = MakeZxgTradeRequest(kZxgDownload, FALSE, FALSE, reinterpret_cast<HWND>(0x1234),
                                               kMsgZxgSyncDone, path, 8, "880001");
  // Checked first, because the reads below go up to the last byte: the final field starts at 532
  // and is 20 long, which makes 552.
  ASSERT_EQ(552u, sizeof r);
  const BYTE* b = reinterpret_cast<const BYTE*>(&r);
  // The numbers are copied out because offsets 478 and 482 are not multiples of four, so reading
  // them through an int32_t pointer would be misaligned.
  int32_t type, window, message;
  std::memcpy(&type, b, 4);
  std::memcpy(&window, b + 478, 4);
  std::memcpy(&message, b + 482, 4);
  // The expected values are written as plain numbers, here and for the message, so that a changed
  // constant fails the test instead of changing both sides alike.
  EXPECT_EQ(1, type);
  EXPECT_EQ(std::string(ToTradStr("自选股")), Text(b + 4, 12));
  EXPECT_EQ(path, Text(b + 16, 460));
  EXPECT_EQ(1, b[476]);   // no message
  EXPECT_EQ(1, b[477]);   // asynchronous
  EXPECT_EQ(0x1234, window);
  EXPECT_EQ(5144, message);
  EXPECT_EQ(8, b[486]);
  EXPECT_EQ("880001", Text(b + 487, 41));
  EXPECT_EQ("1", Text(b + 528, 4));
  EXPECT_EQ(std::string(ToTradStr("第一组")), Text(b + 532, 20));
  EXPECT_TRUE(ZeroOutside(b, sizeof r, {{0, 4}, {4, 12}, {16, 460}, {476, 1}, {477, 1}, {478, 4}, {482, 4},
                                        {486, 1}, {487, 41}, {528, 4}, {532, 20}}));

  // A synchronous call with messages names no window; a long identity keeps its terminator.
  const JelkZxgRequest s = MakeZxgTradeRequest(kZxgUpload, TRUE, TRUE, reinterpret_cast<HWND>(0x1234),
                                               kMsgZxgSyncDone, path, 9, std::string(60, '7'));
  const BYTE* c = reinterpret_cast<const BYTE*>(&s);
  EXPECT_EQ(0, c[476]);
  EXPECT_EQ(0, c[477]);
  // These 8 bytes are the window and the message number together. Both were passed in, so the
  // zeros show that a synchronous call drops them.
  EXPECT_TRUE(ZeroOutside(c + 478, 8, {}));
  // Of the 60 digits 40 fit into the 41 bytes. Had the terminator been overwritten, Text would
  // return 41 characters or more of the field's width and the comparison would fail.
  EXPECT_EQ(std::string(40, '7'), Text(c + 487, 41));
}

TEST(ZxgRecords, TheCloudRequestHoldsEveryFieldAtItsOffset) {
  const std::vector<BYTE> r = MakeZxgCloudRequest(kZxgFirstSync, FALSE, "/u/blocknew\\ZXG.blk", 28, "C0099", 77);
  ASSERT_EQ(600u, r.size());
  int16_t type, one, kind;
  int32_t field;
  std::memcpy(&type, &r[0], 2);
  std::memcpy(&one, &r[2], 2);
  std::memcpy(&kind, &r[486], 2);
  // The identity takes 488 to 528, so this number follows directly at the odd offset 529 and has
  // to be copied out too.
  std::memcpy(&field, &r[529], 4);
  EXPECT_EQ(2, type);
  EXPECT_EQ(1, one);
  EXPECT_EQ("/u/blocknew\\ZXG.blk", Text(&r[25], 260));
  EXPECT_EQ(1, r[485]);
  EXPECT_EQ(28, kind);
  EXPECT_EQ("C0099", Text(&r[488], 41));
  EXPECT_EQ(77, field);
  EXPECT_TRUE(ZeroOutside(r.data(), r.size(), {{0, 2}, {2, 2}, {25, 260}, {485, 1}, {486, 2}, {488, 41}, {529, 4}}));
}

TEST(ZxgMerge, MergesByTheSecurityKeepsWhatDoesNotResolveAndStopsAtTheBound) {
  // "1600000" and "1#600000" name one security; "47#IFL0" is not in the store.
  const std::map<std::string, int> index = {{"0000001", 1}, {"0000002", 2}, {"1600000", 3}, {"1#600000", 3}};
  // The index decides whether two keys are the same security, and the canonical key is what gets
  // written. Both spellings of 600000 give index 3 and "1600000". For an unknown key the outputs
  // stay untouched and the answer is false.
  ZxgResolver resolve = [&](const std::string& key, int* i, std::string* canonical) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    *i = it->second;
    *canonical = it->second == 3 ? "1600000" : key;
    return true;
  };
  const std::vector<std::string> target = {"0000002", "47#IFL0"};
  const std::vector<std::string> source = {"1#600000", "0000002", "0000001", "47#IFL0", "31#00700"};
  const std::vector<std::string> once = MergeZxgKeys(target, source, resolve);
  // The target keeps its order and the new keys follow in source order. "1#600000" is new and is
  // added in its canonical form, "0000002" is already there by index, and "47#IFL0" is already
  // there by its text since it has no index. "31#00700" does not resolve either, but is new and is
  // added as it stands.
  EXPECT_EQ((std::vector<std::string>{"0000002", "47#IFL0", "1600000", "0000001", "31#00700"}), once);
  EXPECT_EQ(once, MergeZxgKeys(once, source, resolve));   // twice adds nothing

  std::vector<std::string> many;
  // The keys all differ and none resolves, so only the bound can stop them. The one key of the
  // target counts towards it, which leaves 51 of the source keys out.
  for (int i = 0; i < kMaxBlockGp + 50; ++i) many.push_back("47#X" + std::to_string(i));
  EXPECT_EQ(static_cast<size_t>(kMaxBlockGp), MergeZxgKeys({"0000001"}, many, resolve).size());
}

// ---- The synchronisation over the store fixture, with the trading host's entries a test sets.

int g_jyStatus = 0;
// Copies of the accepted requests in call order. An empty list is how the tests show that a
// refusal came before the trading host was reached.
std::vector<JelkZxgRequest> g_calls;
int32_t g_answerResult = 1;

int JyStatus(char*, int*, int) { return g_jyStatus; }
// Stands in for the trading host. A wrong function number or record size returns 0 without being
// recorded, so such a mistake shows up as a missing call in g_calls.
int Brannok(int function, const void* in, int inLen, void* out, int* outLen, int) {
  if ((function != kJelkFnZxgSync && function != kJelkFnZxgSite) || inLen != 552) return 0;
  JelkZxgRequest r;
  std::memcpy(&r, in, sizeof r);
  g_calls.push_back(r);
  // The whole buffer is cleared by the size the caller gave, then filled as a 4-byte result
  // followed by the text. The same result is also the return value.
  std::memset(out, 0, static_cast<size_t>(*outLen));
  std::memcpy(out, &g_answerResult, 4);
  std::strcpy(static_cast<char*>(out) + 4, "OK");
  return g_answerResult;
}

// Runs the synchronisation on a small store with two entry points of the trading host replaced by
// the functions above. Settings, entry pointers and login mode are process-wide, so they are saved
// before a test changes them and put back afterwards. A new test that changes another global must
// restore it here as well.
class ZxgSyncTest : public Store2Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    Store2Test::SetUp();
    // Static, so the library is loaded once for all tests of this process. Its resources supply
    // the dialogs and texts while the handle is set.
    static HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
    ASSERT_NE(lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(lib);
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "万科Ａ", 0)}, {Stock("600000", "浦发银行", 1)});
    m_embui = EmbUiSettings;
    m_user = UserSettings;
    m_entry = g_ModuleEntry;
    m_loginMode = g_nLoginMode;
    g_ModuleEntry.pJelk_GetJyStatus = JyStatus;
    g_ModuleEntry.pJelk_DoBrannokGN = Brannok;
    // The stub's state lives outside the fixture and would otherwise carry over from the test
    // before. Each test starts logged out of trading, with a fund account set.
    g_jyStatus = 0;
    g_answerResult = 1;
    g_calls.clear();
    g_nLoginMode = 1;
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "880001");
    g_PredInputs.szTradeAccount[0] = 0;
    std::filesystem::create_directories(UserPath("blocknew"));
  }
  void TearDown() override {
    // Undoes the per-account user that a test may have set; otherwise the next test could work on
    // another list file.
    SetZxgUser("", false);
    EmbUiSettings = m_embui;
    UserSettings = m_user;
    g_ModuleEntry = m_entry;
    g_nLoginMode = m_loginMode;
    g_szCurAccount[0] = 0;
    AfxSetResourceHandle(m_previous);
    Store2Test::TearDown();
  }
  // The message boxes of one scope in the order they appeared. The log holds UTF-8, and the
  // conversion makes the texts comparable with what Trad returns.
  static std::vector<std::string> Boxes(const Scope& scope) {
    std::vector<std::string> out;
    for (const QelCtlTest::Shown& s : scope.Log())
      if (s.kind == QelCtlTest::Kind::MessageBox)
        out.push_back(Big5(reinterpret_cast<const char8_t*>(s.text.c_str())));
    return out;
  }
  HINSTANCE m_previous = nullptr;
  EmbUiSettingsRec m_embui;
  UserSettingsRec m_user;
  ModuleEntryPointers m_entry;
  int m_loginMode = 0;
};

TEST_F(ZxgSyncTest, RefusalsOfTheIdentityAndAnUploadWithoutMyStocks) {
  // Without the trade login: refused with text 1011, shown only when asked.
  EXPECT_EQ(0, SyncZxgCloud(nullptr, kZxgUpload, FALSE, TRUE, 0));
  EXPECT_TRUE(m_boxes.empty());
  // The third argument decides about messages: the call before it was refused in the same way but
  // with FALSE, and left m_boxes empty.
  EXPECT_EQ(0, SyncZxgCloud(nullptr, kZxgDownload, TRUE, TRUE, 0));
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad(GetRightsDenyText(1011)), m_boxes[0]);
  // The my-stocks site without a fund account: the unknown identity.
  EmbUiSettings.UpDownZXGInZXGSite = 1;
  // The trade status is still 0 here, yet the text is about the identity. With the site switch on,
  // the missing account is therefore reported and not the missing trade login.
  g_szCurAccount[0] = 0;
  EXPECT_EQ(0, SyncZxgCloud(nullptr, kZxgDownload, TRUE, TRUE, 0));
  EXPECT_EQ(Trad("未知身份，无法进行此操作！"), m_boxes.back());
  EmbUiSettings.UpDownZXGInZXGSite = 0;
  EXPECT_TRUE(g_calls.empty());

  // Logged in: a missing or empty file sends nothing and still answers 1.
  g_jyStatus = JELK_STATUS_LOGGED_IN;
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "880001");
  m_boxes.clear();
  // The first call finds no file at all, the second one a file of zero bytes. Both must give the
  // same text, and the 1 means that there was nothing to do, not that something was sent.
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgUpload, TRUE, TRUE, 0));
  WriteBytes(UserPath("blocknew\\ZXG.blk"), "");
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgUpload, TRUE, TRUE, 0));
  EXPECT_EQ((std::vector<std::string>{Trad("没有自选股无法进行上传！"), Trad("没有自选股无法进行上传！")}), m_boxes);
  EXPECT_TRUE(g_calls.empty());

  // A file: the trade list's request (260 here; the site switch picks 270), the answer shown.
  WriteBytes(UserPath("blocknew\\ZXG.blk"), "1600000\r\n");
  m_boxes.clear();
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgUpload, TRUE, TRUE, 0));
  ASSERT_EQ(1u, g_calls.size());
  // The plus passes a value to the macro instead of a reference into the record, whose fields are
  // not all aligned.
  EXPECT_EQ(0, +g_calls[0].type);
  EXPECT_EQ(std::string(g_UserDir) + "blocknew\\ZXG.blk", Text(g_calls[0].path, sizeof g_calls[0].path));
  EXPECT_EQ("880001", Text(g_calls[0].identity, sizeof g_calls[0].identity));
  EXPECT_EQ((std::vector<std::string>{"OK"}), m_boxes);
}

TEST_F(ZxgSyncTest, TradeListMergeAndOverwriteBetweenTheTwoFiles) {
  const std::string independent = UserPath("blocknew\\ZXG.blk");
  // The blank line and the spaces around "47#IFL0" are there on purpose: the merge must skip the
  // one and trim the other.
  WriteBytes(independent, "1600000\r\n0000001\r\n\r\n  47#IFL0 \r\n");
  // Without the per-account switch nothing moves; without the trade login the refusal is shown.
  SyncTradeZxg(0, nullptr, FALSE);
  EmbUiSettings.ZXGUseZjzh = 1;
  // The switch and the user are set before the file name is asked for, so that it names the
  // per-account file and not the independent one.
  SetZxgUser("abc", true);
  const std::string own = UserPath(GetZxgFileName());
  WriteBytes(own, "0000002\r\n1#600000\r\n31#00700\r\n");
  // Without a parent window the check refuses silently; with one it shows the text. The answer is
  // 0 both times.
  EXPECT_EQ(0, CanSyncTradeZxg(nullptr));
  EXPECT_TRUE(m_boxes.empty());
  CWnd parent;
  EXPECT_EQ(0, CanSyncTradeZxg(&parent));
  EXPECT_EQ((std::vector<std::string>{Trad("请先登录交易再进行同步!")}), m_boxes);
  EXPECT_EQ("0000002\r\n1#600000\r\n31#00700\r\n", ReadBytes(own));

  g_jyStatus = JELK_STATUS_LOGGED_IN;
  // Cleared first, so that the 1 checked below can only come from this merge.
  g_bZxgChanged = 0;
  SyncTradeZxg(0, nullptr, FALSE);
  // The per-account list leads and keeps its order, with "1#600000" rewritten to its canonical
  // form. From the independent list "1600000" is then a duplicate, and "0000001" and "47#IFL0" are
  // appended.
  const std::string merged = "0000002\r\n1600000\r\n31#00700\r\n0000001\r\n47#IFL0\r\n";
  EXPECT_EQ(merged, ReadBytes(own));
  EXPECT_EQ(1, g_bZxgChanged.load());
  SyncTradeZxg(0, nullptr, FALSE);
  EXPECT_EQ(merged, ReadBytes(own));
  // Into the independent list, then overwritten by the per-account file.
  SyncTradeZxg(1, nullptr, FALSE);
  // With direction 1 the independent list is the target, so its three keys come first and only
  // "0000002" and "31#00700" are added.
  EXPECT_EQ("1600000\r\n0000001\r\n47#IFL0\r\n0000002\r\n31#00700\r\n", ReadBytes(independent));
  // Cut down to one key so that overwriting can be told from merging: a merge would have left all
  // five keys in the independent list.
  WriteBytes(own, "0000002\r\n");
  SyncTradeZxg(1, nullptr, TRUE);
  EXPECT_EQ("0000002\r\n", ReadBytes(independent));
}

TEST_F(ZxgSyncTest, SettingsDialogKeepsOrDropsAutomaticSyncAsAnswered) {
  g_jyStatus = JELK_STATUS_LOGGED_IN;
  // Each row answers at most one question, either the one on unticking or the one on closing. Only
  // ticking with Yes sends a request.
  struct Case {
    int autoCloud;
    int closeAnswer;   // the answer on closing after ticking (0: no tick)
    int untickAnswer;  // the answer to unticking (0: no untick)
    int want;
    size_t syncs;
  } cases[] = {
      {1, 0, IDCANCEL, 1, 0},   // unticked, Cancel: stays on
      {1, 0, IDOK, 0, 0},       // unticked, OK: off
      {0, IDNO, 0, 0, 0},       // ticked, No on closing: off
      {0, IDYES, 0, 1, 1},      // ticked, Yes: the first sync, on
  };
  for (const Case& c : cases) {
    UserSettings.AutoCloud = c.autoCloud;
    g_calls.clear();
    Scope scope;
    bool hidden = false;
    // The function runs once DoModal has opened the dialog, so it must be registered before. The
    // answers in turn are queued before the press that raises the question, because the box
    // appears inside that press.
    scope.AnswerDialog(CSyncSetDlg::IDD, [&](CWnd* d) {
      hidden = !d->GetDlgItem(kCmdZxgToTrade)->IsWindowVisible() && !d->GetDlgItem(kCmdDiyUpload)->IsWindowVisible();
      if (c.untickAnswer) scope.AnswerNextBox(c.untickAnswer);
      if (c.closeAnswer) scope.AnswerNextBox(c.closeAnswer);
      Press(d, CSyncSetDlg::kAutoSync);
      // Only a cancelled untick leaves the box as it was. Otherwise the press has inverted it:
      // started on it is now off, started off it is now on, whatever is answered later on closing.
      EXPECT_EQ(c.untickAnswer == IDCANCEL ? BST_CHECKED : c.autoCloud ? BST_UNCHECKED : BST_CHECKED,
                d->IsDlgButtonChecked(CSyncSetDlg::kAutoSync));
      Press(d, IDCANCEL);
    });
    CSyncSetDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(c.want, UserSettings.AutoCloud) << c.autoCloud << " " << c.closeAnswer << " " << c.untickAnswer;
    // Stops the test on a wrong count, so that g_calls[0] below is not read from an empty list.
    ASSERT_EQ(c.syncs, g_calls.size());
    if (c.syncs) EXPECT_EQ(kZxgFirstSync, +g_calls[0].type);
  }
}

// ---- The round trip through the trading host and the broker simulator.

class ZxgBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts.Start("zxgsync");
    ASSERT_TRUE(hosts.store->AddAccount("880002", "客户乙", "login-pw", "trade-pw", 0));
    cfg = (hosts.root / "Connect.cfg").string();
    std::ofstream(cfg) << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
    m_embui = EmbUiSettings;
    // The text is copied, since LogIn overwrites the g_UserDir array itself.
    std::snprintf(m_userDir, sizeof m_userDir, "%s", g_UserDir);
  }
  void TearDown() override {
    // The trading host is unloaded before the simulator it is connected to stops.
    FreeTcDll();
    hosts.Stop();
    EmbUiSettings = m_embui;
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s", m_userDir);
    g_szCurAccount[0] = 0;
  }
  // The trading host started for a user folder and logged in.
  void LogIn(const std::string& folder, const char* account) {
    // Any trading host still running is dropped first, so that each login gets a new one with its
    // own folder. The folder with its blocknew directory and g_UserDir must be in place before
    // InitTcDll, as the files are looked up and written there.
    FreeTcDll();
    const std::string user = (hosts.root / folder).string() + "/";
    std::filesystem::create_directories(user + "blocknew");
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s", user.c_str());
    const std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
    SetModuleHostDirs(QEL_PROGRAM_DIR, user.c_str());
    ASSERT_TRUE(LoadTcDll());
    ASSERT_TRUE(InitTcDll("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll"));
    std::vector<BYTE> r = JelkLoginRecord(account, "login-pw");
    ASSERT_NE(0, g_ModuleEntry.pJelk_Login2(0, 1, r.data(), 0));
    std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", account);
  }
  // The file streams need the system's own path form, while the requests carry the path with the
  // backslash. Use this for reading and writing, not for a request.
  std::string Zxg() const { return QelOsPath((std::string(g_UserDir) + "blocknew\\ZXG.blk").c_str()); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Binary, so that the line ends are compared byte for byte. A missing file reads as an empty
  // string, which is why the tests ask QelFileExists when absence matters.
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static std::pair<int, std::string> Answer(int result, const char* gb) { return {result, QelGbToDisplay(gb)}; }
  // The answer of a 260 call made directly (type, path, identity): result and text.
  std::pair<int, std::string> Call(int type, const std::string& path, const std::string& identity) {
    JelkZxgRequest r = MakeZxgTradeRequest(type, FALSE, TRUE, nullptr, 0, path, 8, identity);
    BYTE answer[kJelkZxgAnswerSize] = {};
    int len = sizeof answer;
    g_ModuleEntry.pJelk_DoBrannokGN(kJelkFnZxgSync, &r, sizeof r, answer, &len, 0);
    int32_t result = 0;
    std::memcpy(&result, answer, 4);
    return {result, Text(answer + 4, sizeof answer - 4)};
  }

  SimHosts hosts;
  std::string cfg;
  EmbUiSettingsRec m_embui;
  char m_userDir[MAX_PATH] = {};
};

TEST_F(ZxgBrokerTest, MyStocksUploadedUnderOneAccountComeBackIntoAFreshUserFolder) {
  LogIn("first", "880001");
  Write(Zxg(), "1600000\r\n0000001\r\n");
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgUpload, FALSE, TRUE, 0));
  // Another account stores its own list.
  LogIn("other", "880002");
  Write(Zxg(), "0000002\r\n");
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgUpload, FALSE, TRUE, 0));

  // The same account as at first but an empty folder, so the list read below can only have come
  // from the server, and it must not be the one 880002 stored in between.
  LogIn("fresh", "880001");
  ASSERT_FALSE(QelFileExists(Zxg().c_str()));
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgDownload, FALSE, TRUE, 0));
  EXPECT_EQ("1600000\r\n0000001\r\n", Read(Zxg()));
  // The first sync merges the stored list after the local one and stores the result.
  Write(Zxg(), "0000002\r\n1600000\r\n");
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgFirstSync, FALSE, TRUE, 0));
  // The local keys lead, "1600000" is in both lists and stays single, and "0000001" comes from the
  // stored one.
  EXPECT_EQ("0000002\r\n1600000\r\n0000001\r\n", Read(Zxg()));
  // With the local file gone, the download shows that the merged list was also stored on the
  // server and not just written locally.
  std::filesystem::remove(Zxg());
  EXPECT_EQ(1, SyncZxgCloud(nullptr, kZxgDownload, FALSE, TRUE, 0));
  EXPECT_EQ("0000002\r\n1600000\r\n0000001\r\n", Read(Zxg()));
}

TEST_F(ZxgBrokerTest, TheHostRefusesOtherFilesOtherAccountsAndAnEmptyStore) {
  LogIn("refusals", "880001");
  const std::string zxg = std::string(g_UserDir) + "blocknew\\ZXG.blk";
  // Must run before the first upload of this account, while the server has nothing stored. The
  // refused download must not leave an empty file behind either.
  EXPECT_EQ(Answer(0, "服务器上没有保存的自选股"), Call(kZxgDownload, zxg, "880001"));
  EXPECT_FALSE(QelFileExists(Zxg().c_str()));
  Write(Zxg(), "0000001\r\n");
  // The file exists by now and the path is right, so only the identity can be the reason: the
  // login is 880001.
  EXPECT_EQ(Answer(0, "帐号与交易登录帐号不符"), Call(kZxgUpload, zxg, "880002"));
  const std::string outside = (hosts.root / "elsewhere.blk").string();
  Write(outside, "0000001\r\n");
  // Four ways to miss the list: a file in another folder, a path that starts in blocknew but
  // climbs out of it, a file beside blocknew, and one inside it with the wrong extension.
  for (const std::string& path : {outside, std::string(g_UserDir) + "blocknew\\..\\user.ini",
                                  std::string(g_UserDir) + "mark.dat", std::string(g_UserDir) + "blocknew\\ZXG.txt"})
    EXPECT_EQ(Answer(0, "自选股文件不在用户目录中"), Call(kZxgUpload, path, "880001")) << path;
  EXPECT_EQ(Answer(1, "自选股上传成功"), Call(kZxgUpload, zxg, "880001"));
  std::filesystem::remove(Zxg());
  // An empty identity is not taken as a mismatch; the list of the logged-in account comes back.
  EXPECT_EQ(Answer(1, "自选股下载成功"), Call(kZxgDownload, zxg, ""));
  EXPECT_EQ("0000001\r\n", Read(Zxg()));
}

// ---- The personal data dialog against the quote host's file service.

TEST(UserFiles, NamesTheServiceTakes) {
  // A plain name or one directly below blocknew is taken. Two dots are harmless inside a name, as
  // in "a..b", and refused only as a path step.
  for (const char* ok : {"mark.dat", "blocknew\\ZXG.blk", "blocknew\\ZXG_abc.blk", "a..b"})
    EXPECT_TRUE(wire::ValidUserFileName(ok)) << ok;
  for (const char* bad : {"", "..", "../mark.dat", "blocknew\\..\\x", "blocknew\\", "/etc/passwd", "a/b", "c:x",
                          ".hidden", "blocknew/ZXG.blk", "sub\\x.dat"})
    EXPECT_FALSE(wire::ValidUserFileName(bad)) << bad;
  EXPECT_FALSE(wire::ValidUserFileName(std::string(100, 'a').c_str()));
}

// Adds a real quote host with two users on the loopback address to the store fixture, so that the
// dialog transfers its files over an actual connection.
class UserDataDlgTest : public ZxgSyncTest {
 protected:
  void SetUp() override {
    ZxgSyncTest::SetUp();
    ASSERT_TRUE(m_users.SetUser("alice", "pw-a"));
    ASSERT_TRUE(m_users.SetUser("bob", "pw-b"));
    QuoteHostConfig config;
    config.users = &m_users;
    config.userFilesDir = m_root + "hostfiles";
    config.clock = [](LONG* d, LONG* t) { *d = 20240105; *t = 103000; };
    m_host = std::make_unique<CQuoteHost>(config);
    std::string error;
    // Port 0 lets the system choose a free port. It is known only after the start, so Connect.cfg
    // can only be written afterwards.
    ASSERT_TRUE(m_host->Start("127.0.0.1", 0, &error)) << error;
    WriteBytes(m_root + "Connect.cfg", "[UserHost]\r\nUserHostAddr=127.0.0.1\r\nUserHostPort=" +
                                           std::to_string(m_host->Port()) + "\r\n");
  }
  void TearDown() override {
    m_host->Stop();
    ZxgSyncTest::TearDown();
  }
  // The verified login that the file service's logins take their keys from.
  void Verify(const char* user, const char* password) {
    IUserComm* m = GenUserCommModule();
    UserCommLoginState state;
    ASSERT_TRUE(m->Init(g_ProgramDir, &state, 0));
    int result = 0;
    char rights[40] = {};
    ASSERT_TRUE(m->VerifyUser(user, password, "1.0", &result, rights, sizeof rights, 0, 0));
    ASSERT_EQ(1, result) << m->GetLastErrorText();
    DelUserCommModule(m);
  }
  struct Run {
    std::vector<std::string> names, states;
    std::string status;
    bool okEnabledBefore = false;
  };
  // Dialog 800 in a mode with the rows ticked, OK pressed.
  Run RunDialog(Scope& scope, int mode, std::vector<int> ticks) {
    Run run;
    scope.AnswerDialog(CUserDataDlg::IDD, [&](CWnd* d) {
      CListCtrl* list = static_cast<CListCtrl*>(d->GetDlgItem(CUserDataDlg::kList));
      run.okEnabledBefore = d->GetDlgItem(IDOK)->IsWindowEnabled();
      for (int row : ticks) list->SetCheck(row, TRUE);
      Press(d, IDOK);
      for (int i = 0; i < list->GetItemCount(); ++i) {
        run.names.push_back(list->GetItemText(i, 0).GetString());
        run.states.push_back(list->GetItemText(i, 2).GetString());
      }
      CString status;
      d->GetDlgItemText(CUserDataDlg::kStatus, status);
      run.status = status.GetString();
      Press(d, IDCANCEL);
    });
    CUserDataDlg dlg(mode);
    dlg.DoModal();
    return run;
  }
  // Declared before the host, so that it is destroyed after it: the host's configuration holds a
  // pointer to this store.
  CUserStore m_users;
  std::unique_ptr<CQuoteHost> m_host;
};

TEST_F(UserDataDlgTest, UploadRefusesEmptyAndOversizedItemsAndDownloadBringsTheRestBack) {
  Verify("alice", "pw-a");
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "1600000\r\n";   // 45,000 bytes: two pieces
  WriteBytes(UserPath("blocknew\\ZXG.blk"), list);
  WriteBytes(UserPath("mark.dat"), "");
  Run up;
  {
    Scope scope;
    up = RunDialog(scope, 0, {0, 1});
    // The one refused item gets the one box and does not stop the other: the my-stocks row in
    // front of it still completes.
    EXPECT_EQ((std::vector<std::string>{Trad("[标记数据]文件大小不合法，不能上传!")}), Boxes(scope));
  }
  EXPECT_FALSE(up.okEnabledBefore);
  EXPECT_EQ((std::vector<std::string>{Trad("自选股"), Trad("标记数据")}), up.names);
  EXPECT_EQ((std::vector<std::string>{Trad("上传完成"), Trad("不能上传")}), up.states);
  // Over 1 MiB: refused as well.
  WriteBytes(UserPath("mark.dat"), std::string((1 << 20) + 1, 'x'));
  {
    Scope scope;
    // The row without a tick keeps an empty state, although its file exists and could be uploaded.
    EXPECT_EQ((std::vector<std::string>{"", Trad("不能上传")}), RunDialog(scope, 0, {1}).states);
  }
  WriteBytes(UserPath("mark.dat"), "[MARK]\r\n");
  {
    Scope scope;
    EXPECT_EQ((std::vector<std::string>{"", Trad("上传完成")}), RunDialog(scope, 0, {1}).states);
  }

  // A fresh user folder: the server's items, downloaded after the question.
  std::filesystem::remove(UserPath("blocknew\\ZXG.blk"));
  std::filesystem::remove(UserPath("mark.dat"));
  {
    Scope scope;
    scope.AnswerBox(u8"確定從服務器端下載嗎", IDCANCEL, 1);
    const Run cancelled = RunDialog(scope, 1, {0, 1});
    EXPECT_EQ((std::vector<std::string>{"", ""}), cancelled.states);
  }
  // Cancelling the question must leave the disk as it was, not just the rows without a state.
  EXPECT_FALSE(Exists(UserPath("blocknew\\ZXG.blk")));
  Run down;
  {
    Scope scope;
    scope.AnswerBox(u8"確定從服務器端下載嗎", IDOK);
    down = RunDialog(scope, 1, {0, 1});
  }
  ASSERT_EQ(2u, down.names.size());
  EXPECT_EQ((std::vector<std::string>{Trad("下载完成"), Trad("下载完成")}), down.states);
  EXPECT_EQ(list, ReadBytes(UserPath("blocknew\\ZXG.blk")));
  EXPECT_EQ("[MARK]\r\n", ReadBytes(UserPath("mark.dat")));

  // Another user keeps files of their own.
  Verify("bob", "pw-b");
  Scope scope;
  // No row is ticked because none is expected: what alice uploaded must not be listed for bob. An
  // empty list is not an error, so the status is the ordinary prompt.
  const Run other = RunDialog(scope, 1, {});
  EXPECT_TRUE(other.names.empty());
  EXPECT_EQ(Trad("就绪,请选择需要下载的数据项"), other.status);
}

TEST_F(UserDataDlgTest, ServerListKeepsTwentyEntriesOfTheTwoFilesOnly) {
  std::string text;
  // Two dollar signs separate name, file and size, and "$#$" ends an entry. The sizes count up
  // with the names, so the last entry kept, a19 with 19, shows that the first twenty stay and the
  // later five are dropped.
  for (int i = 0; i < 25; ++i) text += "a" + std::to_string(i) + "$$mark.dat$$" + std::to_string(i) + "$#$";
  std::vector<UserDataItem> items = CUserDataDlg::ParseServerList(text.c_str());
  ASSERT_EQ(20u, items.size());
  EXPECT_EQ("a19", items[19].name);
  EXPECT_EQ(19, items[19].size);
  // Another file name, a path with a parent step and an entry without separators are each skipped,
  // and reading goes on behind them: of five entries the third and the fifth remain.
  items = CUserDataDlg::ParseServerList(
      "x$$user.ini$$3$#$y$$..\\mark.dat$$3$#$z$$blocknew\\ZXG.blk$$9$#$broken$#$w$$mark.dat$$1$#$");
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("blocknew\\ZXG.blk", items[0].file);
  EXPECT_EQ("w", items[1].name);
}

}  // namespace
