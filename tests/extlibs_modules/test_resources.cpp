// The resource library and the platform's resource calls: Big5 strings with the platform's
// truncation, the document strings of the templates, images by number and name, the current
// resource module, and the resource compiler's refusals.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "tests/extlibs_modules/modtest.h"

using modtest::ProgramFile;
using modtest::TempDir;

namespace {

// Checks the platform's resource calls against real resource libraries and runs the resource
// compiler as a separate process. The fixture loads the main library once for the whole suite, and
// its tests share that handle and only read from it. Strings are fetched into pre-filled buffers
// so that length, ending zero and cut-off can all be seen, and an image is compared with its
// source file. The last tests use a second library and temporary folders instead of the shared
// handle.
class ResourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_res = LoadLibraryA(ProgramFile("Quorvel.dll").c_str()); }
  static void TearDownTestSuite() {
    if (s_res != nullptr) FreeLibrary(s_res);
    s_res = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_res, nullptr) << QelLastModuleError(); }
  static std::string String(UINT id, int size = 512) {
    std::string buf(static_cast<size_t>(size), '\x7f');
    int n = LoadStringA(s_res, id, buf.data(), size);
    // The filling is not zero, so a zero at index n must come from the call.
    EXPECT_EQ(buf[static_cast<size_t>(n)], 0);
    return buf.substr(0, static_cast<size_t>(n));
  }
  static HMODULE s_res;
};
HMODULE ResourceTest::s_res = nullptr;

