// The add-in object and its data: the module's export and identity, initialisation and the
// settings file, the data block from the host's profiles, the notice and risk queries and their
// answers, the feature gate, and the page helpers.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/core/addinapp.h"
#include "addin/core/config.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/support/xmldoc.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "tests/addin/fakehost.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary mode so that the carriage returns in the file come back untouched; the settings
// test compares the text byte for byte, "\r\n" included. A file that cannot be opened yields an
// empty string, so a missing file shows up as a failed comparison.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Fixture for the tests that work on the add-in linked into the test program. The object from
// TheAddin() and the globals around it outlive a single test, so SetUp puts back the ones it knows
// about, while the host port and the folder are new for each test. Initialize is left to the
// tests, because some need the object without it or with a port of their own.
class AddinTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the application object is initialised before
  // SetUp asks for the add-in.
  static void SetUpTestSuite() { TheApp().InitInstance(); }
  void SetUp() override {
    // Message boxes are counted and answered with OK instead of waiting for a user. The lambda
    // holds this, so TearDown has to take the hook out before the fixture object goes away.
    QelSetMessageBoxHook([this](HWND, LPCSTR text, LPCSTR, UINT) {
      ++boxes;
      return IDOK;
    });
    dir = MakeTestRoot("addin");
    ASSERT_FALSE(dir.empty());
    // The trailing slash matters if the directory is used as a plain prefix for file names; the
    // tests then look for GGQQSet.xml directly in dir.
    port.userDir = dir.string() + "/";
    addin = TheAddin();
    // The data block is a global that an earlier test may have filled. Deleting it and setting the
    // pointer to null makes the next Initialize start from nothing, so a broker number or switch
    // from another test cannot leak in.
    delete g_pGGQQData;
    g_pGGQQData = nullptr;
    // The account cache and the captured trade password are globals too. A left-over password
    // would let the gate test pass without asking, and left-over accounts would hide a request.
    UserGddmCache.clear();
    ClearTradePassword();
  }
  void TearDown() override {
    QelSetMessageBoxHook(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
  FakePort port;
  COptionAddin* addin = nullptr;
  int boxes = 0;
};

// Loads the built module as a host would, through its one entry point, and not through the add-in
// linked into this program. It therefore needs no fixture, and what it reads is the module's own
// state and string table.
TEST(PelvarModule, ExportsOneObjectThatNamesItself) {
  std::string path = std::string(QEL_PROGRAM_DIR) + "/Pelvar.dll";
  // RTLD_NOW resolves all symbols at load time, so an unresolved function fails here with a
  // message from dlerror. RTLD_LOCAL keeps the module's symbols from being used to resolve those
  // of libraries loaded later.
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto get = reinterpret_cast<AddinGetObjectFn>(dlsym(h, ADDIN_ENTRY));
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(dlsym(h, "InitResStrings"), nullptr);   // nothing else leaves the module
  IAddin* a = get();
  ASSERT_NE(a, nullptr);
  // Asking twice must give the same pointer: the module hands out one shared object and not a new
  // one per call.
  EXPECT_EQ(get(), a);
  EXPECT_STREQ(a->GetName(), "Pelvar");
  EXPECT_STREQ(a->GetDescription(), "个股期权业务模块");
  EXPECT_STREQ(a->GetBuildDate(), "Nov 30 2015");
  EXPECT_STREQ(a->GetBuildTime(), "17:35:33");
  // With a null array and size 0 the call only reports the total, 17. With an array it fills as
  // many entries as fit and returns that number, so room for 5 gives 5 and room for 20 gives 17.
  // GetFeatures follows the same pattern with its 73 entries.
  EXPECT_EQ(a->GetInterfaceVersions(nullptr, 0), 17);
  AddinInterfaceVersion v[5] = {};
  EXPECT_EQ(a->GetInterfaceVersions(v, 5), 5);
  EXPECT_STREQ(v[0].name, "IAddinPort");
  EXPECT_STREQ(v[0].version, "6.12");
  EXPECT_EQ(v[0].value, 4);
  EXPECT_STREQ(v[4].name, "IFeatureEntry");
  AddinInterfaceVersion all[20] = {};
  EXPECT_EQ(a->GetInterfaceVersions(all, 20), 17);
  EXPECT_STREQ(all[16].name, "IFeatureForOption");
  EXPECT_EQ(a->GetFeatures(nullptr, 0), 73);
  IFeatureEntry* e[73] = {};
  ASSERT_EQ(a->GetFeatures(e, 73), 73);
  EXPECT_STREQ(e[67]->GetName(), "BrannokGN.FN401");
  EXPECT_STREQ(e[67]->GetTitle(), "盘口交易");   // from the module's own string table
  EXPECT_STREQ(e[0]->GetTitle(), "123");
  // Nothing has called Initialize on this copy of the object, so it has no port yet.
  EXPECT_EQ(a->GetPort(), nullptr);
  // Unloading comes last, since the object, the entries and the strings they return live in the
  // module and their pointers are dead afterwards.
  dlclose(h);
}

// Samples the feature table by position. Other tests fetch entries by number, such as 67 and 72,
// so a row inserted in the middle would shift those as well as the rows listed here.
TEST_F(AddinTest, FeatureTableEntries) {
  // The array is larger than the table and starts out as nulls; the seven slots past the 73
  // entries stay null, which is why the loop further down skips null pointers.
  IFeatureEntry* e[80] = {};
  ASSERT_EQ(addin->GetFeatures(e, 80), 73);
  struct { int index; const char* name; int kind; int mode; } rows[] = {
      {0, "group.StockOption", 106, -1}, {2, "Option.BuyKC", 107, 1}, {12, "Option.MCPC", 107, 1},
      {60, "Yzzz_GGQQ", 107, 0}, {67, "BrannokGN.FN401", 1, -1}, {69, "SysSubSet_GGQQ", 109, -1},
      {72, "BrannokJy.M-1_FN7", 110, 2}};
  for (auto& r : rows) {
    EXPECT_STREQ(e[r.index]->GetName(), r.name);
    EXPECT_EQ(e[r.index]->GetKind(), r.kind) << r.name;
    EXPECT_EQ(e[r.index]->GetMode(), r.mode) << r.name;
  }
  for (IFeatureEntry* x : e) {
    if (!x) continue;
    EXPECT_EQ(x->GetClassInfo(), nullptr);
    // Entry "BrannokGN.FN401" is the exception because its title comes from the string resources;
    // the others share the fixed title "123".
    if (std::string(x->GetName()) != "BrannokGN.FN401") { EXPECT_STREQ(x->GetTitle(), "123"); }
  }
  // Starts as a non-null value on purpose: the null check after Create then proves that the call
  // wrote to the pointer, and not merely that it left it alone.
  void* out = (void*)1;
  EXPECT_EQ(e[0]->Create(nullptr, nullptr, &out), 1);   // a group
  EXPECT_EQ(out, nullptr);
}

// Follows a title through a change of resource module. The same entry pointer is asked each time,
// so the new text has to come from a fresh lookup and not from fetching the features again.
TEST_F(AddinTest, HostMessageReplacesTheResourceModule) {
  static const ResStringEntry other[] = {{15311, "另一个"}};
  // Only the address of this byte is used, as a module handle that no other module can share. It
  // and the table are static because the registration is not undone at the end of the test.
  static char marker;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(&marker);
  // Registers a single string, number 15311, which is the one behind the title of entry 67.
  RegisterBuiltinStrings(module, other, 1);
  IFeatureEntry* e[73];
  addin->GetFeatures(e, 73);
  EXPECT_STREQ(e[67]->GetTitle(), "盘口交易");
  EXPECT_EQ(addin->OnHostMessage(kHostMsgResourceModule, (INT_PTR)module), 0);
  EXPECT_STREQ(e[67]->GetTitle(), "另一个");   // loaded again from the new module
  addin->OnHostMessage(12345, 0);               // other codes change nothing
  EXPECT_STREQ(e[67]->GetTitle(), "另一个");
  // This also puts the shared add-in object back for the tests that follow; otherwise they would
  // keep reading titles from the marker module.
  addin->OnHostMessage(kHostMsgResourceModule, 0);   // back to the add-in's own
  EXPECT_STREQ(e[67]->GetTitle(), "盘口交易");
}

// Goes through a whole cycle: Initialize with no settings file, the defaults, a save with its
// exact text, then a row and a changed switch saved and read back, and at last Initialize with
// null, which unbinds the port.
TEST_F(AddinTest, InitializeBindsTheFiveUtilitiesAndWritesAFreshSettingsFile) {
  ASSERT_EQ(addin->Initialize(&port), 1);
  std::vector<std::string> want = {"JelkSkinUtility", "JelkGUIUtility", "JelkComm", "JelkGina",
                                   "JelkNoteUtility"};
  // The vectors are compared element by element, so the order in which the utilities are asked for
  // counts as well as their names.
  EXPECT_EQ(port.utilities, want);
  EXPECT_EQ(addin->GetPort(), &port);
  ASSERT_NE(g_pGGQQData, nullptr);
  EXPECT_EQ(g_nQuickOrderConfirm, 1);
  EXPECT_TRUE(QuickOrderList.empty());
  addin->SaveSettings();
  // With no rows the HYDM element is still written, but empty. The text is compared whole, so
  // tabs, line ends and the order of the elements are all fixed by this check.
  EXPECT_EQ(ReadAll(dir / "GGQQSet.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<ProfileOfGGQQ>\r\n"
            "\t<KSXDSYSSET>\r\n"
            "\t\t<ISXDQR VALUE=\"1\"/>\r\n"
            "\t\t<HYDM/>\r\n"
            "\t</KSXDSYSSET>\r\n"
            "</ProfileOfGGQQ>\r\n");

  // Rows and the switch read back; a second save replaces the rows whole.
  KSXD_ITEM row = {};
  std::strcpy(row.hydmxl, "50ETF购");
  std::strcpy(row.hydm, "10009001");
  std::strcpy(row.sljs, "10");
  QuickOrderList.push_back(row);
  g_nQuickOrderConfirm = 0;
  addin->SaveSettings();
  // The list and the switch are set to something other than what was saved; the values checked
  // after the load can then only have come from the file.
  QuickOrderList.clear();
  g_nQuickOrderConfirm = 1;
  LoadSettingsFile(&port);
  ASSERT_EQ(QuickOrderList.size(), 1u);
  EXPECT_STREQ(QuickOrderList.front().hydm, "10009001");
  EXPECT_STREQ(QuickOrderList.front().hydmxl, "50ETF购");
  EXPECT_EQ(g_nQuickOrderConfirm, 0);
  addin->Initialize(nullptr);
  EXPECT_EQ(addin->GetPort(), nullptr);
}

// Covers how the stored value of the switch is read. Just the exact text "0" turns confirmation
// off; "00", an empty value and "1" leave it on, so a damaged value falls on the side of asking.
TEST_F(AddinTest, QuickOrderConfirmationSwitch) {
  struct { const char* value; int confirm; } cases[] = {{"0", 0}, {"00", 1}, {"", 1}, {"1", 1}};
  for (auto& c : cases) {
    std::ofstream(dir / "GGQQSet.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ProfileOfGGQQ><KSXDSYSSET><ISXDQR VALUE=\""
        << c.value << "\"/></KSXDSYSSET></ProfileOfGGQQ>";
    LoadSettingsFile(&port);
    EXPECT_EQ(g_nQuickOrderConfirm, c.confirm) << c.value;
  }
  // An empty file or one with only the declaration has no root: the save makes it, as for a
  // missing file, and the settings survive the next load.
  for (const char* text : {"", "<?xml version=\"1.0\"?>"}) {
    std::ofstream(dir / "GGQQSet.xml", std::ios::binary) << text;
    LoadSettingsFile(&port);
    // Saves 0, sets 1 in memory and loads again: a final 0 shows that the value went through the
    // file and that the newly made root can be read back.
    g_nQuickOrderConfirm = 0;
    SaveSettingsFile();
    EXPECT_NE(ReadAll(dir / "GGQQSet.xml").find("<ProfileOfGGQQ>"), std::string::npos) << text;
    g_nQuickOrderConfirm = 1;
    LoadSettingsFile(&port);
    EXPECT_EQ(g_nQuickOrderConfirm, 0) << '"' << text << '"';
  }
}

// Loads the configuration twice, first without a "Configs" section and then with one. Values that
// are stored, values that are replaced and values that are absent each follow a different rule,
// and the second half checks some of each.
TEST_F(AddinTest, BrokerConfigurationFromTheClientProfile) {
  addin->Initialize(&port);
  LoadBrokerConfig(&port);   // no "Configs": every switch stays 0
  EXPECT_EQ(g_pGGQQData->FXDQUERYTIME, 0);
  EXPECT_EQ(g_pGGQQData->PwdMinLength, 0);
  EXPECT_EQ(g_pGGQQData->BKCWTTXWBP, 0);

  DocProfile& p = port.client.profile;
  p.doc.SetAttribute(p.doc.AddChild(p.doc.GetRoot(), "logininfo", kXmlElem, 0), "QSID", "4");
  p.SetVal("Configs/QSOEM/PwdMinLength", "0");
  p.SetVal("Configs/QSOEM/PwdMaxLength", "4");
  p.SetVal("Configs/WTCONTROL/BKCWTTXWBP", "0");
  p.SetVal("Configs/WTCONTROL/TIPJelkTOTS", "a@@b");
  // The login data has to be loaded before the configuration, because the broker number read here
  // selects defaults such as HANINFO.
  LoadLoginInfo(&port);
  LoadBrokerConfig(&port);
  GGQQ_DATA& d = *g_pGGQQData;
  EXPECT_EQ(d.qsid, 4);
  EXPECT_EQ(d.PwdMinLength, 6);   // a stored 0 reads as 6
  EXPECT_EQ(d.PwdMaxLength, 4);
  EXPECT_EQ(d.HANINFO, 1);        // broker 4's default
  // This value and the two after it are not set in the profile above, so 5, 720 and -1 are
  // defaults that apply once the section exists; without it the first of them stayed 0.
  EXPECT_EQ(d.FXDQUERYTIME, 5);
  EXPECT_EQ(d.CXSIZELOGINTX, 720);
  EXPECT_EQ(d.NewPwdType, -1);
  EXPECT_EQ(d.BKCWTTXWBP, 1);     // always 1 once the section exists
  EXPECT_EQ(d.ZDXQSUPPORTCZLX, 0);
  EXPECT_STREQ(d.TIPJelkTOTS, "a@@b");
}

// Follows the accounts from two sources: the client profile, through LoadGddms, and a 1318
// request, through LoadUserGddm. The second source is cached until logout, and the display style
// decides how its rows are reduced.
TEST_F(AddinTest, ShareholderAccounts) {
  addin->Initialize(&port);
  DocProfile& p = port.client.profile;
  XMLNODE login = p.doc.AddChild(p.doc.GetRoot(), "logininfo", kXmlElem, 0);
  p.doc.SetAttribute(login, "QSID", "32");
  p.doc.SetAttribute(login, "UID", "12345");
  XMLNODE values = p.doc.AddChild(p.doc.AddChild(p.doc.GetRoot(), "Gddms", kXmlElem, 0), "Values", kXmlElem, 0);
  struct { const char* code; int kind; const char* f1217; } accounts[] = {
      {"A0001", 1, ""}, {"A9912345", 1, ""}, {"A777", 1, "信用账户"}, {"B0001", 2, ""}};
  for (auto& a : accounts) {
    // The four accounts share the element name "Value", so each must be forced to be a new node;
    // reusing the first would leave one account with the attributes of the last.
    XMLNODE v = p.doc.AddChild(values, "Value", kXmlElem, kXmlAlwaysNew);
    p.doc.SetAttribute(v, "F123", a.code);
    p.doc.SetAttribute(v, "F125", std::to_string(a.kind).c_str());
    p.doc.SetAttribute(v, "F1217", a.f1217);
  }
  LoadLoginInfo(&port);
  LoadGddms(&port);
  GGQQ_DATA& d = *g_pGGQQData;
  // Of the four accounts, A777 is the one marked as a credit account, so three are counted. It is
  // not lost altogether: it still appears below as the second default of its kind.
  EXPECT_EQ(d.countA, 3);   // broker 32 drops the credit account
  EXPECT_STREQ(d.defaultCode[KindSlot(1)], "A9912345");   // contains the UID
  EXPECT_STREQ(d.secondDefaultCode[KindSlot(1)], "A777");
  EXPECT_STREQ(d.defaultCode[KindSlot(2)], "B0001");
  // Accounts of kind 1 and of kind 2 are both present, which is what sets this flag.
  EXPECT_EQ(d.mixedKinds, 1);

  // A 1318 answer of 12 rows keeps 10, from the cache the second time.
  d.ShowStyleMarket = 0;
  std::vector<std::map<int, std::string>> rows;
  // Rows alternate between an empty field 100 and "42". Row 0 therefore falls back to field 125
  // and gets market 37, while row 1 takes 42 from field 100.
  for (int i = 0; i < 12; ++i) rows.push_back({{123, "S" + std::to_string(i)}, {125, "37"}, {100, i % 2 ? "42" : ""}});
  port.answers[1318] = rows;
  LoadUserGddm(&port);
  EXPECT_EQ(d.countB, 10);
  EXPECT_STREQ(d.listB[9].code, "S9");
  EXPECT_EQ(d.listB[0].market, 37);
  EXPECT_EQ(d.listB[1].market, 42);   // field 100 before 125
  ASSERT_FALSE(port.jobs.empty());
  EXPECT_EQ(port.jobs.back()->Field(121), "880001");
  // The number of jobs is remembered so that the second load can be shown to make none; the rows
  // must then come from the cache.
  size_t made = port.jobs.size();
  LoadUserGddm(&port);
  EXPECT_EQ(port.jobs.size(), made);
  // Logout empties the cache, so accounts of one login are not shown to the next. The load after
  // it has to ask again.
  addin->OnLogout(&port.client);
  EXPECT_TRUE(UserGddmCache.empty());
  d.ShowStyleMarket = 1;
  LoadUserGddm(&port);
  // With this style the same twelve rows shrink to one entry per market: only 37 and 42 occur,
  // hence two entries, in the order in which they were first met.
  EXPECT_EQ(d.countB, 2);
  EXPECT_EQ(d.listB[1].market, 42);
}

// Drives the timer with made-up times, so no waiting is needed. A FXDQUERYTIME of 5 gives a period
// of 300 in the timer's unit: t0 sends, t0 + 299 does not, t0 + 300 does.
TEST_F(AddinTest, PeriodicRiskQueryOnlyForItsBrokers) {
  addin->Initialize(&port);
  g_pGGQQData->qsid = 32;
  g_pGGQQData->FXDQUERYTIME = 5;
  // Far enough past the last query for the first call to be due, whatever time the shared object
  // remembers from earlier tests.
  long long t0 = addin->LastQueryTime() + 1000000;
  addin->OnTimer(t0);
  addin->OnTimer(t0 + 299);
  ASSERT_EQ(port.sinkSubmissions.size(), 1u);
  FakeJob* q = port.sinkSubmissions[0].second;
  // The number given at submission, 10000, is not the function, 322. It comes back with the answer
  // and tells a periodic query from the query made at login.
  EXPECT_EQ(port.sinkSubmissions[0].first, 10000);
  EXPECT_EQ(q->function, 322);
  EXPECT_EQ(q->Field(121), "880001");
  EXPECT_EQ(q->Field(736), "1");
  EXPECT_EQ(q->Field(234), "1");
  EXPECT_EQ(q->FieldCount(1217), 0);
  addin->OnTimer(t0 + 300);
  EXPECT_EQ(port.sinkSubmissions.size(), 2u);

  // Without a client the time is still taken, so the next query waits a full period.
  port.hasClient = false;
  addin->OnTimer(t0 + 600);
  port.hasClient = true;
  addin->OnTimer(t0 + 601);
  // The call at t0 + 600 sent nothing but counted as the last query, so t0 + 601 is only 1 into
  // the new period and t0 + 900 is the next time due.
  EXPECT_EQ(port.sinkSubmissions.size(), 2u);
  addin->OnTimer(t0 + 900);
  EXPECT_EQ(port.sinkSubmissions.size(), 3u);

  g_pGGQQData->qsid = 33;
  addin->OnTimer(t0 + 2000);
  // For broker 33 the query carries an additional field 1217; for broker 32 the same field was
  // absent.
  EXPECT_EQ(port.sinkSubmissions.back().second->Field(1217), "RefreshNote");
  g_pGGQQData->qsid = 12;
  addin->OnTimer(t0 + 9000);
  // Broker 12 is not one that queries periodically. A full period has long passed at t0 + 9000,
  // yet the count stays at the three earlier queries plus the one for broker 33.
  EXPECT_EQ(port.sinkSubmissions.size(), 4u);
}

// Sends answers straight to OnJobAnswer and looks at the notes they leave. The second argument
// decides the treatment: 10000 is the periodic risk query, 322 the login notices, 1296 the
// contract list.
TEST_F(AddinTest, NoticeAnswersMakeNotes) {
  addin->Initialize(&port);
  g_pGGQQData->qsid = 32;
  FakeJob risk(&port, &port.client.user);
  risk.function = 322;
  // The last row is empty on purpose. The risk note shows one text, the last that is not empty, so
  // "second" wins over both "first" and the blank.
  risk.rows = {{{149, "first"}}, {{149, "second"}}, {{149, ""}}};
  addin->OnJobAnswer(0, 10000, &risk);
  ASSERT_EQ(port.notes.notes.size(), 1u);
  FakeNote& n = *port.notes.notes[0];
  EXPECT_EQ(n.body, "second");
  EXPECT_EQ(n.flags, 256);
  EXPECT_EQ(n.texts["Title"], "风险度提醒");
  EXPECT_EQ(n.texts["Color"], "RGB(255,0,0)");
  EXPECT_EQ(n.catalog, "FxdTx#user1");
  EXPECT_TRUE(n.shown);
  // Showing a risk note also makes one removal, so that warnings of this kind replace each other
  // and do not pile up.
  ASSERT_EQ(port.notes.removed.size(), 1u);

  FakeJob empty(&port, &port.client.user);
  empty.rows = {{{149, ""}}, {{149, ""}}};
  addin->OnJobAnswer(0, 322, &empty);   // login notices without text show nothing
  EXPECT_EQ(port.notes.notes.size(), 1u);
  FakeJob login(&port, &port.client.user);
  login.rows = {{{149, "a"}}, {{149, ""}}, {{149, "b"}}};
  addin->OnJobAnswer(0, 322, &login);
  ASSERT_EQ(port.notes.notes.size(), 2u);
  // Login notices are joined into one body. The numbering counts the texts shown and not the rows,
  // so the blank row between "a" and "b" leaves no gap and "b" becomes (2).
  EXPECT_EQ(port.notes.notes[1]->body, "(1)a\r\n(2)b\r\n");
  EXPECT_EQ(port.notes.notes[1]->texts["Title"], "个股期权提醒");
  EXPECT_EQ(port.notes.notes[1]->flags, 2304);

  FakeJob failed(&port, &port.client.user);
  failed.error = true;
  failed.rows = {{{149, "x"}}};
  addin->OnJobAnswer(0, 10000, &failed);   // error answers are dropped
  EXPECT_EQ(port.notes.notes.size(), 2u);
  FakeJob contracts(&port, &port.client.user);
  addin->OnJobAnswer(0, 1296, &contracts);
  // The cache holds the answer job itself under a name made for function 1296; the contract
  // lookups later read their rows from that entry.
  EXPECT_EQ(port.cache["QEL_ID_FUNC_REQ_GGQQDMCX200"], &contracts);
}

// With BEVENTENABLE set, the notices go to a dialog in place of a note. The dialog is modal, so
// its answer has to be registered before the job answer is delivered.
TEST_F(AddinTest, LoginNoticesGoToTheNoticeBoxWhenTheBrokerAsksForIt) {
  EnsureQApp();
  addin->Initialize(&port);
  g_pGGQQData->BEVENTENABLE = 1;
  g_pGGQQData->CXSIZELOGINTX = 500;
  g_pGGQQData->CYSIZELOGINTX = 300;
  QelCtlTest::Scope scope;
  std::string text;
  RECT outer = {};
  scope.AnswerDialog(4056, [&](CWnd* d) {
    char t[256] = {};
    d->GetDlgItem(4307)->GetWindowText(t, sizeof t);
    // The control returns its text in Big5, while the notices are kept in GB. Going through UTF-16
    // brings it back to the encoding that the expected text is compared in.
    text = QelFromUtf16(QelToUtf16(t, CP_BIG5), CP_GB);
    d->GetWindowRect(&outer);
    QelCtlTest::Press(d, 3999);
  });
  FakeJob login(&port, &port.client.user);
  login.rows = {{{149, "a"}}, {{149, "b"}}};
  addin->OnJobAnswer(0, 322, &login);
  const QelCtlTest::Shown* shown = scope.Last(QelCtlTest::Kind::Dialog);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->caption, QelToUtf8(QelGbToDisplay("个股期权提醒"), CP_BIG5));
  EXPECT_EQ(text, "(1)a\r\n(2)b\r\n");
  // The configured 500 by 300 is the size of the whole window with its frame, which is why
  // GetWindowRect is measured and not the client area.
  EXPECT_EQ(outer.right - outer.left, 500);
  EXPECT_EQ(outer.bottom - outer.top, 300);
  EXPECT_TRUE(port.notes.notes.empty());   // no note besides the box
}

// Login in option mode 0 hides the two trading groups and still shows the settings group, so the
// settings stay reachable. The pairs hold a group name and whether it is shown.
TEST_F(AddinTest, LoginShowsGroupsByOptionAccountMode) {
  addin->Initialize(&port);
  port.client.optionMode = 0;
  addin->OnLogin(nullptr);
  EXPECT_EQ(port.groups[0], (std::pair<std::string, int>("group.StockOption", 0)));
  EXPECT_EQ(port.groups[1], (std::pair<std::string, int>("group.Option", 0)));
  EXPECT_EQ(port.groups.back(), (std::pair<std::string, int>("SysSubSet_GGQQ", 1)));
  EXPECT_TRUE(addin->LoggedIn());
  EXPECT_EQ(g_nHostMode, 0);
  // The loop body runs only if the reference count is not zero. It reports client references that
  // were taken during login and not given back.
  for (auto& c : port.client.refs == 0 ? std::vector<int>{} : std::vector<int>{port.client.refs})
    ADD_FAILURE() << "client references left: " << c;
}

// Steps through the life of the captured password: refused, accepted, kept, dropped at logout,
// dropped for another client, and not needed for a broker other than 0. The count in asked shows
// at each step whether the dialog came up.
TEST_F(AddinTest, FeatureGateAsksForTheTradePasswordForBrokerZero) {
  EnsureQApp();
  addin->Initialize(&port);
  int result = 1;
  // "Option.CCMXCX" in another letter case needs the password, asked in the ordinary-account
  // password dialog until the server takes one; it is asked again after a logout and for
  // another client.
  struct Named : IFeatureEntry {
    const char* n;
    explicit Named(const char* x) : n(x) {}
    int GetKind() override { return 107; }
    int GetMode() override { return 2; }
    const char* GetName() override { return n; }
    const char* GetTitle() override { return ""; }
    void* GetClassInfo() override { return nullptr; }
    int Create(HWND, void*, void**) override { return 0; }
  } lower("option.ccmxcx"), other("Option.ZJCX");
  QelCtlTest::Scope scope;
  int asked = 0;
  bool accept = false;
  scope.AnswerDialog(6090, [&](CWnd* d) {
    ++asked;
    d->GetDlgItem(6068)->SetWindowText("135790");
    QelCtlTest::Press(d, 4289);
    // Stands in for the server's reply while the dialog is still open. An empty field 1213 means
    // that the password was taken; any text, here "no", is a refusal.
    d->SendMessage(WM_USER + 5000, port.QueueAnswer(1306, {{{1213, accept ? "" : "no"}}}), 1306);
    // After a refusal the dialog stays open for another try, so the handler cancels it; otherwise
    // the modal loop would not end.
    if (!qelctl::DialogEnded(d->m_hWnd)) QelCtlTest::Press(d, IDCANCEL);
  });
  // A result of 0 stops the feature from being created. The cancelled dialog must also leave
  // nothing captured, or the next call would pass without a check.
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(g_TradePassword.captured);
  EXPECT_EQ(addin->BeforeCreateFeature(&other, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 1);
  accept = true;
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(g_TradePassword.captured);
  FakeJob job(&port, &port.client.user);
  SetSecretField(&port, &job, 1217, &g_TradePassword.secret);
  EXPECT_EQ(job.Field(1217), "135790");
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 2);   // kept
  addin->OnLogout(&port.client);
  EXPECT_FALSE(g_TradePassword.captured);
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 3);
  // The password belongs to the client it was entered for. A changed client id makes the stored
  // one useless, even without a logout in between.
  port.client.clientId = "c2";
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 4);
  g_pGGQQData->qsid = 5;
  // Cleared first, so the pass that follows is due to broker 5 needing no password and not to one
  // still being held.
  ClearTradePassword();
  EXPECT_EQ(addin->BeforeCreateFeature(&lower, nullptr, nullptr, nullptr, &result), 1);
  EXPECT_EQ(asked, 4);
}

