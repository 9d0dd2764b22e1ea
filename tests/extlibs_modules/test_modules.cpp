// The outside modules of the program folder: each loads, answers its version, and answers its
// callers truthfully (encryption round trips and refusals, the trading host's checks and status).
#include <cstring>
#include <string>

#include "extlibs/gosmer/gosmer.h"
#include "extlibs/jelk/jelk.h"
#include "extlibs/preskin/preskin.h"
#include "extlibs/qeldeep/qeldeep.h"
#include "extlibs/qelrun/qelrun.h"
#include "extlibs/yeltor/yeltor.h"
#include "tests/extlibs_modules/modtest.h"

using modtest::Module;
using modtest::ProgramFile;
using modtest::TempDir;

namespace {

using VersionFn = int (*)(float*, char*, int);

// Opens the module libraries of the program folder at run time and checks the answers of their
// exported functions. Entries are looked up by name and cast to the types the headers declare, so
// a missing export shows as a null pointer before it is called. The version and small-module tests
// open what they need locally, while the encryption and trading-host tests use fixtures that own a
// temporary folder and the module. Output buffers and lengths are often preset to stale values, so
// that an empty answer has to be written by the call.
TEST(Modules, EachLoadsFromTheProgramFolderAndAnswersItsVersion) {
  struct Case { const char* file; const char* entry; const char* build; };
  const Case cases[] = {
      {"Gosmer.dll", "Gosmer_GetVersion", "Gosmer 1.0"},
      {"QelImage.dll", "QelImage_GetVersion", "QelImage 1.0"},
      {"Yeltor.dll", "Yeltor_GetVersion", "Yeltor 1.0"},
      {"QelRun.dll", "QelRun_GetVersion", "QelRun 1.0"},
      {"QelDeep.dll", "QelDeep_GetVersion", "QelDeep 1.0"},
      {"Preskin.dll", "Preskin_GetVersion", "Preskin 1.0"},
      {"Zintar.dll", "Zintar_GetVersion", "Zintar 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Module m(ProgramFile(c.file));
    ASSERT_TRUE(m.loaded()) << dlerror();
    auto version = m.Get<VersionFn>(c.entry);
    ASSERT_NE(version, nullptr);
    float v = 0;
    // Seven characters and the zero fit, so "Gosmer 1.0" has to come back as "Gosmer " and
    // "QelImage 1.0" as "QelImag".
    char build[8];
    EXPECT_EQ(version(&v, build, sizeof build), 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(std::string(build), std::string(c.build).substr(0, sizeof build - 1));   // cut
  }
  Module jelk(ProgramFile("Jelk.dll"));
  ASSERT_TRUE(jelk.loaded());
  auto getVersion = jelk.Get<decltype(&Jelk_GetVersion)>("Jelk_GetVersion");
  ASSERT_NE(getVersion, nullptr);
  float v = 0;
  char build[JELK_BUILD_TEXT_MAX + 1];
  // This entry is given no buffer size, so the buffer follows the header's maximum, and the x
  // filling means the ending zero must come from the call.
  std::memset(build, 'x', sizeof build);
  EXPECT_TRUE(getVersion(&v, build));
  EXPECT_FLOAT_EQ(v, JELK_VERSION);
  EXPECT_STREQ(build, "1.00.0001");
}

// ---- Encryption module.

class GosmerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test writes the key file beside this private copy, so the program folder stays
    // untouched. Being another file, the copy is also loaded as a library of its own.
    std::filesystem::copy_file(ProgramFile("Gosmer.dll"), m_dir.path() / "Gosmer.dll");
  }
  void WriteKey(const std::string& key) { modtest::WriteFile(m_dir.path() / GOSMER_KEY_FILE, key); }
  decltype(&T_Encode) Encode() {
    // Opened on first use and kept for the rest of the test, so a key written later meets a module
    // that is already loaded.
    if (!m_module) m_module = std::make_unique<Module>((m_dir.path() / "Gosmer.dll").string());
    return m_module->Get<decltype(&T_Encode)>("T_Encode");
  }
  // Mode 1 enciphers and mode 0 deciphers. A result of zero or more is the length of the output; a
  // negative one is a refusal and gives an empty string, the same as an empty text does, so
  // callers that must tell the two apart pass result.
  std::string Run(const std::string& text, int mode, int size = 1024, int* result = nullptr) {
    std::string out(static_cast<size_t>(size), '\x7f');
    int r = Encode()(text.data(), static_cast<int>(text.size()), out.data(), size, mode);
    if (result != nullptr) *result = r;
    return r < 0 ? std::string() : out.substr(0, static_cast<size_t>(r));
  }

  TempDir m_dir;
  // Declared after the folder and so destroyed first: the library is closed before its file is
  // removed.
  std::unique_ptr<Module> m_module;
  const std::string m_key = std::string(64, 'a');
};

TEST_F(GosmerTest, EnciphersIntoBase64AndBackIncludingGbText) {
  WriteKey(m_key + "\n");
  const std::string texts[] = {"", "a", "{\"UserType\":\"1\",\"name\":\"行情\"}",
                               std::string(700, 'z')};
  for (const std::string& plain : texts) {
    SCOPED_TRACE(plain.size());
    int r = 0;
    std::string sealed = Run(plain, 1, 2048, &r);
    ASSERT_GT(r, 0);
    EXPECT_EQ(sealed.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // A text as short as "a" can turn up in base64 by chance, and the empty one is found in any
    // string.
    if (plain.size() > 8) {
      EXPECT_EQ(sealed.find(plain), std::string::npos);   // not in the clear
    }
    EXPECT_EQ(Run(sealed, 0, 2048), plain);
    // The web login appends "=" before deciphering.
    EXPECT_EQ(Run(sealed + "=", 0, 2048), plain);
  }
  // A random nonce: the same text seals differently each time.
  EXPECT_NE(Run("same", 1), Run("same", 1));
}

TEST_F(GosmerTest, RefusesWhatItCannotDoHonestly) {
  int r = 0;
  // No key setting: nothing is enciphered.
  EXPECT_EQ(Run("text", 1, 1024, &r), "");
  EXPECT_EQ(r, -1);

  // No line end this time: the key is taken with or without one.
  WriteKey(m_key);
  std::string sealed = Run("secret text", 1);
  ASSERT_FALSE(sealed.empty());
  std::string changed = sealed;
  // Swapping to A or B always changes the character and keeps the text valid base64, so the
  // refusal must come from the integrity check and not from the decoder.
  changed[10] = changed[10] == 'A' ? 'B' : 'A';
  struct Case { std::string text; int mode; int size; };
  const Case refusals[] = {
      {changed, 0, 1024},             // tampered: the check fails
      {"not base64 !", 0, 1024},
      {"QUJD", 0, 1024},              // too short to be sealed
      {"secret", 2, 1024},            // unknown mode
      {sealed, 0, 11},                // no room for the text and its zero
      {"secret text", 1, 8},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
    // The filling is not zero, so the zero expected in out[0] must be written by the refusing
    // call. At size 11, "secret text" has 11 characters and needs 12 with its zero; at size 8, its
    // 11 bytes would take at least 16 base64 characters.
    std::string out(static_cast<size_t>(c.size), '\x7f');
    EXPECT_EQ(Encode()(c.text.data(), static_cast<int>(c.text.size()), out.data(), c.size, c.mode),
              -1);
    EXPECT_EQ(out[0], 0);
  }
  EXPECT_EQ(Run(sealed, 0, 12), "secret text");   // exactly enough room

  // Another key cannot open it.
  WriteKey(std::string(64, 'b'));
  // The module was loaded while the first key was in place, so this passes only if the changed key
  // file is taken up without a reload.
  EXPECT_EQ(Run(sealed, 0, 1024, &r), "");
  EXPECT_EQ(r, -1);
  // A key setting that is not 64 hexadecimal digits is no key.
  WriteKey(std::string(63, 'a') + "g");
  // The length of 64 is right here, but g is not a hexadecimal digit.
  EXPECT_EQ(Run("text", 1, 1024, &r), "");
  EXPECT_EQ(r, -1);
}

// ---- Trading host.

class JelkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_module.loaded());
    init = m_module.Get<decltype(&Jelk_Init)>("Jelk_Init");
    exit = m_module.Get<decltype(&Jelk_Exit)>("Jelk_Exit");
    status = m_module.Get<decltype(&Jelk_GetJyStatus)>("Jelk_GetJyStatus");
    function = m_module.Get<decltype(&Jelk_DoBrannokGN)>("Jelk_DoBrannokGN");
    ASSERT_TRUE(init && exit && status && function);
    // init refuses a user folder that does not exist, so this one has to be made before a test
    // calls it.
    std::filesystem::create_directory(m_prog.path() / "K0002");
  }
  void TearDown() override {
    // Runs after a failed SetUp too, when the entry may be null. A test that has already released
    // the module gets one more call here, which has to be harmless.
    if (exit) exit();
  }

  Module m_module{ProgramFile("Jelk.dll")};
  TempDir m_prog;
  decltype(&Jelk_Init) init = nullptr;
  decltype(&Jelk_Exit) exit = nullptr;
  decltype(&Jelk_GetJyStatus) status = nullptr;
  decltype(&Jelk_DoBrannokGN) function = nullptr;
};

