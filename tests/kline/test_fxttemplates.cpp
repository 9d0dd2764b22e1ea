// The indicator template and binding files: the default copied only when the file is missing, a
// malformed length ignored whole, at most 50 clean templates kept and written back, duplicate and
// blank names dropped, unknown indicators replaced, the period shifted by one in the file, and
// bindings of unknown templates dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kline/fxtband.h"
#include "kline/fxttemplates.h"
#include "tests/common/testfolders.h"

namespace {

// Copies a text into a zeroed field, without a terminator when it fills the field.
void Field(char* field, size_t size, const char* text) {
  std::memcpy(field, text, std::min(std::strlen(text), size));
}

FxtLayoutRecord Tpl(const char* name, int windows, int filePeriod, std::vector<const char*> names) {
  FxtLayoutRecord r;
  std::memset(&r, 0, sizeof r);
  Field(r.head, sizeof r.head, name);
  r.windows = static_cast<SHORT>(windows);
  r.period = static_cast<SHORT>(filePeriod);
  for (size_t i = 0; i < names.size() && i < kFxtLayoutWindows; ++i)
    Field(r.names[i], sizeof r.names[i], names[i]);
  return r;
}

TemplateBinding Bind(short market, const char* code, const char* name) {
  TemplateBinding b;
  std::memset(&b, 0, sizeof b);
  b.nMarket = market;
  Field(b.code, sizeof b.code, code);
  Field(b.templateName, sizeof b.templateName, name);
  return b;
}

class TemplateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestRoot("tpl", {"K0002"});
    ASSERT_FALSE(root_.empty());
    SetTestFolders(root_);
    g_FxtTemplates.clear();
    g_TemplateBindings = TemplateBindingList{};
  }
  void TearDown() override {
    g_FxtTemplates.clear();
    g_TemplateBindings = TemplateBindingList{};
  }
  std::string Path(const char* name) const { return root_ + "/K0002/" + name; }
  void Write(const char* name, const void* data, size_t n) const {
    std::ofstream(Path(name), std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  }
  template <class T>
  void WriteRecs(const char* name, const std::vector<T>& v) const { Write(name, v.data(), v.size() * sizeof(T)); }
  std::string Read(const char* name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string root_;
};

TEST(TemplateTrim, BlanksAtBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"  abc\t\r\n", "abc"}, {"a b", "a b"}, {" \t\r\n", ""}, {"", ""}, {"x", "x"}};
  for (const Case& c : cases) {
    char buf[32] = {};
    std::strcpy(buf, c.in);
    buf[31] = '#';   // beyond the text: never touched
    EXPECT_EQ(static_cast<int>(std::strlen(c.out)), TrimBlanksInPlace(buf)) << c.in;
    EXPECT_STREQ(c.out, buf);
    EXPECT_EQ('#', buf[31]);
  }
}

TEST_F(TemplateFiles, DefaultOnlyWhenMissingAndBadLengthsIgnored) {
  const std::vector<FxtLayoutRecord> def = {Tpl("Default", 2, 0, {"", "VOL"})};
  WriteRecs("PriPack_def.dat", def);
  // 357 bytes: ignored whole, not rewritten, the default not copied over it.
  const std::string odd(357, 'x');
  Write("PriPack.dat", odd.data(), odd.size());
  EXPECT_EQ(0, LoadIndexTemplates());
  EXPECT_EQ(odd, Read("PriPack.dat"));
  // Missing: the default is copied and loaded.
  std::remove(Path("PriPack.dat").c_str());
  EXPECT_EQ(1, LoadIndexTemplates());
  EXPECT_STREQ("Default", g_FxtTemplates[0].head);
  EXPECT_EQ(-1, g_FxtTemplates[0].period);
  // An empty file is an empty table, and the default is not copied again.
  Write("PriPack.dat", "", 0);
  EXPECT_EQ(0, LoadIndexTemplates());
  EXPECT_EQ("", Read("PriPack.dat"));
}

