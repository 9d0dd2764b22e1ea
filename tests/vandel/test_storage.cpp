// The user's side of the engine: parameter values per period kept in the parameter file, formula
// edits in place (records keep their addresses and numbers), deletion marks, the user's formula
// file across restarts, and the .tni export and import.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vandel_test_util.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// A program folder holding the shipped file, and a user folder of its own.
struct Folders {
  vt::TempDir program, user;
  Folders() {
    std::filesystem::copy_file(std::string(QEL_PROGRAM_DIR) + "/vandel/system.fml",
                               program.Path() + "/vandel/system.fml",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(user.Path() + "/vandel");  // the engine makes it when it writes
  }
  std::unique_ptr<CMainCalcInterface> Engine() const {
    auto e = std::make_unique<CMainCalcInterface>();
    EXPECT_TRUE(e->Init(program.Path().c_str(), user.Path().c_str(), "", ""));
    return e;
  }
  std::string UserFile(const char* name) const { return user.Path() + "/vandel/" + name; }
};

std::vector<float> Line(CMainCalcInterface& e, BYTE kind, int no, int line,
                        const std::vector<CalcBarRecord>& bars, short period = 4) {
  vt::Calc c(e);
  int n = static_cast<int>(bars.size());
  c->SetData("600000", 1, period, bars.data(), n, 0, 0);
  vt::Outputs o(c, n);
  if (c->Calc(kind, no, o.Get(), 0, nullptr, nullptr) != n) return {};
  return std::vector<float>(o[line], o[line] + n);
}

TEST(Storage, ParameterOfOnePeriodSurvivesARestart) {
  Folders f;
  auto bars = vt::MakeSeries(300);
  std::vector<float> dayBefore, weekBefore;
  {
    auto e = f.Engine();
    tag_INDEXINFO* macd = e->GetIndexInfo(0, "MACD");
    int no = macd->nIndexNo;
    dayBefore = Line(*e, 0, no, 0, bars, 4);
    weekBefore = Line(*e, 0, no, 0, bars, 5);
    VandelSetParamValue(macd, 0, 5, 8);  // SHORT of the week period only
    for (int p = 0; p < VANDEL_PERIODS; ++p)
      EXPECT_EQ(p == 5 ? 8.0f : 12.0f, VandelGetParamValue(macd, 0, p)) << p;
    EXPECT_EQ(dayBefore, Line(*e, 0, no, 0, bars, 4));
    EXPECT_NE(weekBefore, Line(*e, 0, no, 0, bars, 5));
  }  // the engine keeps the values as it goes
  ASSERT_TRUE(std::filesystem::exists(f.UserFile("params.json")));
  auto e = f.Engine();
  tag_INDEXINFO* macd = e->GetIndexInfo(0, "MACD");
  for (int p = 0; p < VANDEL_PERIODS; ++p)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(p == 5 && k == 0 ? 8.0f : macd->aParam[k].fDefault, VandelGetParamValue(macd, k, p));
  EXPECT_EQ(dayBefore, Line(*e, 0, macd->nIndexNo, 0, bars, 4));

  // Back to the default: the file keeps nothing for it.
  VandelSetParamValue(macd, 0, 5, 12);
  e->StopAllCalc();
  EXPECT_EQ(std::string::npos, Slurp(f.UserFile("params.json")).find("MACD"));

  // No file is written while nothing differs.
  Folders quiet;
  quiet.Engine().reset();
  EXPECT_FALSE(std::filesystem::exists(quiet.UserFile("params.json")));
}

TEST(Storage, ParameterFileFaultsAreSkipped) {
  Folders f;
  std::filesystem::create_directories(f.user.Path() + "/vandel");
  Spit(f.UserFile("params.json"),
       R"({"version":1,"formulas":[
          {"kind":0,"name":"KDJ","params":{"N":{"4":20,"99":7,"x":3,"5":"a"},"NOPE":{"4":1}}},
          {"kind":9,"name":"KDJ","params":{}},
          {"kind":0,"name":"UNKNOWN","params":{"N":{"4":1}}},
          "junk"]})");
  auto e = f.Engine();
  const tag_INDEXINFO* kdj = e->GetIndexInfo(0, "KDJ");
  EXPECT_EQ(20.0f, VandelGetParamValue(kdj, 0, 4));
  EXPECT_EQ(9.0f, VandelGetParamValue(kdj, 0, 5));

  Folders g;
  std::filesystem::create_directories(g.user.Path() + "/vandel");
  Spit(g.UserFile("params.json"), "{not json");
  auto e2 = g.Engine();
  EXPECT_EQ(9.0f, VandelGetParamValue(e2->GetIndexInfo(0, "KDJ"), 0, 4));
}