TEST_F(ResourceTest, StringsAreBig5AndCutLikeThePlatform) {
  EXPECT_EQ(String(128), "QelW");
  EXPECT_EQ(String(AFX_IDS_IDLEMESSAGE), "\xB4\x4E\xBA\xFC");   // 就緒 in code page 950
  char buf[8];
  struct Cut { int size; const char* text; int result; };
  // The full text is two characters of two bytes. One byte of size goes to the ending zero: size 4
  // leaves 3, which hold one whole character, and size 2 leaves 1, which holds none.
  const Cut cuts[] = {
      {5, "\xB4\x4E\xBA\xFC", 4},
      {4, "\xB4\x4E", 2},      // room for 3 bytes: never half a character
      {3, "\xB4\x4E", 2},
      {2, "", 0},
      {1, "", 0},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.size);
    std::memset(buf, 0x7f, sizeof buf);
    EXPECT_EQ(LoadStringA(s_res, AFX_IDS_IDLEMESSAGE, buf, c.size), c.result);
    EXPECT_STREQ(buf, c.text);
  }
  std::memset(buf, 0x7f, sizeof buf);
  EXPECT_EQ(LoadStringA(s_res, 130, buf, 3), 2);   // ASCII is cut at size-1
  EXPECT_STREQ(buf, "\nG");

  std::memset(buf, 0x7f, sizeof buf);
  EXPECT_EQ(LoadStringA(s_res, 60000, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // 0x10080 cut to 16 bits would be 0x80, that is 128, which does exist; the id must be refused
  // and not wrapped.
  EXPECT_EQ(LoadStringA(s_res, 0x10080, buf, sizeof buf), 0);   // beyond the 16-bit ids
  EXPECT_EQ(LoadStringA(s_res, 128, nullptr, 8), 0);
  EXPECT_EQ(LoadStringA(s_res, 128, buf, 0), 0);
}

TEST_F(ResourceTest, EveryDocumentTemplateHasItsDocumentString) {
  struct Doc { UINT id; const char* type; };
  const Doc docs[] = {
      {132, "HomePage"}, {130, "Grid"}, {179, "News"}, {178, "Txt"}, {177, "F11Txt"},
      {332, "His"}, {449, "Com"}, {448, "Com2"}, {450, "WebInfo"}, {497, "Cjzx"},
      {498, "Cjzx2"}, {796, "Jj"}, {797, "TopFunc"}, {494, "Pool"}, {793, "TGrid"},
      {349, "HkQz"}, {333, "Topic"}, {338, "F9"}, {499, "Cwzb"}, {331, "BKCwzb"},
      {339, "BKHqxl"}, {495, "Py"}, {334, "DBAdv"}, {335, "HKAdv"}, {330, "BKAdv"},
      {343, "HGAdv"}, {344, "LLAdv"}, {345, "CDBAdv"}, {336, "JJAdv"}, {346, "LCAdv"},
      {347, "ZQAdv"}, {348, "QHAdv"}, {337, "HomeJs"}, {350, "OtherJs"}, {176, "Chrome"},
      {351, "CloudCalc"}, {352, "ZCAnaly"},
  };
  // Keeps the table from losing or gaining a row unnoticed.
  static_assert(sizeof docs / sizeof docs[0] == 37);
  for (const Doc& d : docs) {
    SCOPED_TRACE(d.id);
    std::string t = d.type;
    // These are the seven fields of an MFC document string, split by line feeds. For Grid: empty
    // window title, Grid, Grid, empty filter name, empty filter extension, Grid.Document, Grid
    // Document. The position gives a field its meaning, so the empty ones must stay.
    EXPECT_EQ(String(d.id), "\n" + t + "\n" + t + "\n\n\n" + t + ".Document\n" + t + " Document");
  }
}

TEST_F(ResourceTest, FindsResourcesByNumberNameAndType) {
  std::string png = modtest::ReadFile(std::string(QEL_RES_IMAGES) + "/986.png");
  // A number can be given as such or as the text "#986", and type names match in any case.
  for (LPCSTR name : {static_cast<LPCSTR>(MAKEINTRESOURCE(986)), static_cast<LPCSTR>("#986")}) {
    for (LPCSTR type : {"PNG", "png", "Png"}) {
      HRSRC r = FindResourceA(s_res, name, type);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(SizeofResource(s_res, r), png.size());
      const void* bytes = LockResource(LoadResource(s_res, r));
      ASSERT_NE(bytes, nullptr);
      EXPECT_EQ(std::string(static_cast<const char*>(bytes), png.size()), png);
    }
  }
  struct Miss { LPCSTR name; LPCSTR type; DWORD error; };
  const Miss misses[] = {
      {MAKEINTRESOURCE(987), "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"IDB_NONE", "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCE(986), "GIF", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {MAKEINTRESOURCE(986), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},   // bitmaps held, not 986
      {MAKEINTRESOURCE(128), "#6x", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Miss& m : misses) {
    // Cleared so that the code left by the row before cannot pass for this one.
    SetLastError(0);
    EXPECT_EQ(FindResourceA(s_res, m.name, m.type), nullptr);
    EXPECT_EQ(GetLastError(), m.error);
  }
  EXPECT_NE(FindResourceA(s_res, MAKEINTRESOURCE(128), RT_STRING), nullptr);
  EXPECT_NE(FindResourceA(s_res, MAKEINTRESOURCE(128), "#6"), nullptr);
  EXPECT_EQ(LoadResource(s_res, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(s_res, nullptr), 0u);

  // A module with no resources at all gives an error of its own, distinct from an unknown type or
  // name.
  HMODULE plain = LoadLibraryA(ProgramFile("Preskin.dll").c_str());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(FindResourceA(plain, MAKEINTRESOURCE(986), "PNG"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  char buf[8];
  EXPECT_EQ(LoadStringA(plain, 128, buf, sizeof buf), 0);
  FreeLibrary(plain);
}

TEST_F(ResourceTest, TheCurrentResourceModuleIsTheOneSet) {
  HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(s_res);
  EXPECT_EQ(AfxGetResourceHandle(), s_res);
  char buf[16];
  EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), 128, buf, sizeof buf), 4);
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));   // the program itself
  EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), 128, buf, sizeof buf), 0);
  // Reading gives the program's own handle when none is set, so that value is put back as null,
  // the state of having none, and not as an explicit handle.
  AfxSetResourceHandle(before == GetModuleHandleA(nullptr) ? nullptr : before);
}