// The record is readable only while SetSecretField copies it into a job. The test compares the raw
// bytes before and after that call, because a record left in plain text would still work and go
// unnoticed.
TEST_F(AddinTest, SecretsStayProtectedAroundTheirRequest) {
  ProtectedText rec;
  ASSERT_TRUE(StoreProtectedText(&port, "135790", &rec));
  // One more than the six digits of the secret. The length has to be the same after use, as
  // checked below, so that the record can be used again.
  EXPECT_EQ(rec.length, 7);
  EXPECT_NE(std::memcmp(rec.text, "135790", 6), 0);   // kept protected
  FakeJob job(&port, &port.client.user);
  SetSecretField(&port, &job, 1217, &rec);
  EXPECT_EQ(job.Field(1217), "135790");
  EXPECT_EQ(job.secretIds, std::vector<int>{1217});
  EXPECT_NE(std::memcmp(rec.text, "135790", 6), 0);   // protected again
  EXPECT_EQ(rec.length, 7);
  // A text that does not fit is refused as a whole; a shortened password would be sent as a wrong
  // one.
  EXPECT_FALSE(StoreProtectedText(&port, std::string(60, 'x').c_str(), &rec));   // never cut
  port.client.userId = "";
  EXPECT_EQ(RequestUserId(&port.client), "user1");   // the login name when the id is empty
}