const char kMyFormula[] =
    "#FORMULA MYMA\n#KIND 0\n#DESC 我的均线\n#PARAM N 1 100 7\n#NOTE 用法\nM:MA(CLOSE,N),COLORRED;\n#END\n";

TEST(Storage, EditsKeepAddressesAndNumbers) {
  Folders f;
  auto bars = vt::MakeSeries(200);
  auto e = f.Engine();
  const int before = e->GetIndexNum(0);
  tag_INDEXINFO* base = (*e)[0];

  VandelCompileError err{};
  int my = e->AddFormula(kMyFormula, &err);
  ASSERT_EQ(before, my) << err.acMessage;
  tag_INDEXINFO* rec = e->GetIndexInfo(0, my);
  EXPECT_EQ(0u, rec->dwFlags & IOF_SYSTEM);
  EXPECT_STREQ("我的均线", rec->acDesc);
  EXPECT_STREQ("用法", e->GetIndexNote(0, my));
  EXPECT_EQ(base, (*e)[0]);
  EXPECT_EQ(-1, e->AddFormula(kMyFormula, &err));  // the name is taken
  EXPECT_GT(std::strlen(err.acMessage), 0u);

  // The block comes back as it went in.
  int need = e->GetFormulaText(0, my, nullptr, 0);
  std::vector<char> text(need);
  ASSERT_EQ(need, e->GetFormulaText(0, my, text.data(), need));
  CMainCalcInterface other;
  vt::TempDir od;
  od.WriteFormulaFile(text.data());
  ASSERT_TRUE(other.Init(od.Path().c_str(), "", "", ""));
  EXPECT_EQ(Line(*e, 0, my, 0, bars), Line(other, 0, 0, 0, bars));

  // A per-period value, then an edit: the record stays where it is, the value stays with the
  // parameter's name.
  VandelSetParamValue(rec, 0, 4, 3);
  std::string edited = "#FORMULA MYMA2\n#KIND 0\n#PARAM M 1 9 2\n#PARAM N 1 100 7\n"
                       "M1:MA(CLOSE,N)+M;\nM2:C;\n#END\n";
  ASSERT_TRUE(e->ModifyFormula(0, my, edited.c_str(), &err)) << err.acMessage;
  EXPECT_EQ(rec, e->GetIndexInfo(0, my));
  EXPECT_STREQ("MYMA2", rec->acName);
  EXPECT_EQ(2, +rec->nLineNum);
  EXPECT_EQ(3.0f, VandelGetParamValue(rec, 1, 4));
  EXPECT_EQ(2.0f, VandelGetParamValue(rec, 0, 4));
  EXPECT_EQ(-1, e->GetIndexNo(0, "MYMA"));

  // Refused edits change nothing and say where.
  EXPECT_FALSE(e->ModifyFormula(0, my, "#FORMULA MYMA2\n#KIND 0\nM1:MA(CLOSE;\n#END\n", &err));
  EXPECT_EQ(1, +err.nLine);
  EXPECT_FALSE(e->ModifyFormula(0, my, "#FORMULA MACD\n#KIND 0\nX:C;\n#END\n", &err));  // taken
  EXPECT_FALSE(e->ModifyFormula(0, my, "#FORMULA MYMA2\n#KIND 1\nX:C;\n#END\n", &err));  // kind
  EXPECT_FALSE(e->ModifyFormula(0, my, "#FORMULA A\n#KIND 0\nX:C;\n#END\n#FORMULA B\n#KIND 0\nX:C;\n#END\n", &err));
  ASSERT_TRUE(e->ModifyFormula(0, my, "#FORMULA S\n#KIND 0\n#OPTION 0x10041\nX:C;\n#END\n", &err));
  EXPECT_EQ(IOF_BARBYBAR, rec->dwFlags & (IOF_SYSTEM | IOF_COMPILEFAIL | IOF_BARBYBAR));  // the engine's flags stay its own
  ASSERT_TRUE(e->ModifyFormula(0, my, edited.c_str(), &err));

  // Deleting marks the record; every number stays; shipped formulas are not deleted.
  int other2 = e->AddFormula("#FORMULA LAST\n#KIND 0\nX:C;\n#END\n", &err);
  ASSERT_EQ(my + 1, other2);
  EXPECT_TRUE(e->DeleteFormula(0, my));
  EXPECT_NE(0u, rec->dwFlags & IOF_DELETED);
  EXPECT_FALSE(e->DeleteFormula(0, my));
  EXPECT_EQ(my + 2, e->GetIndexNum(0));
  EXPECT_STREQ("LAST", e->GetIndexInfo(0, other2)->acName);
  vt::Calc c(*e);
  c->SetData("1", 0, 4, bars.data(), 200, 0, 0);
  vt::Outputs o(c, 200, 2);
  EXPECT_EQ(-1, c->Calc(0, my, o.Get(), 0, nullptr, nullptr));
  EXPECT_FALSE(e->DeleteFormula(0, e->GetIndexNo(0, "MACD")));
  EXPECT_FALSE(e->ModifyFormula(0, my, edited.c_str(), &err));  // deleted
  // The name is free again.
  EXPECT_EQ(my + 2, e->AddFormula(edited.c_str(), &err));
  EXPECT_EQ(my + 2, e->GetIndexNo(0, "MYMA2"));
}

