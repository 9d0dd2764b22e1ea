// The information items of the internal command links, parsed and handed to the information
// library and the information-centre views.
#include "info/data/infoitems.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/ostrid/ostrid.h"
#include "app/util/urlencode.h"
#include "app/util/appmsgbox.h"

namespace {

// Turns the text of a command link into a message to an information-centre view or into a title
// record shown by the information library. Links with "_" are cut into numbers by SplitInfoFields,
// while content links with "|" become a record in ParseInfoContent. The view openers post through
// g_poster, so SetInfoViewPoster has to run first; until then they return FALSE. The other openers
// check their numbers, obtain an InfoTitleRec and pass it to INFO_ShowFunc.
InfoViewPoster g_poster;

// Empty pieces are kept so that field positions stay fixed: "a||b" gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

BOOL ShowTitle(const InfoTitleRec& t) {
  return INFO_ShowFunc(INFO_FUNC_SHOWITEM, &t, sizeof t) ? TRUE : FALSE;
}

}  // namespace

void SetInfoViewPoster(InfoViewPoster poster) { g_poster = std::move(poster); }

int SplitInfoFields(const char* text, int* fields, int max) {
  if (!text) return 0;
  const std::vector<std::string> parts = SplitAt(text, '_');
  int n = 0;
  // Starting at 1 passes over the command word: "info_3_12_7" fills 3, 12 and 7.
  for (size_t i = 1; i < parts.size() && n < max; ++i) fields[n++] = std::atoi(parts[i].c_str());
  return n;
}

BOOL OpenInfoColumn(HWND owner, const char* command) {
  int f[3] = {};
  if (SplitInfoFields(command, f, 3) < 3) return FALSE;
  const int sub = f[0], column = f[1], item = f[2];
  if (INFO_MetaItemsLoaded() && !INFO_HasColumn(column)) {
    AppMessageBox(owner, "不支持此资讯栏目!", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  if (!g_poster) return FALSE;
  // With sub 3 and column 12 the view receives 3 + 1200 = 1203.
  return g_poster("Cjzx", kMsgInfoColumn, static_cast<WPARAM>(sub + column * 100),
                  static_cast<LPARAM>(item));
}

BOOL OpenInfoColumn2(int n) {
  if (!g_poster) return FALSE;
  return g_poster("Cjzx2", kMsgInfoColumn, static_cast<WPARAM>(n), 0);
}

BOOL ShowGpMetaInfo(const char* command) {
  int f[2] = {};
  if (SplitInfoFields(command, f, 2) < 2 || f[0] < 0 || f[0] > 8 || f[1] < 0) return FALSE;
  InfoTitleRec t{};
  if (!INFO_GetMineTitle(f[0], f[1], &t)) return FALSE;
  return INFO_ShowFunc(INFO_FUNC_SECMINE, &t, sizeof t) ? TRUE : FALSE;
}

BOOL ParseInfoContent(const char* text, InfoTitleRec* out) {
  if (!text || !out) return FALSE;
  // Decoding comes before the split, so a "|" that arrives encoded separates fields too.
  const std::vector<std::string> f = SplitAt(UrlDecode(text), '|');
  if (f.size() < 9) return FALSE;
  InfoTitleRec t{};
  t.source = static_cast<int16_t>(std::atoi(f[0].c_str()));
  t.category = std::atoi(f[1].c_str());
  t.date = std::atoi(f[2].c_str());
  t.id = std::atoi(f[3].c_str());
  t.time = std::atoi(f[4].c_str());
  // The record starts zeroed and the copy stops one byte short, so a longer title still ends in a
  // zero.
  std::strncpy(t.title, f[8].c_str(), sizeof t.title - 1);
  *out = t;
  return TRUE;
}

BOOL ShowInfoContent(const char* text) {
  InfoTitleRec t{};
  return ParseInfoContent(text, &t) && ShowTitle(t);
}

BOOL ShowRollInfo(const char* text) {
  if (!text || !text[0]) return FALSE;
  int group = 0, row = 0;
  // Without "_" the whole text is the row and the group stays 0: "5" is row 5 of group 0, "2_5" is
  // row 5 of group 2.
  if (const char* us = std::strchr(text, '_')) {
    group = std::atoi(text);
    row = std::atoi(us + 1);
  } else {
    row = std::atoi(text);
  }
  InfoTitleRec t{};
  if (group < 0 || row < 0 || !INFO_GetRollTitle(group, row, &t)) return FALSE;
  return ShowTitle(t);
}

BOOL ShowTopInfo(const char* command) {
  int f[2] = {};
  if (SplitInfoFields(command, f, 2) < 2 || f[0] < 0 || f[0] > 8 || f[1] < 0) return FALSE;
  InfoTitleRec t{};
  if (!INFO_GetTopTitle(f[0], f[1], &t)) return FALSE;
  return ShowTitle(t);
}
