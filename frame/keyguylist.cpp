// The keyboard wizard's list rows, recent results and type labels.
#include "frame/keyguylist.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/util/tradstr.h"
#include "platform/sys/cstring.h"

namespace {

// Builds the wizard's list rows from a searched text and remembers recent result codes.
// BuildKeyGuyRows fills the shared result arrays with codes, from the recent ones or from
// MatchKeyGuyText, has FormatKeyGuyRow write line and record, and in the big wizard joins a type
// label to the line. The arrays are one static object that the next build overwrites, so a row's
// position is good only until then.
std::vector<int> s_recent;

bool Starts(const char* code, const char* prefix) {
  return std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

const std::map<int, const char*>& TypeNames() {
  // Kinds of 20 and more are an extended market number plus 20, as FormatKeyGuyRow sets them:
  // market 31 gives 51. Kinds 1 and 2 are absent because GetKeyGuyTypeLabel splits them by code.
  static const std::map<int, const char*> kNames = {
      {3, "板块"}, {4, "指标"}, {5, "特殊指标"}, {6, "主图类型"}, {7, "功能键"}, {8, "市场类型"},
      {9, "功能键"}, {10, "功能键"}, {11, "专家系统"}, {12, "产品功能"},
      {24, "郑州期权"}, {25, "大连期权"}, {26, "上海期权"}, {27, "中金所期权"}, {28, "上证期权"},
      {29, "深证期权"}, {30, "基准外汇"}, {31, "交叉外汇"}, {32, "全球指数"}, {33, "国际贵金属"},
      {34, "伦敦金属"}, {35, "伦敦石油"}, {36, "纽约商品"}, {37, "纽约石油"}, {38, "芝加哥谷"},
      {39, "东京工业品"}, {40, "纽约期货"}, {42, "香港债券"}, {43, "香港股指期货"},
      {44, "香港金融期货"}, {45, "香港股票期货"}, {46, "香港期权"}, {47, "香港指数"},
      {48, "郑州商品"}, {49, "大连商品"}, {50, "上海商品"}, {51, "香港主板"}, {52, "香港权证"},
      {53, "开放式基金"}, {54, "货币型基金"}, {55, "券商理财产品"}, {56, "券商货币产品"},
      {57, "全球指数"}, {58, "宏观指标"}, {59, "马来期货"}, {60, "中国概念股"},
      {61, "美股知名公司"}, {62, "商品指数"}, {63, "B股转H股"}, {64, "股转系统"}, {65, "OTC品种"},
      {66, "上海黄金"}, {67, "中金所期货"}, {68, "香港创业板"}, {69, "香港基金"}, {70, "渤海商品"},
      {71, "大宗品种"}, {72, "大宗品种"}, {73, "大宗连续"}, {74, "国债预发行"}, {75, "上海黄金"},
      {76, "私募基金"}, {77, "券商理财产品"}, {78, "券商货币产品"}, {79, "私募基金"},
      {80, "主力期货合约"}, {81, "套利品种"}, {82, "中证指数"}, {83, "期权产品"}, {84, "期权产品"},
      {90, "扩展板块指数"}, {91, "港股通品种"}, {94, "美国股票"}, {96, "Cusdra商品"}};
  return kNames;
}

}  // namespace

KeyGuyResults& KeyGuyResultArrays() {
  static KeyGuyResults r;
  return r;
}

const std::vector<int>& KeyGuyRecent() { return s_recent; }

void PushKeyGuyRecent(int code) {
  if (code == kKgFuncRow) return;
  // An entry already present is erased before it goes in at the front, so codes stay unique:
  // pushing 7 onto 3, 7, 9 gives 7, 3, 9. The resize below then drops the oldest.
  auto it = std::find(s_recent.begin(), s_recent.end(), code);
  if (it != s_recent.end()) s_recent.erase(it);
  s_recent.insert(s_recent.begin(), code);
  if (s_recent.size() > static_cast<size_t>(kKeyGuyRecentMax)) s_recent.resize(kKeyGuyRecentMax);
}

void ClearKeyGuyRecent() { s_recent.clear(); }

std::string NormalizeKeyGuyText(const std::string& text) {
  // The first 19 characters, whole double-byte characters only.
  std::string t;
  int chars = 0;
  // Counts characters, not bytes, so 19 double-byte characters keep 38 bytes. A lead byte with
  // nothing after it passes as a single byte. Leading blanks still count toward the 19, since
  // trimming comes last.
  for (size_t i = 0; i < text.size() && chars < 19; ++chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t k = QelIsLeadByte(c) && i + 1 < text.size() ? 2 : 1;
    t.append(text, i, k);
    i += k;
  }
  // "。" is A1 A3 in GB.
  std::string out;
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (QelIsLeadByte(c) && i + 1 < t.size()) {
      if (c == 0xA1 && static_cast<unsigned char>(t[i + 1]) == 0xA3) out += '.';
      else out.append(t, i, 2);
      i += 2;
    } else {
      out += t[i++];
    }
  }
  const size_t b = out.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = out.find_last_not_of(' ');
  return out.substr(b, e - b + 1);
}

