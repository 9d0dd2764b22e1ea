// Tests of Glimra: the fast INI reader's profile semantics, the XML reader's walk and code pages,
// and the ZIP extractor's flags and refusal of members that would leave the target folder.
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "extlibs/glimra/glimra.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

fs::path TempRoot(const char* name) {
  return MakeTestRoot(name);
}

// Binary mode keeps the bytes as given, so "\r\n" and GB or UTF-8 text reach the reader under test
// unchanged. The temporary stream closes at the end of the statement, so the file is complete when
// the function returns.
void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A file that can't be opened gives an empty string rather than a failure, so comparing with
// non-empty text also proves that the file exists.
std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(GlimraFastIni, ProfileSemanticsFromTheLoadedText) {
  fs::path dir = TempRoot("fastini");
  fs::path mark = dir / "mark.dat";
  // The text mixes "\r\n" and "\n" line ends, repeats the key 01600000 and has two sections whose
  // names differ in case alone. The cases below depend on this layout.
  Write(mark,
        "; marks\r\n"
        "[MARK]\r\n"
        "01600000=3\r\n"
        " 00000001 = 5 \r\n"
        "32#00700=7\r\n"
        "01600001=12abc\r\n"
        "01600002=\r\n"
        "01600003=-4\r\n"
        "01600004=\"9\"\r\n"
        "01600000=8\r\n"
        "[Other]\n"
        "01600005=1\n"
        "[mark]\n"
        "01600006=6\n");
  CFastINI ini(1);
  ASSERT_TRUE(ini.LoadIniFile(mark.c_str()));
  // `def` is passed as the default and `value` is the expected answer. Where the default should
  // come back, the two are equal and differ from any number stored under that key elsewhere:
  // 01600005 holds 1 in [Other], so reading it from [MARK] must give 2.
  struct Case { const char* section; const char* key; int def; int value; };
  const Case cases[] = {
      {"MARK", "01600000", 0, 3},     // the first entry wins
      {"mark", "00000001", 0, 5},     // names without case, blanks around removed
      {"MARK", "32#00700", 0, 7},
      {"MARK", "01600001", 0, 12},    // the leading number
      {"MARK", "01600002", -1, -1},   // empty value: the default
      {"MARK", "01600003", 0, -4},
      {"MARK", "01600004", 0, 9},     // quotes removed
      {"MARK", "01600005", 2, 2},     // in another section
      {"MARK", "01600006", 0, 0},     // a later section of the same name is not read
      {"MARK", "99999999", 11, 11},
      {"NONE", "01600000", 0, 0},
  };
  // The cast brings negative numbers back from the unsigned result: -4 arrives as 4294967292 and
  // compares equal to -4 after it.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(ini.GetPrivateProfileIntA(c.section, c.key, c.def, mark.c_str())),
              c.value)
        << c.section << " " << c.key;
  // Four bytes hold three characters and the terminator, so "12abc" is cut to "12a". The returned
  // 3 counts the copied characters without the terminator.
  char buf[4];
  EXPECT_EQ(ini.GetPrivateProfileStringA("MARK", "01600001", "", buf, sizeof buf, mark.c_str()), 3u);
  EXPECT_STREQ(buf, "12a");

  // The same answers as the platform's profile reader on the same file.
  for (const Case& c : cases)
    EXPECT_EQ(ini.GetPrivateProfileIntA(c.section, c.key, c.def, mark.c_str()),
              GetPrivateProfileIntA(c.section, c.key, c.def, mark.c_str()))
        << "platform differs: " << c.section << " " << c.key;

  CFastINI none(1);
  EXPECT_FALSE(none.LoadIniFile((dir / "missing.dat").c_str()));
  EXPECT_EQ(none.GetPrivateProfileIntA("MARK", "01600000", 4, ""), 4u);
  // A failed load drops what was loaded before.
  EXPECT_FALSE(ini.LoadIniFile((dir / "missing.dat").c_str()));
  // This key gave 3 before the failed load, so the default 0 shows that the old text is gone.
  EXPECT_EQ(ini.GetPrivateProfileIntA("MARK", "01600000", 0, ""), 0u);
  fs::remove_all(dir);
}

TEST(GlimraIniFile, GetAndPutInOneSection) {
  fs::path dir = TempRoot("inifile");
  std::string user = (dir / "user.ini").string();
  Write(user, "[HisDlg]\r\nleft=120\r\n[Other]\r\ntop=5\r\n");
  CIniFile ini;
  EXPECT_EQ(ini.GetInt("left", -1), -1);   // no file yet
  EXPECT_FALSE(ini.PutInt("left", 1));
  ini.SetFileName(user.c_str());
  // The section name is given in lower case and must still match [HisDlg], just as "LEFT" matches
  // left below.
  ini.SetAppName("hisdlg");
  EXPECT_EQ(ini.GetInt("LEFT", -1), 120);
  // The file does have a top key, but in [Other], so the default is expected here.
  EXPECT_EQ(ini.GetInt("top", -1), -1);
  ASSERT_TRUE(ini.PutInt("top", -30));
  EXPECT_EQ(ini.GetInt("top", 0), -30);
  // Writing -30 must add a key to [HisDlg] and leave the one of the same name in [Other] at 5.
  EXPECT_EQ(GetPrivateProfileIntA("Other", "top", 0, user.c_str()), 5u);
  fs::remove_all(dir);
}