// The command takes its code from the host's feature parameter. With an empty row list "0300"
// matches nothing, so one message appears and the settings page is opened; "0000" leads to the
// order dialog without that message.
TEST_F(AddinTest, QuickOrderCommandChecksItsRow) {
  struct Param : IFeatureParam {
    std::string name = "BrannokJy", code = "0300";
    void Clear() override {}
    const char* GetName() override { return name.c_str(); }
    const char* GetField(int) override { return code.c_str(); }
    void SetName(const char*, int) override {}
    void SetSource(IJelkJob*, int, int) override {}
  } param;
  // Replaces the fixture's port here because the feature parameter has to be supplied by the port
  // the add-in is bound to.
  struct ParamPort : FakePort {
    IFeatureParam* p = nullptr;
    IFeatureParam* GetFeatureParam() override { return p; }
  } pp;
  pp.p = &param;
  addin->Initialize(&pp);
  QuickOrderList.clear();
  IFeatureEntry* e[73];
  addin->GetFeatures(e, 73);
  void* out = nullptr;
  EXPECT_EQ(e[72]->Create(nullptr, nullptr, &out), 0);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(pp.opened, std::vector<std::string>{"SysSubSet_KSXD"});
  param.code = "0000";
  QelCtlTest::Scope scope;
  // The order dialog is cancelled at once. The counts that follow show that it was the dialog that
  // came up and not a second message box.
  scope.AnswerDialog(4017, IDCANCEL);
  EXPECT_EQ(e[72]->Create(nullptr, nullptr, &out), 1);
  EXPECT_EQ(boxes, 1);   // no configuration message
  EXPECT_EQ(scope.Count(QelCtlTest::Kind::Dialog), 1);
}

