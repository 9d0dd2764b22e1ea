// Security marks in mark.dat (keys, notes with line breaks, the name as default), mark and price
// colours, the number texts, the price unit, the grid tests, the text conversions and the
// account-id encoding.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "app/marks.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockmarks.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "datastore/hqdatamgr.h"
#include "platform/sys/profile.h"
#include "platform/wnd/msgbox.h"
#include "platform/win/winuser.h"
#include "store2_fixture.h"

namespace {

class Marks : public Store2Test {
 protected:
  std::string MarkFile() { return ReadBytes(UserPath("mark.dat")); }
  std::string Profile(const char* section, const char* key) {
    char path[MAX_PATH * 2], buf[256];
    GetMarkFilePath(path, sizeof path);
    GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, path);
    return buf;
  }
};

TEST_F(Marks, KeysOfDomesticAndExtendedSecurities) {
  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  LoadExtended({{3, 9, "10000001", "50ETF购"}, {2, 31, "00700", "腾讯"}});
  StockInfo* sh = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  StockInfo* sz = g_pHqDataMgr->FindStockByCodeInMarket("000001", 0);
  StockInfo* opt = g_pHqDataMgr->FindExtStock(9, "10000001");
  StockInfo* hk = g_pHqDataMgr->FindExtStock(31, "00700");
  ASSERT_TRUE(sh && sz && opt && hk);
  char key[32];
  GetGpMarkKey(sh, key, sizeof key);
  EXPECT_STREQ(key, "01600000");
  GetGpMarkKey(opt, key, sizeof key);
  EXPECT_STREQ(key, "09#10000001");

  SetGpMark(sh, 3);
  SetGpMark(sz, 12);
  SetGpMark(opt, 16);
  SetGpMark(hk, 0);
  SetGpMark(nullptr, 5);   // nothing for a missing security
  EXPECT_EQ(sh->nMark, 3);
  EXPECT_EQ(opt->nMark, 16);
  EXPECT_EQ(Profile("MARK", "01600000"), "3");
  EXPECT_EQ(Profile("MARK", "00000001"), "12");
  EXPECT_EQ(Profile("MARK", "09#10000001"), "16");
  EXPECT_EQ(Profile("MARK", "31#00700"), "0");

  // The store reads the same keys back at its next load.
  g_pHqDataMgr->LoadStockMarks();
  g_pHqDataMgr->LoadExtStockMarks();
  EXPECT_EQ(g_pHqDataMgr->FindStockByCodeInMarket("000001", 0)->nMark, 12);
  EXPECT_EQ(g_pHqDataMgr->FindExtStock(9, "10000001")->nMark, 16);
}

TEST_F(Marks, NotesKeepLineBreaksThroughTheStoredForm) {
  StockInfo s = Stock("600000", "浦发银行", 1);
  std::string note;
  // No text mark: nothing.
  EXPECT_EQ(GetGpMarkText(note, &s, FALSE, FALSE), 0);
  EXPECT_EQ(GetGpMarkText(note, nullptr, FALSE, FALSE), 0);

  SetGpMarkText(&s, "line one\r\nline two\r\n\r\nend");
  EXPECT_EQ(s.nMark, kMarkTypeText);
  EXPECT_EQ(Profile("MARK", "01600000"), "7");
  EXPECT_EQ(Profile("TIP", "01600000"), "line one#$line two#$#$end");
  EXPECT_EQ(MarkFile().find("line one\r"), std::string::npos);
  ASSERT_EQ(GetGpMarkText(note, &s, FALSE, FALSE), 1);
  EXPECT_EQ(note, "line one\r\nline two\r\n\r\nend");

  // A "#$" typed into the note comes back as a line break.
  SetGpMarkText(&s, "a#$b");
  ASSERT_EQ(GetGpMarkText(note, &s, TRUE, FALSE), 1);
  EXPECT_EQ(note, "a\r\nb");

  // With the name: name, code, the hint for display, the note.
  ASSERT_EQ(GetGpMarkText(note, &s, TRUE, TRUE), 1);
  EXPECT_EQ(note, std::string("浦发银行(600000)") + Trad("标记文字(选中品种按Ctrl+Q修改)\r\n") + "a\r\nb");

  // A short read is capped at 1000 characters, a long one is not.
  SetGpMarkText(&s, std::string(3000, 'x').c_str());
  ASSERT_EQ(GetGpMarkText(note, &s, TRUE, FALSE), 1);
  EXPECT_EQ(note.size(), 999u);
  ASSERT_EQ(GetGpMarkText(note, &s, FALSE, FALSE), 1);
  EXPECT_EQ(note.size(), 3000u);

  // A text mark without its [TIP] entry shows the name.
  StockInfo other = Stock("600004", "白云机场", 1);
  SetGpMark(&other, kMarkTypeText);
  ASSERT_EQ(GetGpMarkText(note, &other, FALSE, FALSE), 1);
  EXPECT_EQ(note, "白云机场");
}