TEST(GlimraMarkup, WalksChildrenInDocumentOrder) {
  CMarkup xml;
  ASSERT_TRUE(xml.SetDoc(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
      "<!-- products -->\r\n"
      "<Products>\r\n"
      "  <Product ID=\"1\" Name=\"行情\"/>\r\n"
      "  <Func ID=\"2\"/>\r\n"
      "  <Product ID=\"3\" Url=\"a&amp;b\"><Sub A=\"x\">text</Sub><Sub A=\"y\"/></Product>\r\n"
      "</Products>\r\n"));
  std::string ids;
  // The search goes on from the child found last. IntoElem makes that child the current element,
  // and OutOfElem at the end of the pass returns to its parent with the child position kept, so
  // the next pass finds ID 3 instead of ID 1 again. The Func between them is skipped by name.
  while (xml.FindChildElem("Product")) {
    ASSERT_TRUE(xml.IntoElem());
    ids += xml.GetAttrib("ID").GetString();
    ids += ",";
    // `ids` doubles as the pass marker: it is "1," in the first pass and "1,3," in the second.
    if (ids == "1,") {
      EXPECT_STREQ(xml.GetAttrib("Name").GetString(), "行情");   // GB bytes as they stand
      EXPECT_STREQ(xml.GetAttrib("Url").GetString(), "");        // absent
    } else {
      EXPECT_STREQ(xml.GetAttrib("Url").GetString(), "a&b");
      std::string subs;
      while (xml.FindChildElem("Sub")) subs += xml.GetChildAttrib("A").GetString();
      EXPECT_EQ(subs, "xy");
      // The loop above has run past the last Sub, so the child position must be reset before the
      // first one can be found again.
      xml.ResetChildPos();
      ASSERT_TRUE(xml.FindChildElem());
      EXPECT_STREQ(xml.GetChildData().GetString(), "text");
      ASSERT_TRUE(xml.IntoElem());
      EXPECT_STREQ(xml.GetTagName().GetString(), "Sub");
      // This Sub holds text but no element, and text doesn't count as a child.
      EXPECT_FALSE(xml.FindChildElem());
      ASSERT_TRUE(xml.OutOfElem());
    }
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_STREQ(xml.GetTagName().GetString(), "Products");
  }
  EXPECT_EQ(ids, "1,3,");
  EXPECT_FALSE(xml.OutOfElem());   // already at the root's level

  xml.ResetPos();
  ASSERT_TRUE(xml.FindChildElem());
  EXPECT_STREQ(xml.GetChildTagName().GetString(), "Product");
  ASSERT_TRUE(xml.FindChildElem());
  EXPECT_STREQ(xml.GetChildTagName().GetString(), "Func");
  // The current child is Func, which is empty: entering it may succeed, but no child can be found
  // inside.
  EXPECT_FALSE(xml.IntoElem() && xml.FindChildElem());
}

TEST(GlimraMarkup, Utf8DocumentsGiveGbTexts) {
  CMarkup xml;
  ASSERT_TRUE(xml.SetDoc(reinterpret_cast<const char*>(
      u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?><TABS><TAB ID=\"7\"><ITEM NAME=\"行情\"/></TAB></TABS>")));
  // Right after SetDoc the root is already the current element, so this searches the children of
  // TABS.
  ASSERT_TRUE(xml.FindChildElem("TAB"));
  ASSERT_TRUE(xml.IntoElem());
  EXPECT_STREQ(xml.GetAttrib("ID").GetString(), "7");
  ASSERT_TRUE(xml.FindChildElem("ITEM"));
  EXPECT_STREQ(xml.GetChildAttrib("NAME").GetString(), "行情");

  // Without a declaration: UTF-8 when the bytes are UTF-8, else taken as GB.
  CMarkup plain;
  ASSERT_TRUE(plain.SetDoc(reinterpret_cast<const char*>(u8"<R N=\"数据\"/>")));
  EXPECT_TRUE(plain.FindElem("R"));
  EXPECT_STREQ(plain.GetAttrib("N").GetString(), "数据");
  // The same object takes a second document. These narrow-literal bytes are the GB case, and the
  // expected text equals that of the UTF-8 document before it.
  ASSERT_TRUE(plain.SetDoc("<R N=\"数据\"/>"));
  EXPECT_TRUE(plain.FindElem());
  EXPECT_STREQ(plain.GetAttrib("N").GetString(), "数据");
}