// Table-driven checks of the small functions the pages share. It is a plain test without the
// fixture, so anything global it needs it sets up and restores itself.
TEST(PageHelpers, CodesInputsQuantitiesAndAmounts) {
  // A code shorter than eight digits is filled with zeros to seven and given a leading 1: "123"
  // becomes "10000123". A full code stays as it is and the function returns 0. The buffer is
  // changed in place and must have room for the longer text.
  struct { const char* in; const char* out; int padded; } codes[] = {
      {"1234567", "11234567", 1}, {"", "10000000", 1}, {"123", "10000123", 1},
      {"10009001", "10009001", 0}};
  for (auto& c : codes) {
    char buf[16] = {};
    std::strcpy(buf, c.in);
    EXPECT_EQ(PadOptionCode(buf), c.padded) << c.in;
    EXPECT_STREQ(buf, c.out);
  }
  // The kind selects the permitted characters and the shape of the text. For kind 4 the decimals
  // argument limits the digits after the point: 2 refuses "12.345", 0 refuses "1.5", and -1 sets
  // no limit.
  struct { const char* text; int kind; int decimals; int ok; } inputs[] = {
      {"12.34", 4, 2, 1}, {"12.345", 4, 2, 0}, {"1.2.3", 4, 2, 0}, {"1.5", 4, 0, 0},
      {"1.5", 4, -1, 1}, {"", 4, 2, 1}, {"abc", 0, 0, 1}, {"12a", 1, 0, 0}, {"Ab", 2, 0, 1},
      {"a1", 3, 0, 1}, {"a@b.c", 6, 0, 1}, {"1.2.3.4", 7, 0, 1}, {"1.2.3.4.5", 7, 0, 0},
      {"**", 8, 0, 1}, {"-1.5", 9, 0, 1}, {"--1", 9, 0, 0}, {"5.", 10, 0, 1}, {"5.5", 10, 0, 0},
      {".5", 10, 0, 0}, {"x", 11, 0, 1}};
  for (auto& c : inputs)
    EXPECT_EQ(CheckInputChars(c.text, c.kind, c.decimals), c.ok) << c.text << " kind " << c.kind;
  EXPECT_EQ(StepQuantityValue(5, true, 1, 10), 0);
  // A step of 10 would give 999999905, which is over the ceiling, so the result stops at
  // 999999900.
  EXPECT_EQ(StepQuantityValue(999999895, true, 2, -1), 999999900);
  EXPECT_EQ(StepQuantityValue(100, true, 1, -1), 101);
  EXPECT_EQ(StepQuantityValue(100, true, 2, -1), 110);
  EXPECT_EQ(StepQuantityValue(100, false, 2, -1), 100);
  char price[32] = "0.001";
  StepPriceText(price, sizeof price, 1, false, 3);
  // One step down from the smallest three-decimal price would reach zero, so the text stays
  // unchanged.
  EXPECT_STREQ(price, "0.001");
  StepPriceText(price, sizeof price, 2, true, 3);
  EXPECT_STREQ(price, "0.003");
  EXPECT_EQ(PriceToStr(1.23456, 5), "1.2346");
  EXPECT_EQ(GetNthField("12,ab", 1, ','), "12");
  EXPECT_EQ(IsQsidGroupB(56), 1);
  EXPECT_EQ(FlagOff(0), 1);

  TheApp().InitInstance();
  // The formatter reads HANINFO from the global data block. A local block takes its place for the
  // checks, and the old pointer must be put back at the end, since the local one dies with this
  // test.
  GGQQ_DATA* saved = g_pGGQQData;
  GGQQ_DATA d{};
  g_pGGQQData = &d;
  EXPECT_EQ(FormatAmountInWords(10001.5, "%.2f", true), "");   // HANINFO off
  d.HANINFO = 1;
  // Shows the zero rules as well as the units: 10001.5 needs one zero for the gap after ten
  // thousand, and 1.05 one for the missing tenths. Zero gives an empty text, and so does 1e30,
  // which is beyond the largest unit.
  struct { double v; bool money; const char* words; } amounts[] = {
      {10001.5, true, "(一万零一元五角)"}, {1.05, true, "(一元零五分)"}, {0, true, ""},
      {120000000, true, "(一亿二千万元)"}, {2.5, false, "(二又零点五零份)"}, {30, false, "(三拾份)"},
      // Past three groups of four: compound units, never a smaller amount.
      {1e12, true, "(一兆元)"}, {1e16, true, "(一万兆元)"}, {2e20, true, "(二亿兆元)"},
      {1e30, true, ""}};
  for (auto& a : amounts) EXPECT_EQ(FormatAmountInWords(a.v, "%.2f", a.money), a.words) << a.v;
  g_pGGQQData = saved;
}