TEST_F(Marks, MarkSymbolsAndColours) {
  struct Row {
    int type;
    const char* symbol;
    int slot;          // -1: the fixed colour
    COLORREF fixed;
  } rows[] = {
      {1, "(1)", -1, RGB(0, 255, 255)}, {2, "(2)", 3, 0},  {3, "(3)", 14, 0},
      {4, "(4)", -1, RGB(0, 128, 255)}, {5, "(5)", -1, RGB(128, 128, 0)},
      {6, "(6)", -1, RGB(128, 0, 128)}, {7, "T", 31, 0},   {8, "(7)", -1, RGB(0, 128, 128)},
      {9, "(8)", 6, 0},  {10, "(9)", 9, 0}, {11, "A", 31, 0}, {12, "B", 3, 0},
      {13, "D", -1, RGB(0, 128, 255)}, {14, "S", 6, 0}, {15, "V", 18, 0}, {16, "Z", 31, 0},
      {0, "", 31, 0},    {17, "", 31, 0}, {-1, "", 31, 0},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(GetMarkSymbol(r.type), r.symbol) << r.type;
    EXPECT_EQ(GetMarkColor(r.type), r.slot < 0 ? r.fixed : GetSchemeColor(r.slot)) << r.type;
  }
}

TEST_F(Marks, PriceColourThresholds) {
  // Set C: the up, down, level and chart-text colours all differ.
  const ColorScheme saved = g_CurrentScheme;
  GetBuiltinScheme(2, &g_CurrentScheme);
  CopyCurrentSchemeToLive();
  const COLORREF up = GetSchemeColor(26), down = GetSchemeColor(27), level = GetSchemeColor(28),
                 text = GetSchemeColor(9);
  ASSERT_EQ((std::set<COLORREF>{up, down, level, text}).size(), 4u);
  struct Row {
    float value, reference;
    int decimals;
    COLORREF want;
  } rows[] = {
      {0.00009f, 0.0f, 4, level}, {0.000095f, 0.0f, 4, up},   {-0.00009f, 0.0f, 4, level},
      {-0.000095f, 0.0f, 4, down}, {0.0001f, 0.0f, 2, level}, {0.000095f, 0.0f, 2, level},
      {0.00011f, 0.0f, 2, up},     {10.0f, 10.02f, 2, down},  {10.0f, 10.0f, 3, level},
      {10.0001f, 10.0f, 4, up},    {10.0f, 10.0001f, 4, down}, {10.00004f, 10.0f, 4, level},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GetPriceColor(r.value, r.reference, FALSE, r.decimals), r.want)
        << r.value << " vs " << r.reference << " d" << r.decimals;
  EXPECT_EQ(GetPriceColor(5.0f, 5.0f, TRUE, 2), text);
  EXPECT_EQ(GetPriceColor(6.0f, 5.0f, TRUE, 2), up);
  g_CurrentScheme = saved;
  CopyCurrentSchemeToLive();
}