TEST(GlimraMarkup, LoadAndFailures) {
  fs::path dir = TempRoot("markup");
  Write(dir / "Funcs.xml", "<Funcs><Func ID=\"5\"/></Funcs>");
  CMarkup xml;
  xml.SetDoc(nullptr);
  EXPECT_FALSE(xml.FindChildElem("Func"));
  ASSERT_TRUE(xml.Load((dir / "Funcs.xml").c_str()));
  ASSERT_TRUE(xml.FindChildElem("Func"));
  ASSERT_TRUE(xml.IntoElem());
  EXPECT_STREQ(xml.GetAttrib("ID").GetString(), "5");

  EXPECT_FALSE(xml.Load((dir / "missing.xml").c_str()));
  // Func was found in the document loaded before, so a failed Load must also drop the old content.
  EXPECT_FALSE(xml.FindChildElem());
  Write(dir / "bad.xml", "<Funcs><Func ID=\"5\"></Funcs>");
  EXPECT_FALSE(xml.Load((dir / "bad.xml").c_str()));
  EXPECT_FALSE(xml.FindChildElem());
  Write(dir / "empty.xml", "");
  // An empty file is a failure for Load, while the empty text passed to SetDoc below is accepted.
  EXPECT_FALSE(xml.Load((dir / "empty.xml").c_str()));
  EXPECT_FALSE(xml.SetDoc("<a><b></a>"));
  EXPECT_TRUE(xml.SetDoc(""));
  fs::remove_all(dir);
}

namespace {

// Adds one member; `utf8` sets the language-encoding flag, `stored` keeps the bytes uncompressed.
void AddMember(zipFile zip, const std::string& name, const std::string& data, bool utf8 = false,
               bool stored = false) {
  zip_fileinfo info = {};
  // Method 0 with level 0 stores the bytes as they are. The negative window size selects raw
  // deflate without a zlib header, as ZIP members need. 0x800 is bit 11 of the general purpose
  // flags, which marks the name as UTF-8.
  ASSERT_EQ(zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    stored ? 0 : Z_DEFLATED, stored ? 0 : 6, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                    utf8 ? 0x800 : 0, 0),
            ZIP_OK);
  // Folder members such as "dir/" have no data and skip the write.
  if (!data.empty()) {
    ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
  }
  ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
}

}  // namespace