TEST(Storage, UserFormulasAndEditsSurviveARestart) {
  Folders f;
  auto bars = vt::MakeSeries(200);
  int my = 0, macdNo = 0;
  std::vector<float> mine, editedMacd;
  {
    auto e = f.Engine();
    VandelCompileError err{};
    my = e->AddFormula(kMyFormula, &err);
    ASSERT_GE(my, 0);
    int gone = e->AddFormula("#FORMULA GONE\n#KIND 1\nX:C>O;\n#END\n", &err);
    ASSERT_GE(gone, 0);
    ASSERT_TRUE(e->DeleteFormula(1, gone));
    macdNo = e->GetIndexNo(0, "MACD");
    ASSERT_TRUE(e->ModifyFormula(0, macdNo,
                                 "#FORMULA MACD\n#KIND 0\n#PARAM SHORT 2 200 6\nDIF:EMA(C,SHORT);\n#END\n",
                                 &err));
    mine = Line(*e, 0, my, 0, bars);
    editedMacd = Line(*e, 0, macdNo, 0, bars);
  }
  auto e = f.Engine();
  EXPECT_EQ(my, e->GetIndexNo(0, "MYMA"));
  EXPECT_EQ(mine, Line(*e, 0, my, 0, bars));
  EXPECT_EQ(macdNo, e->GetIndexNo(0, "MACD"));  // the edit takes the shipped formula's place
  EXPECT_NE(0u, e->GetIndexInfo(0, macdNo)->dwFlags & IOF_SYSTEM);
  EXPECT_EQ(editedMacd, Line(*e, 0, macdNo, 0, bars));
  EXPECT_EQ(1, +e->GetIndexInfo(0, macdNo)->nParamNum);
  EXPECT_EQ(-1, e->GetIndexNo(1, "GONE"));  // deleted formulas are not kept

  // A damaged user file is set aside, not overwritten; the shipped set still loads.
  Spit(f.UserFile("user.json"), "{\"formulas\":[");
  auto e2 = f.Engine();
  EXPECT_EQ(-1, e2->GetIndexNo(0, "MYMA"));
  EXPECT_TRUE(std::filesystem::exists(f.UserFile("user.json.bad")));
}