TEST_F(Marks, NumberTexts) {
  struct Row {
    float value;
    int decimals, kind;
    const char* want;
  } rows[] = {
      {-0.5f, 2, 2, "-0.50"},   {0.00005f, 2, 2, "0.00"},  {1.5f, 2, 2, "+1.50"},
      {12.345f, 1, 1, "12.3%"}, {3.0f, 0, 0, "3"},        {2.5f, 3, 0, "2.500"},
      {1.23456f, 5, 2, "+1.23456"}, {7.0f, 4, 1, "7.0000%"}, {1.0f, 9, 0, "1.00"},
      // Exact halves round to even, as printf does; a negative zero keeps its sign.
      {0.125f, 2, 0, "0.12"},   {0.375f, 2, 0, "0.38"},   {2.5f, 0, 0, "2"},
      {-0.0f, 2, 0, "-0.00"},   {2.675f, 2, 0, "2.67"},   // 2.67499995 in single precision
      // A field longer than 20 characters is cut at 20.
      {123456789012345678.0f, 2, 0, "123456790519087104.0"},
  };
  for (const Row& r : rows)
    EXPECT_STREQ(FormatNumberEx(r.value, r.decimals, r.kind), r.want)
        << r.value << " " << r.decimals << " " << r.kind;

  // Within the buffer's size: the sign moves the text right and a full buffer gives up its last
  // character, but never its only one; "%" needs room of its own.
  struct Suffix {
    int kind;
    BOOL positive;
    const char* text;
    size_t size;
    const char* want;
  } suffixes[] = {
      {2, TRUE, "12.50", 6, "+12.5"}, {2, FALSE, "  4.00 ", 16, "4.00"}, {1, FALSE, "1.00", 5, "1.00"},
      {1, FALSE, "1.00", 6, "1.00%"}, {2, TRUE, "", 1, ""},              {2, TRUE, "5", 2, "5"},
      {2, TRUE, "5", 3, "+5"},
  };
  for (const Suffix& x : suffixes) {
    char buf[32] = {};
    std::snprintf(buf, sizeof buf, "%s", x.text);
    AddNumberSuffix(x.kind, x.positive, buf, x.size);
    EXPECT_STREQ(buf, x.want) << x.text << " in " << x.size;
  }
}

TEST_F(Marks, PriceUnits) {
  LoadStore({Stock("000002", "万科A", 0), Stock("159901", "深100ETF", 0), Stock("112001", "债券", 0)},
            {Stock("600000", "浦发银行", 1), Stock("010107", "国债", 1)});
  LoadExtended({{3, 47, "IF1509", "沪深"}, {3, 28, "SR509", "白糖"}});
  StockInfo* ext4 = g_pHqDataMgr->FindExtStock(47, "IF1509");
  StockInfo* ext2 = g_pHqDataMgr->FindExtStock(28, "SR509");
  ASSERT_TRUE(ext4 && ext2);
  ext4->nExtDecimals = 4;
  ext2->nExtDecimals = 2;
  auto dom = [](int market, const char* code) {
    return g_pHqDataMgr->FindStockByCodeInMarket(code, market);
  };
  EXPECT_EQ(GetPriceUnit(nullptr), 100);
  EXPECT_EQ(GetPriceUnit(ext4), 10000);
  EXPECT_EQ(GetPriceUnit(ext2), 100);
  EXPECT_EQ(GetPriceUnit(dom(0, "000002")), 100);
  EXPECT_EQ(GetPriceUnit(dom(0, "159901")), 1000);   // three decimals
  EXPECT_EQ(GetPriceUnit(dom(0, "112001")), 1000);
  EXPECT_EQ(GetPriceUnit(dom(1, "600000")), 100);
  EXPECT_EQ(GetPriceUnit(dom(1, "010107")), 1000);   // a bond class
}