const char* KeyGuyTypeName(int kind) {
  auto it = TypeNames().find(kind);
  return it == TypeNames().end() ? "" : it->second;
}

std::string GetKeyGuyTypeLabel(int kind, const char* code) {
  if (!code) code = "";
  if (kind == 1) {
    // Longer prefixes must be tested before the shorter ones they begin with: 393001 is caught by
    // "393" ahead of "39", and 002001 by "002" ahead of "00".
    if (Starts(code, "393")) return "定制品种";
    if (Starts(code, "39")) return "深圳指数";
    if (Starts(code, "4") || Starts(code, "8")) return "股转系统";
    if (Starts(code, "30")) return "创业板";
    if (Starts(code, "002") || Starts(code, "003") || Starts(code, "004")) return "中小板";
    if (Starts(code, "00")) return "深圳A股";
    if (Starts(code, "2")) return "深圳B股";
    if (Starts(code, "03")) return "深圳权证";
    if (Starts(code, "15") || Starts(code, "16") || Starts(code, "17") || Starts(code, "18"))
      return "深圳基金";
    return "深圳其它";
  }
  if (kind == 2) {
    const long number = std::atol(code);
    if (Starts(code, "880")) return "板块指数";
    // Compares the code as a number: 000300 becomes 300 and 999999 exceeds the upper bound, so
    // both are indices, while 600000 goes on to the prefix tests.
    if (number > 989999 || number < 1000) return "上海指数";
    if (Starts(code, "6")) return "上海A股";
    if (Starts(code, "9")) return "上海B股";
    if (Starts(code, "58")) return "上海权证";
    if (Starts(code, "50") || Starts(code, "51")) return "上海基金";
    return "上海其它";
  }
  return KeyGuyTypeName(kind);
}

std::vector<KeyGuyShownRow> BuildKeyGuyRows(const KeyGuySource& src, const std::string& text,
                                            int fullMode, int marketKind, int indicatorOnly,
                                            int bigWizard) {
  KeyGuyResults& r = KeyGuyResultArrays();
  r.count = 0;
  std::vector<KeyGuyShownRow> shown;
  if (fullMode && (text.empty() || text == ".")) {
    for (int code : s_recent) r.codes[r.count++] = code;
  } else if (!text.empty()) {
    // MatchKeyGuyText strips a market prefix in place, so it gets a copy. The 38 bytes that
    // NormalizeKeyGuyText leaves at most fit here.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    r.count = MatchKeyGuyText(src, buf, fullMode, marketKind, kKeyGuyMaxCodes, r.codes,
                              indicatorOnly);
  }
  // Looks at the text before a prefix is stripped, so "HK.700" counts as letters.
  const int letters = !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
  for (int i = 0; i < r.count && i < kKeyGuyShownRows; ++i) {
    char line[kKeyGuyRowText];
    KeyGuyRow& row = r.rows[i];
    row = KeyGuyRow{-1, 0, {}};
    FormatKeyGuyRow(src, line, &row, r.codes[i], letters, bigWizard);
    // A code without text gives no shown row, yet position stays the index into r.codes and
    // r.rows, so it can differ from the row's place in the returned list.
    if (!line[0]) continue;
    KeyGuyShownRow s;
    s.colour = row.nColor;
    s.position = i;
    if (bigWizard) {
      char label[64];
      const char* t = ToTradStr(GetKeyGuyTypeLabel(row.nKind, row.acCode).c_str());
      std::snprintf(label, sizeof label, "%s", t ? t : "");
      const size_t len = std::strlen(line);
      char joined[256];
      // A line under 27 bytes is padded to 26 and its label right-aligned in 10 more; one of 27 or
      // 28 bytes gets four blanks; a longer one is followed by the label at once.
      if (len > 28) std::snprintf(joined, sizeof joined, "%-26s%s", line, label);
      else if (len < 27) std::snprintf(joined, sizeof joined, "%-26s%10s", line, label);
      else std::snprintf(joined, sizeof joined, "%-26s    %s", line, label);
      s.text = joined;
    } else {
      s.text = line;
    }
    shown.push_back(std::move(s));
  }
  return shown;
}
