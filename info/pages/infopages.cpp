// The urgent-notice and report-list pages.
#include "info/pages/infopages.h"

#include <strings.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/appdirs.h"
#include "app/util/gbtext.h"
#include "comm/startupfetch.h"
#include "info/openers/urlopen.h"
#include "platform/sys/codepage.h"
#include "platform/sys/htmltext.h"

namespace {

// Text becomes a page in two steps: a function that only builds the HTML string, and one that
// checks the input and writes the file. The urgent notice is read from a file in the user folder
// and its page is then shown through OpenURL; the report list arrives in memory and its page is
// only written. Both pages start with this head, whose charset tells the browser to read the bytes
// as GB text.
constexpr char kPageHead[] =
    "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=gb18030\">\n";

bool ReadFile(const std::string& gbPath, std::string* out) {
  std::ifstream f(QelPathToOs(gbPath), std::ios::binary);
  // Only a failed open gives false; an empty file gives true with empty text, which
  // BuildUrgentPage catches by its blank test.
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  *out = s.str();
  return true;
}

bool WriteFile(const std::string& gbPath, const std::string& text) {
  std::ofstream f(QelPathToOs(gbPath), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(f);
}

bool WebAddress(const std::string& s) {
  return strncasecmp(s.c_str(), "http://", 7) == 0 || strncasecmp(s.c_str(), "https://", 8) == 0;
}

}  // namespace

std::string UrgentPageHtml(const std::string& notice) {
  std::string h = kPageHead;
  h += "<title>" + HtmlEscape("系统公告") + "</title></head>\n<body>\n<p>";
  for (size_t i = 0; i < notice.size(); ++i) {
    const char c = notice[i];
    // Dropping "\r" makes a "\r\n" pair give one break, not two.
    if (c == '\r') continue;
    if (c == '\n') {
      h += "<br>\n";
      continue;
    }
    // Single bytes can be escaped in GB18030 text: its later bytes are 0x30 to 0x39 or 0x40 and
    // up, so none of them equals "&", "<", ">" or a line feed.
    h += HtmlEscape(std::string(1, c));
  }
  h += "</p>\n</body></html>\n";
  return h;
}

int BuildUrgentPage(BOOL /*fromButton*/, int kind) {
  std::string source;
  if (kind == 3) {
    if (!g_szUrgentFileName[0]) return 0;
    source = std::string(g_UserDir) + g_szUrgentFileName;
  } else {
    source = std::string(g_UserDir) + "tmp\\urgent.dat";
  }
  std::string notice;
  // A notice of blanks alone counts as none, and an earlier page file then stays as it was.
  if (!ReadFile(source, &notice) || TrimBlanks(notice).empty()) return 0;
  const std::string page = std::string(g_UserDir) + "tmp\\urgent.htm";
  if (!WriteFile(page, UrgentPageHtml(notice))) return 0;
  // The page must be on disk before this call; mode 2 with size 0 leaves the size to the pop-up.
  return OpenURL(nullptr, page.c_str(), 2, 0, 0) ? 1 : 0;
}

std::string VardiskPageHtml(int kind, const std::string& list) {
  const std::string title = kind == 2 ? "公司公告" : "研究报告";
  std::string h = kPageHead;
  h += "<title>" + HtmlEscape(title) + "</title></head>\n<body>\n<h2>" + HtmlEscape(title) + "</h2>\n<ul>\n";
  int entries = 0;
  std::istringstream lines(list);
  std::string line;
  while (std::getline(lines, line)) {
    line = TrimBlanks(line);
    if (line.empty()) continue;
    std::string fields[3];
    size_t from = 0;
    // The third field takes the rest of the line: "A|B|C|D" gives "A", "B" and "C|D". A line with
    // fewer separators leaves the later fields empty.
    for (int i = 0; i < 3; ++i) {
      const size_t at = i < 2 ? line.find('|', from) : std::string::npos;
      fields[i] = TrimBlanks(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    h += "<li>";
    // An entry with any other address keeps its title as plain text, and the address is not shown.
    if (WebAddress(fields[1]))
      h += "<a href=\"" + HtmlEscape(fields[1]) + "\">" + HtmlEscape(fields[0]) + "</a>";
    else
      h += HtmlEscape(fields[0]);
    if (!fields[2].empty()) h += " " + HtmlEscape(fields[2]);
    h += "</li>\n";
    ++entries;
  }
  h += "</ul>\n";
  if (!entries) h += "<p>" + HtmlEscape("暂无数据") + "</p>\n";
  h += "</body></html>\n";
  return h;
}

BOOL BuildVardiskPage(int kind, const char* text, int len, const char* userFolder) {
  // A null text is accepted with len 0 and gives the page with the no-data line; a negative len is
  // refused before the cast to size_t.
  if (!userFolder || !userFolder[0] || len < 0 || (len > 0 && !text)) return FALSE;
  const std::string list = len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
  return WriteFile(std::string(userFolder) + "meta_vardisk.htm", VardiskPageHtml(kind, list))
             ? TRUE
             : FALSE;
}