TEST_F(Marks, GridColumnsAndKeyPaging) {
  for (auto [column, want] :
       {std::pair{0, 1}, {12, 1}, {13, 0}, {14, 1}, {40, 0}, {41, 0}, {49, 1}, {50, 0}, {88, 0},
        {89, 1}, {99, 1}, {100, 0}, {106, 0}, {107, 1}, {109, 1}, {110, 0}, {119, 1}, {120, 0},
        {166, 0}, {167, 1}, {174, 1}, {175, 0}, {203, 0}, {204, 1}, {272, 1}, {273, 0},
        {280, 0}, {281, 1}, {289, 1}, {290, 0}, {317, 0}, {318, 1}, {319, 1}, {320, 0}})
    EXPECT_EQ(IsServerSortColumn(column), want) << column;
  for (auto [column, kind, want] :
       {std::tuple{50, 38, 1}, {299, 39, 1}, {49, 38, 0}, {300, 39, 0}, {10, 300, 1},
        {10, 317, 1}, {10, 318, 0}, {10, 101, 1}, {10, 288, 1}, {100, 37, 0}})
    EXPECT_EQ(IsSpecialGridCol(column, kind), want) << column << "/" << kind;
  for (auto [hostSort, column, listType, want] :
       {std::tuple{TRUE, 14, 0, 1}, {FALSE, 14, 0, 0}, {TRUE, 13, 0, 0}, {TRUE, 14, 15, 0},
        {TRUE, 14, 38, 0}, {TRUE, 14, -1, 0}, {TRUE, 14, 39, 1}})
    EXPECT_EQ(ShouldKeyGuyTakeKey(GridSortState{hostSort, column, listType}), want)
        << hostSort << " " << column << " " << listType;
}

TEST_F(Marks, AutoPageQuestion) {
  UserSettings.AutoPageTime = 12;
  EXPECT_TRUE(ConfirmAutoPage(nullptr));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("您确认自动换页吗?(换页间隔:12秒)"));
  QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDCANCEL; });
  EXPECT_FALSE(ConfirmAutoPage(nullptr));
}

TEST_F(Marks, TextConversionsAndAccountArgument) {
  const std::string big5 = Trad("行情");
  const std::string utf8 = AnsiToUtf8(big5.c_str());
  EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"行情"));
  EXPECT_EQ(Utf8ToAnsi(utf8.c_str()), big5);
  EXPECT_EQ(AnsiToUtf8(nullptr), "");

  std::snprintf(g_PredInputs.szTradeAccount, sizeof g_PredInputs.szTradeAccount, "abc");
  EXPECT_EQ(MakeBase64AccountArg(), "LUZhYmM=");   // "-Fabc"
  g_PredInputs.szTradeAccount[0] = 0;
  EXPECT_EQ(MakeBase64AccountArg(), "LUY=");
}

TEST_F(Marks, AccountIdEncodingIsDecodable) {
  char out[64];
  EXPECT_EQ(EncodeImAccountId("12345", out, sizeof out), 6);   // rounded up to even
  EXPECT_EQ(std::strlen(out), 6u);
  std::string first = out;
  EncodeImAccountId("12345", out, sizeof out);
  EXPECT_EQ(first, out);
  // A missing second character counts as "_".
  char padded[64];
  EncodeImAccountId("12345_", padded, sizeof padded);
  EXPECT_EQ(first, padded);
  EXPECT_EQ(EncodeImAccountId("1234567", out, 8), 0);   // no room for 8 characters and the zero

  // The receiver decodes pair by pair: at each position, distinct pairs of the alphabet give
  // distinct outputs, and every output character lies in the 66 symbols above the base.
  const std::string alphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ]^_`abcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(alphabet.size(), 66u);
  for (int pos : {0, 3}) {
    std::set<std::string> seen;
    for (char a : alphabet)
      for (char b : alphabet) {
        std::string acc(static_cast<size_t>(pos) * 2, '0');
        acc += a;
        acc += b;
        ASSERT_EQ(EncodeImAccountId(acc.c_str(), out, sizeof out), static_cast<int>(acc.size()));
        std::string pair(out + pos * 2, 2);
        for (char c : pair) {
          EXPECT_GE(c, '0');
          EXPECT_LT(c, '0' + 66);
        }
        seen.insert(pair);
      }
    EXPECT_EQ(seen.size(), 66u * 66u) << pos;
  }
  // Characters outside the alphabet take one fixed symbol.
  char x1[8], x2[8];
  EncodeImAccountId("a!", x1, sizeof x1);
  EncodeImAccountId("a@", x2, sizeof x2);
  EXPECT_STREQ(x1, x2);
}

TEST_F(Marks, DataEngineQueryIsEmptyWithoutTheEngine) {
  EXPECT_EQ(SynCallTQL("req", "param"), "");
}

}  // namespace