TEST(GlimraUnzip, ExtractsSetsFlagsAndRefusesZipSlip) {
  fs::path dir = TempRoot("unzip");
  fs::path archive = dir / "diydata.zip";
  zipFile zip = zipOpen64(archive.c_str(), 0);
  ASSERT_NE(zip, nullptr);
  AddMember(zip, "figs.zip", "F");
  AddMember(zip, "PAGES.ZIP", "P");                 // names compared without case
  AddMember(zip, "sub/newhost.lst", "N");           // not at the top level: no flag
  AddMember(zip, "aldrosk.zip", "A");
  AddMember(zip, "dir/", "");
  AddMember(zip, "dir\\inner.txt", "inner");        // Windows separators
  AddMember(zip, "行情.txt", "gb");                 // GB name (narrow literal), no UTF-8 flag
  AddMember(zip, reinterpret_cast<const char*>(u8"数据.txt"), "utf8", true);
  // The target is the "user" folder below `dir`, so this name would land in `dir` itself. The next
  // one climbs out as well: "dir" goes down one level and the two ".." go up two.
  AddMember(zip, "../evil.txt", "x");
  AddMember(zip, "dir/../../evil2.txt", "x");
  AddMember(zip, "/abs_evil.txt", "x");
  AddMember(zip, "C:\\drive_evil.txt", "x");
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

  fs::path target = dir / "user";
  // 7 is neither 0 nor 1, so a flag that the call leaves unset shows up in the comparison.
  int f[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(UnZipSomeFile_Detect(archive.c_str(), target.c_str(), f[0], f[1], f[2], f[3], f[4],
                                    f[5], f[6], f[7], f[8]));   // members were refused
  // The ones come from figs.zip, PAGES.ZIP and aldrosk.zip. They are expected although the call
  // returns false, so refused members don't stop the others from being extracted and flagged.
  const int expect[9] = {1, 1, 0, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f[i], expect[i]) << "flag " << i;
  EXPECT_EQ(Read(target / "figs.zip"), "F");
  EXPECT_EQ(Read(target / "PAGES.ZIP"), "P");
  EXPECT_EQ(Read(target / "sub" / "newhost.lst"), "N");
  EXPECT_EQ(Read(target / "dir" / "inner.txt"), "inner");
  // The member name was stored in GB, but the file is looked up by its UTF-8 name, so the
  // extractor must convert it.
  EXPECT_EQ(Read(target / reinterpret_cast<const char*>(u8"行情.txt")), "gb");
  EXPECT_EQ(Read(target / reinterpret_cast<const char*>(u8"数据.txt")), "utf8");
  EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  EXPECT_FALSE(fs::exists(dir / "evil2.txt"));
  // The refused name must not be shortened to its last part and written inside the target either.
  EXPECT_FALSE(fs::exists(target / "evil2.txt"));
  EXPECT_FALSE(fs::exists("/abs_evil.txt"));
  fs::remove_all(dir);
}

TEST(GlimraUnzip, CleanArchiveSucceedsAndLinksAreNotFollowed) {
  fs::path dir = TempRoot("unzip2");
  fs::path archive = dir / "pack.zip";
  zipFile zip = zipOpen64(archive.c_str(), 0);
  ASSERT_NE(zip, nullptr);
  AddMember(zip, "jelk_jspage.zip", "J");
  AddMember(zip, "newhost.lst", "N");
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  fs::path target = dir / "a" / "b";   // created when missing
  int f[9] = {};
  // The target is passed with a trailing slash here and without one in the next call; both forms
  // must work.
  ASSERT_TRUE(UnZipSomeFile_Detect(archive.c_str(), (target.string() + "/").c_str(), f[0], f[1],
                                   f[2], f[3], f[4], f[5], f[6], f[7], f[8]));
  const int expect[9] = {0, 0, 0, 1, 0, 1, 0, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f[i], expect[i]) << "flag " << i;
  // Existing files are replaced, even read-only ones.
  fs::permissions(target / "newhost.lst", fs::perms::owner_read);
  Write(dir / "outside.txt", "outside");
  // The extracted file has to go first, because create_symlink throws when the name already
  // exists.
  fs::remove(target / "jelk_jspage.zip");
  fs::create_symlink(dir / "outside.txt", target / "jelk_jspage.zip");
  ASSERT_TRUE(UnZipSomeFile_Detect(archive.c_str(), target.c_str(), f[0], f[1], f[2], f[3], f[4],
                                   f[5], f[6], f[7], f[8]));
  EXPECT_EQ(Read(target / "jelk_jspage.zip"), "J");
  // Read follows links and would return "J" even if the member had been written through the link,
  // so the link itself is checked too.
  EXPECT_FALSE(fs::is_symlink(target / "jelk_jspage.zip"));
  EXPECT_EQ(Read(dir / "outside.txt"), "outside");   // the link was replaced, not written through

  // A folder link inside the target is not followed either.
  fs::path archive2 = dir / "link.zip";
  zip = zipOpen64(archive2.c_str(), 0);
  AddMember(zip, "up/x.txt", "x");
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  // "up" points to `dir`, so following it would put up/x.txt at `dir`/x.txt, outside the target.
  fs::create_symlink(dir, target / "up");
  EXPECT_FALSE(UnZipSomeFile_Detect(archive2.c_str(), target.c_str(), f[0], f[1], f[2], f[3], f[4],
                                    f[5], f[6], f[7], f[8]));
  EXPECT_FALSE(fs::exists(dir / "x.txt"));

  EXPECT_FALSE(UnZipSomeFile_Detect((dir / "missing.zip").c_str(), target.c_str(), f[0], f[1],
                                    f[2], f[3], f[4], f[5], f[6], f[7], f[8]));
  for (int v : f) EXPECT_EQ(v, 0);
  fs::remove_all(dir);
}

TEST(GlimraUnzip, DamagedMemberFailsAndLeavesNoFile) {
  fs::path dir = TempRoot("unzip3");
  fs::path archive = dir / "bad.zip";
  zipFile zip = zipOpen64(archive.c_str(), 0);
  ASSERT_NE(zip, nullptr);
  // The member is stored uncompressed so that its text can be found in the raw archive bytes
  // below.
  AddMember(zip, "data.txt", "UNIQUE-CONTENT-OF-THE-MEMBER", false, true);
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  std::string bytes = Read(archive);
  size_t at = bytes.find("UNIQUE-CONTENT");
  ASSERT_NE(at, std::string::npos);
  // Replacing one byte, U by X, keeps all sizes and offsets valid. The archive still opens, and
  // the damage shows only when the data no longer matches the member's CRC-32.
  bytes[at] = 'X';
  Write(archive, bytes);
  int f[9] = {};
  EXPECT_FALSE(UnZipSomeFile_Detect(archive.c_str(), (dir / "out").c_str(), f[0], f[1], f[2], f[3],
                                    f[4], f[5], f[6], f[7], f[8]));
  EXPECT_FALSE(fs::exists(dir / "out" / "data.txt"));
  fs::remove_all(dir);
}