TEST_F(JelkTest, InitChecksItsArguments) {
  std::string prog = m_prog.str(), user = prog + "K0002/", cfg = prog + "Connect.cfg";
  std::string progBs = prog, userBs = user, cfgBs = cfg;   // the system's "\" form
  for (auto* s : {&progBs, &userBs, &cfgBs}) {
    for (char& c : *s) c = c == '/' ? '\\' : c;
  }
  JelkCallbacks callbacks{};
  // Connect.cfg is not written yet: only its folder has to exist. A second init without an exit in
  // between is accepted, and the callbacks may be null.
  EXPECT_TRUE(init("qel", prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll", &callbacks));
  EXPECT_TRUE(init("qel", progBs.c_str(), userBs.c_str(), cfgBs.c_str(), "Quorvel.dll", nullptr));

  struct Case {
    const char* why;
    const char* broker;
    std::string prog, user, cfg;
    const char* res;
  };
  const Case refusals[] = {
      {"no broker id", "", prog, user, cfg, "Quorvel.dll"},
      {"broker id too long", "12345678901", prog, user, cfg, "Quorvel.dll"},
      {"program folder missing", "qel", prog + "nothere/", user, cfg, "Quorvel.dll"},
      {"user folder missing", "qel", prog, prog + "K0003/", cfg, "Quorvel.dll"},
      {"user folder is a file", "qel", prog, cfg, cfg, "Quorvel.dll"},
      {"Connect.cfg in a missing folder", "qel", prog, user, prog + "none/Connect.cfg",
       "Quorvel.dll"},
      {"no resource library", "qel", prog, user, cfg, ""},
  };
  // Makes cfg a real file, so that the row passing it as the user folder is refused for being a
  // file and not for being absent.
  modtest::WriteFile(cfg, "[Other]\n");
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.why);
    // Each row spoils one argument of a call that is otherwise good. The module is still
    // initialised from above, which must not make a bad call succeed.
    EXPECT_FALSE(init(c.broker, c.prog.c_str(), c.user.c_str(), c.cfg.c_str(), c.res, nullptr));
  }
  EXPECT_FALSE(init(nullptr, prog.c_str(), user.c_str(), cfg.c_str(), "Quorvel.dll", nullptr));
  EXPECT_FALSE(init("qel", nullptr, user.c_str(), cfg.c_str(), "Quorvel.dll", nullptr));
}