TEST_F(TemplateFiles, CleanRecordsOfTheFirstFiftyAndTheRewrittenFile) {
  std::vector<FxtLayoutRecord> recs;
  recs.push_back(Tpl("  Trend \t", 3, 5, {"NOSUCH", "EQUVOL", "NOSUCH2"}));   // period type 4
  recs.push_back(Tpl("TREND", 2, 0, {"", "VOL"}));                            // same name: dropped
  recs.push_back(Tpl(" \r\n", 2, 0, {"", "VOL"}));                            // blank: dropped
  recs.push_back(Tpl("Bad", 11, 0, {}));                                      // count: dropped
  recs.push_back(Tpl("Neg", -1, 0, {}));
  FxtLayoutRecord full = Tpl("", 1, 0, {"EQUK"});
  std::memset(full.head, 'N', sizeof full.head);   // no terminator in the field
  recs.push_back(full);
  for (int i = 0; i < 54; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "T%02d", i);
    recs.push_back(Tpl(name, 1, 0, {""}));
  }
  ASSERT_EQ(60u, recs.size());
  WriteRecs("PriPack.dat", recs);
  // Of the first 50 records, 4 are dropped.
  EXPECT_EQ(46, LoadIndexTemplates());
  const FxtLayoutRecord& t = g_FxtTemplates[0];
  EXPECT_STREQ("Trend", t.head);
  EXPECT_EQ(4, t.period);
  EXPECT_STREQ("MA", t.names[0]);       // unknown in the main window
  EXPECT_STREQ("EQUVOL", t.names[1]);   // a special chart
  EXPECT_STREQ("MACD", t.names[2]);     // unknown below it
  EXPECT_EQ(std::string(31, 'N'), g_FxtTemplates[1].head);
  EXPECT_STREQ("", g_FxtTemplates[2].names[0]);   // no main-chart indicator stays so
  EXPECT_STREQ("T43", g_FxtTemplates[45].head);
  EXPECT_EQ(0, FindIndexTemplate("trend"));
  EXPECT_EQ(-1, FindIndexTemplate("T44"));
  // The rewritten file holds the clean records, the period raised by one.
  const std::string file = Read("PriPack.dat");
  ASSERT_EQ(46 * sizeof(FxtLayoutRecord), file.size());
  FxtLayoutRecord back;
  std::memcpy(&back, file.data(), sizeof back);
  EXPECT_EQ(5, back.period);
  EXPECT_STREQ("MACD", back.names[2]);
  // Unbound: -1 in memory, 0 in the file.
  g_FxtTemplates[0].period = -1;
  ASSERT_TRUE(SaveIndexTemplates());
  std::memcpy(&back, Read("PriPack.dat").data(), sizeof back);
  EXPECT_EQ(0, back.period);
}

TEST_F(TemplateFiles, BindingsOfKnownTemplatesOnly) {
  WriteRecs("PriPack.dat", std::vector<FxtLayoutRecord>{Tpl("Trend", 2, 0, {"", "VOL"}),
                                                       Tpl("Swing", 2, 0, {"", "VOL"})});
  ASSERT_EQ(2, LoadIndexTemplates());
  std::vector<TemplateBinding> b = {Bind(1, "600000", "swing"), Bind(0, "000001", "Gone"),
                                    Bind(0, " \t", "Trend"), Bind(0, "000002 ", " Trend"),
                                    Bind(1, "600000", "Trend")};
  TemplateBinding overlong = Bind(0, "", "Trend");
  std::memset(overlong.code, '9', sizeof overlong.code);
  b.push_back(overlong);
  WriteRecs("PriBand.dat", b);
  EXPECT_EQ(4, LoadTemplateBindings());
  EXPECT_STREQ("000002", g_TemplateBindings.entry[1].code);
  EXPECT_STREQ("Trend", g_TemplateBindings.entry[1].templateName);
  EXPECT_EQ(std::string(12, '9'), g_TemplateBindings.entry[3].code);
  // The first binding of the security decides.
  EXPECT_EQ(1, FindBoundTemplate(1, "600000"));
  EXPECT_EQ(0, FindBoundTemplate(0, "000002"));
  EXPECT_EQ(-1, FindBoundTemplate(0, "600000"));
  EXPECT_EQ(4 * sizeof(TemplateBinding), Read("PriBand.dat").size());
  // A malformed binding file: nothing loaded, nothing written.
  Write("PriBand.dat", "abc", 3);
  EXPECT_EQ(0, LoadTemplateBindings());
  EXPECT_EQ("abc", Read("PriBand.dat"));
}

}  // namespace