TEST(Storage, ExportImportIntoAFreshEngine) {
  Folders a, b;
  auto bars = vt::MakeSeries(300);
  auto ea = a.Engine();
  VandelCompileError err{};
  int my = ea->AddFormula(
      "#FORMULA 我的指标\n#KIND 0\n#DESC 说明\n#PARAM N 1 100 9\n#REFLINE 0 50\n"
      "A:EMA(C,N);\nB:IF(C>A,1,0),NODRAW;\nDRAWTEXT(B,C,'上');\n#END\n",
      &err);
  ASSERT_GE(my, 0) << err.acMessage;
  std::string tni = a.user.Path() + "/mine.tni";
  BYTE kind = 0;
  int number = my;
  ASSERT_TRUE(ea->AutoImportExport(1, "", tni.c_str(), kind, number));

  auto eb = b.Engine();
  BYTE gotKind = 9;
  int gotNo = -1;
  ASSERT_TRUE(eb->AutoImportExport(0, "", tni.c_str(), gotKind, gotNo));
  EXPECT_EQ(0, gotKind);
  EXPECT_EQ(eb->GetIndexNo(0, "我的指标"), gotNo);
  for (int line = 0; line < 2; ++line)
    EXPECT_EQ(Line(*ea, 0, my, line, bars), Line(*eb, 0, gotNo, line, bars));
  const tag_INDEXINFO* ra = ea->GetIndexInfo(0, my);
  const tag_INDEXINFO* rb = eb->GetIndexInfo(0, gotNo);
  EXPECT_EQ(0, std::memcmp(&ra->aParam, &rb->aParam, sizeof ra->aParam));
  EXPECT_EQ(0, std::memcmp(&ra->aLine, &rb->aLine, sizeof ra->aLine));
  EXPECT_EQ(2, +rb->nRefLineNum);
  // It is the user's formula now, kept across a restart.
  eb.reset();
  eb = b.Engine();
  EXPECT_GE(eb->GetIndexNo(0, "我的指标"), 0);
  // Importing the same name again replaces it in place.
  int again = -1;
  ASSERT_TRUE(eb->AutoImportExport(0, "", tni.c_str(), gotKind, again));
  EXPECT_EQ(eb->GetIndexNo(0, "我的指标"), again);
  EXPECT_EQ(1, [&] {
    int n = 0;
    for (int i = 0; i < eb->GetIndexNum(0); ++i)
      if (!std::strcmp(eb->GetIndexInfo(0, i)->acName, "我的指标")) ++n;
    return n;
  }());

  // Damaged files are refused and change nothing.
  std::string good = Slurp(tni);
  auto refused = [&](const std::string& text) {
    std::string bad = b.user.Path() + "/bad.tni";
    Spit(bad, text);
    int before = eb->GetIndexNum(0);
    BYTE k = 0;
    int n = 0;
    bool ok = eb->AutoImportExport(0, "", bad.c_str(), k, n);
    return !ok && eb->GetIndexNum(0) == before;
  };
  EXPECT_TRUE(refused(good.substr(0, good.size() / 2)));  // truncated
  std::string flipped = good;
  size_t at = flipped.find("EMA(C,N)");
  ASSERT_NE(std::string::npos, at);
  flipped[at + 4] = 'O';  // EMA(O,N): still a formula, but not the one written
  EXPECT_TRUE(refused(flipped));
  std::string noCheck = good;
  noCheck.replace(noCheck.find("\"check\""), 7, "\"chekk\"");
  EXPECT_TRUE(refused(noCheck));
  EXPECT_TRUE(refused(""));
  EXPECT_TRUE(refused("[1,2,3]"));
  BYTE k = 0;
  int n = 0;
  EXPECT_FALSE(eb->AutoImportExport(0, "", (b.user.Path() + "/none.tni").c_str(), k, n));
  k = 0;
  n = 9999;
  EXPECT_FALSE(eb->AutoImportExport(1, "", tni.c_str(), k, n));  // no such formula
  n = 0;
  EXPECT_FALSE(eb->AutoImportExport(1, "", "/nonexistent/folder/x.tni", k, n));
}

TEST(Storage, LimitedEngineKeepsItsFormulaSet) {
  Folders f;
  CMainCalcInterface e;
  e.SetSysLimited(0, 1, 20240301, 0, nullptr, nullptr);
  ASSERT_TRUE(e.Init(f.program.Path().c_str(), f.user.Path().c_str(), "", ""));
  EXPECT_TRUE(e.IsSysLimited());
  VandelCompileError err{};
  EXPECT_EQ(-1, e.AddFormula(kMyFormula, &err));
  int macd = e.GetIndexNo(0, "MACD");
  EXPECT_FALSE(e.ModifyFormula(0, macd, "#FORMULA MACD\n#KIND 0\nX:C;\n#END\n", &err));
  BYTE kind = 0;
  EXPECT_FALSE(e.AutoImportExport(1, "", (f.user.Path() + "/x.tni").c_str(), kind, macd));
  // Parameters stay editable and are kept.
  VandelSetParamValue(e.GetIndexInfo(0, macd), 1, 4, 30);
  e.StopAllCalc();
  EXPECT_NE(std::string::npos, Slurp(f.UserFile("params.json")).find("MACD"));
}

}  // namespace