TEST_F(JelkTest, AnswersNotLoggedInAndRefusesTradingFunctions) {
  std::string prog = m_prog.str();
  // The user folder is given without its ending slash and must be accepted that way as well.
  ASSERT_TRUE(init("qel", prog.c_str(), (prog + "K0002").c_str(), (prog + "Connect.cfg").c_str(),
                   "Quorvel.dll", nullptr));
  char text[32] = "stale";
  int number = 7;
  EXPECT_EQ(status(text, &number, 0), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(number, 0);
  EXPECT_EQ(status(nullptr, nullptr, 0), 0);

  // Functions of the start-up, the frame and the trading hand-over: each fails, answer empty
  // (33, 200, 210 and 927 refuse a 3-byte block; the others need a login).
  for (int fn : {33, 200, 210, 401, 807, 808, 820, 927}) {
    SCOPED_TRACE(fn);
    char out[64] = "x";
    int outLen = sizeof out;
    EXPECT_EQ(function(fn, "qel", 3, out, &outLen, 0), 0);
    EXPECT_EQ(outLen, 0);
  }
  // No certificates and the frame's notice taken, without a login.
  for (int fn : {15, 37}) {
    char out[64] = "x";
    int outLen = sizeof out;
    EXPECT_EQ(function(fn, nullptr, 0, out, &outLen, 0), 1);
    EXPECT_EQ(outLen, 0);
  }
  // The broker name is kept and answered without a login.
  char name[8] = {};
  int nameLen = sizeof name;
  EXPECT_EQ(function(25, "qel", 3, name, &nameLen, 0), 1);
  EXPECT_STREQ(name, "qel");
  int outLen = 16;
  EXPECT_NE(function(904, nullptr, 0, nullptr, &outLen, 0), 0);   // 0 would be success there
  EXPECT_EQ(outLen, 0);
  // No note system behind note links: the link is not taken.
  auto note = m_module.Get<decltype(&Jelk_CallExtrenURL)>("Jelk_CallExtrenURL");
  ASSERT_TRUE(note);
  EXPECT_EQ(note("http://notesystem.qelv6/note?id=3"), 0);
  exit();
  exit();   // twice is harmless
  nameLen = sizeof name;   // no settings are kept once released
  EXPECT_EQ(function(25, "qel", 3, name, &nameLen, 0), 0);
  EXPECT_EQ(nameLen, 0);
}

// ---- Programmatic-trading frame, home-page run, deep data, URL parameters.

TEST(Modules, YeltorConsumesNothingAndMakesNoMenuWindow) {
  Module m(ProgramFile("Yeltor.dll"));
  ASSERT_TRUE(m.loaded());
  auto init = m.Get<decltype(&Yeltor_Init)>("Yeltor_Init");
  auto pre = m.Get<decltype(&TFrame_DllPreTranslateMessage)>("TFrame_DllPreTranslateMessage");
  auto notify = m.Get<decltype(&TFrame_ShowNotify)>("TFrame_ShowNotify");
  auto create = m.Get<decltype(&TFrame_CreateMenuWnd)>("TFrame_CreateMenuWnd");
  auto remove = m.Get<decltype(&TFrame_DeleteMenuWnd)>("TFrame_DeleteMenuWnd");
  ASSERT_TRUE(init && pre && notify && create && remove);
  TempDir dir;
  EXPECT_TRUE(init(dir.str().c_str()));
  EXPECT_FALSE(init((dir.str() + "missing").c_str()));
  EXPECT_FALSE(init(nullptr));
  int msg[8] = {};
  EXPECT_FALSE(pre(msg));
  EXPECT_EQ(notify(nullptr, "", "", 2, 0, 1, 100, 100, 0), 0);   // an empty notice (shown ones: test_yeltornotice)
  EXPECT_EQ(create(nullptr, nullptr, 1, 1, "menu", "http://x", 40), nullptr);   // no bar window
  // The entry takes the address of the caller's window pointer; an empty slot and a null address
  // must both be accepted.
  void* slot = nullptr;
  remove(&slot);
  EXPECT_EQ(slot, nullptr);
  remove(nullptr);
}

TEST(Modules, HomeRunAndDeepDataCheckFoldersAndAnswerNotAvailable) {
  TempDir dir;
  std::string prog = dir.str(), missing = prog + "missing/";
  Module run(ProgramFile("QelRun.dll"));
  Module deep(ProgramFile("QelDeep.dll"));
  ASSERT_TRUE(run.loaded() && deep.loaded());
  auto runInit = run.Get<decltype(&QelRun_Init)>("QelRun_Init");
  auto deepInit = deep.Get<decltype(&QelDeep_Init)>("QelDeep_Init");
  ASSERT_TRUE(runInit && deepInit);
  // One list works for both because the two entries have the same signature. The two folders are
  // checked separately, so each one is missing once while the other is good.
  for (auto* initFn : {runInit, deepInit}) {
    EXPECT_TRUE(initFn(prog.c_str(), prog.c_str()));
    EXPECT_FALSE(initFn(missing.c_str(), prog.c_str()));
    EXPECT_FALSE(initFn(prog.c_str(), missing.c_str()));
    EXPECT_FALSE(initFn(prog.c_str(), ""));
  }

  auto created = run.Get<decltype(&QEL_MainFrameCreated)>("QEL_MainFrameCreated");
  auto closed = run.Get<decltype(&QEL_MainFrameClosed)>("QEL_MainFrameClosed");
  auto showGN = run.Get<decltype(&QEL_ShowGN)>("QEL_ShowGN");
  auto callbackGN = run.Get<decltype(&Qel_ShowGN)>("Qel_ShowGN");
  ASSERT_TRUE(created && closed && showGN && callbackGN);
  EXPECT_EQ(created(nullptr, 0), 0);
  EXPECT_EQ(closed(0), 0);
  // Starts at 9 so that the "no" has to be written and not merely left.
  WORD word = 9;
  EXPECT_EQ(showGN(6, 0, 0, 0, &word, 0), 0);   // "is the watch wizard shown": no
  EXPECT_EQ(word, 0);
  char out[16] = {};
  EXPECT_EQ(callbackGN(42, 0, 0, 0, out, 0), 0);

  auto func = deep.Get<decltype(&QelDeep_Func)>("QelDeep_Func");
  auto data = deep.Get<decltype(&QelDeep_Data)>("QelDeep_Data");
  ASSERT_TRUE(func && data);
  char definition[150] = {};
  int len = sizeof definition;
  EXPECT_EQ(func(0, "", "", 4, nullptr, 0, definition, &len, 0, nullptr), 0);
  EXPECT_EQ(len, 0);
  char record[196];
  int size = sizeof record;
  EXPECT_EQ(data(1, 20000, nullptr, nullptr, record, &size, nullptr, 0), 0);
  EXPECT_EQ(size, 0);
  // Bars handed over: taken in whole 35-byte records only.
  StockInfo security{};
  std::memcpy(security.Code, "600000", 6);
  // Two records of 35 bytes: sizes 70 and 35 are whole multiples and are taken, 69 would cut the
  // second record, and 0 holds none.
  unsigned char bars[70] = {};
  struct Case {
    int kind;
    void* buffer;
    int size;
    int taken;
  } cases[] = {{1, bars, 70, 1}, {1, bars, 35, 1}, {1, bars, 69, 0}, {1, bars, 0, 0},
               {1, nullptr, 70, 0}, {2, bars, 70, 0}};
  for (const Case& c : cases) {
    int n = c.size;
    EXPECT_EQ(data(c.kind, 1, &security, "name", c.buffer, &n, nullptr, 4), c.taken) << c.kind << " " << c.size;
    // Handing data over leaves the size as it was, unlike the request above, which sets it to 0.
    EXPECT_EQ(n, c.size);
  }
}

TEST(Modules, PreskinLoadsAndExits) {
  Module m(ProgramFile("Preskin.dll"));
  ASSERT_TRUE(m.loaded());
  auto exitFn = m.Get<decltype(&Preskin_Exit)>("Preskin_Exit");
  ASSERT_NE(exitFn, nullptr);
  // No set-up call came before, so leaving has to work on a module that was only loaded.
  exitFn();
}

}  // namespace