// Looks up contracts in a cached 1296 answer, by code with a market and by position. The first row
// has market 42 in field 125; the second has no market field at all, and the lookup treats that as
// a match for any market.
TEST_F(AddinTest, ContractLookupInTheCache) {
  FakeJob list(&port, &port.client.user);
  list.rows = {{{391, "10009001"}, {125, "42"}, {511, "x"}},
               {{391, "10009002"}, {392, "50ETF沽"}, {140, "510050"}, {333, "1"}}};
  // Stored under the name that the lookup builds from the same function number; another number
  // would find nothing.
  port.cache[GetReqFuncName(1296)] = &list;
  GGQQ_CONTRACT c;
  EXPECT_EQ(FindContractInCache(&port, "10009001", &c, 1296, 37), 0);   // another market
  EXPECT_EQ(FindContractInCache(&port, "10009002", &c, 1296, 37), 1);   // no market fields
  EXPECT_STREQ(c.name, "50ETF沽");
  EXPECT_EQ(c.optionType, 1);
  EXPECT_EQ(GetContractFromCache(&port, 0, &c, 1296), 1);
  EXPECT_EQ(c.market, 42);
  // The list has two rows, so position 5 is past the end and is reported as not found.
  EXPECT_EQ(GetContractFromCache(&port, 5, &c, 1296), 0);
}

}  // namespace