namespace {

// Names become file names and bodies are text: a path character (outside a GB character) or a
// control byte is refused; a GB character whose trail byte is 0x5C is not a backslash.
TEST(Storage, FormulaTextIsCheckedAsText) {
  Folders f;
  auto e = f.Engine();
  VandelCompileError err{};
  struct Case {
    const char* name;
    const char* body;
    bool ok;
  } cases[] = {{"A\\B", "X:C;", false}, {"A/B", "X:C;", false},  {"..\\..\\X", "X:C;", false},
               {"A:B", "X:C;", false},  {"A*", "X:C;", false},    {"BIN", "X:C;\x01\x02", false},
               {"俓线", "X:C;", true},  {"TAB", "X:C;\t", true}};
  for (const Case& c : cases) {
    std::string block = std::string("#FORMULA ") + c.name + "\n#KIND 0\n" + c.body + "\n#END\n";
    EXPECT_EQ(c.ok, e->AddFormula(block.c_str(), &err) >= 0) << c.name << " " << err.acMessage;
  }
  // The editor's test compiles and keeps nothing; a fault comes with its line and column.
  const int count = e->GetIndexNum(0);
  EXPECT_TRUE(e->CheckFormula("#FORMULA NEW1\n#KIND 0\nX:MA(C,5);\n#END\n", &err));
  EXPECT_FALSE(e->CheckFormula("#FORMULA NEW1\n#KIND 0\nX:C;\nY:MA(C,;\n#END\n", &err));
  EXPECT_EQ(2, err.nLine);
  EXPECT_EQ(count, e->GetIndexNum(0));
  EXPECT_LT(e->GetIndexNo(0, "NEW1"), 0);
  // A formula asking for a library or program is no formula text.
  EXPECT_FALSE(e->CheckFormula("#FORMULA NEW2\n#KIND 0\nX:CALLDLL(1,C,C,C);\n#END\n", &err));
  EXPECT_EQ(1, err.nLine);
}

// A user formula that no longer compiles loads with 0x40; its export does not import elsewhere,
// and the refusal says where; oversized and binary files are refused with a reason.
TEST(Storage, ImportsSayWhyTheyAreRefused) {
  Folders a, b;
  std::filesystem::create_directories(a.user.Path() + "/vandel");
  Spit(a.UserFile("user.json"),
       R"({"version":1,"formulas":[{"kind":0,"name":"BROKEN","desc":"","type":0,"group":0,)"
       R"("draw":0,"option":0,"params":[],"reflines":[],"precision":0,"decimals":0,"note":"",)"
       R"("body":"X:C;\nY:MA(C,;"}]})");
  auto ea = a.Engine();
  const int broken = ea->GetIndexNo(0, "BROKEN");
  ASSERT_GE(broken, 0);
  EXPECT_NE(0u, ea->GetIndexInfo(0, broken)->dwFlags & IOF_COMPILEFAIL);
  std::string tni = a.user.Path() + "/broken.tni";
  BYTE kind = 0;
  int number = broken;
  ASSERT_TRUE(ea->AutoImportExport(1, "", tni.c_str(), kind, number));

  auto eb = b.Engine();
  const int before = eb->GetIndexNum(0);
  VandelCompileError err{};
  EXPECT_FALSE(eb->ImportFormula(tni.c_str(), kind, number, &err));
  EXPECT_EQ(2, err.nLine);
  EXPECT_GT(err.nColumn, 0);
  std::string big = b.user.Path() + "/big.tni";
  Spit(big, std::string((1 << 20) + 1, ' '));
  EXPECT_FALSE(eb->ImportFormula(big.c_str(), kind, number, &err));
  EXPECT_STREQ("公式文件过大", err.acMessage);
  std::string bin = b.user.Path() + "/bin.tni";
  Spit(bin, std::string("\x7f" "ELF\x02\x01\x01\x00\x00", 9));
  EXPECT_FALSE(eb->ImportFormula(bin.c_str(), kind, number, &err));
  EXPECT_STREQ("不是公式文件", err.acMessage);
  EXPECT_EQ(before, eb->GetIndexNum(0));
  EXPECT_FALSE(std::filesystem::exists(b.UserFile("user.json")));
}

}  // namespace