TEST(ResourceLibrary, EmptyStringsAndNamedBitmapsOfASecondLibrary) {
  HMODULE test = LoadLibraryA(TEST_RES_PATH);
  ASSERT_NE(test, nullptr);
  char buf[16];
  EXPECT_EQ(LoadStringA(test, 1, buf, sizeof buf), 3);
  EXPECT_EQ(LoadStringA(test, 2, buf, sizeof buf), 0);   // empty, as the platform treats it
  EXPECT_EQ(LoadStringA(test, 65535, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "\xB3\xCC\xAB\xE1");   // 最後
  HRSRC bmp = FindResourceA(test, "idb_testbmp", RT_BITMAP);
  ASSERT_NE(bmp, nullptr);
  // 78 bytes of file less the 14 of its header leave 64: the 40-byte information header checked
  // next and 24 bytes after it.
  EXPECT_EQ(SizeofResource(test, bmp), 78u - 14u);   // kept without the file header
  const auto* dib = static_cast<const unsigned char*>(LockResource(LoadResource(test, bmp)));
  EXPECT_EQ(dib[0], 40);   // BITMAPINFOHEADER
  EXPECT_NE(FindResourceA(test, MAKEINTRESOURCE(7), "PNG"), nullptr);
  FreeLibrary(test);
}

// ---- The resource compiler.

int RunQelrc(const TempDir& dir, const std::string& strings, const std::string& imageName = "",
             const std::string& imageBytes = "") {
  modtest::WriteFile(dir.path() / "strings.txt", strings);
  // Made even when there is no image, because the command line names the folder in any case.
  std::filesystem::create_directories(dir.path() / "images");
  if (!imageName.empty()) modtest::WriteFile(dir.path() / "images" / imageName, imageBytes);
  std::string cmd = std::string("'") + QELRC_PATH + "' --strings '" + dir.str() +
                    "strings.txt' --images '" + dir.str() + "images' --out '" + dir.str() +
                    "out.cpp' 2>/dev/null";
  int status = std::system(cmd.c_str());
  // system returns a wait status, not the exit code. A compiler ended by a signal gives -1, which
  // matches no row.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ResourceCompiler, RefusesWhatItCannotStoreTruthfully) {
  struct Case { const char* why; std::string strings; std::string image; int exit; };
  // C++ escapes are resolved first: in the good row, the double backslash before ttwo reaches the
  // compiler as one backslash and a t for it to decode, while the single \t is the real tab
  // between id and text. 70000 lies above the 16-bit limit of 65535.
  const Case cases[] = {
      {"good", "# note\n1\tone\\ttwo\\\\\n2\t\xE5\xB0\xB1\r\n", "", 0},
      {"simplified character without a Big5 form", "1\t\xE8\xAF\xB4\n", "", 1},   // 说
      {"not UTF-8", "1\t\xFF\xFE\n", "", 1},
      {"duplicate id", "5\ta\n5\tb\n", "", 1},
      {"id out of range", "70000\ta\n", "", 1},
      {"no tab", "5 a\n", "", 1},
      {"unknown escape", "5\ta\\q\n", "", 1},
      {"unknown image kind", "5\ta\n", "logo.tif", 1},
      {"bitmap that is not one", "5\ta\n", "x.bmp", 1},
      {"bad resource name", "5\ta\n", "a-b.png", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new folder for each row, so an out.cpp from the good row cannot be found by a refused one.
    TempDir dir;
    EXPECT_EQ(RunQelrc(dir, c.strings, c.image, "data"), c.exit);
    EXPECT_EQ(std::filesystem::exists(dir.path() / "out.cpp"), c.exit == 0);
  }
}

}  // namespace
