// The F10 pages of the market's securities, built from the code table and the base data.
#include "quotehost/f10pages.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/sys/htmltext.h"
#include "quotehost/marketfolder.h"

namespace {

struct PageName {
  const char* name;
  F10Page page;
  const char* title;
};
constexpr PageName kPages[] = {
    {"index", F10Page::Index, "公司概况"},
    {"holders", F10Page::Holders, "股本股东"},
    {"finance", F10Page::Finance, "财务数据"},
};

// The base data's 29 figures in their order, with their units.
struct Figure {
  const char* label;
  const char* unit;
};
constexpr Figure kFigures[29] = {
    {"总股本", "万股"},         {"国家股", "万股"},       {"发起人法人股", "万股"},
    {"法人股", "万股"},         {"B股", "万股"},          {"H股", "万股"},
    {"职工股", "万股"},         {"总资产", "万元"},       {"流动资产", "万元"},
    {"固定资产", "万元"},       {"无形资产", "万元"},     {"长期投资", "万元"},
    {"流动负债", "万元"},       {"长期负债", "万元"},     {"资本公积金", "万元"},
    {"净资产", "万元"},         {"主营收入", "万元"},     {"主营利润", "万元"},
    {"其他利润", "万元"},       {"营业利润", "万元"},     {"投资收益", "万元"},
    {"补贴收入", "万元"},       {"营业外收支", "万元"},   {"上年损益调整", "万元"},
    {"利润总额", "万元"},       {"税后利润", "万元"},     {"净利润", "万元"},
    {"未分配利润", "万元"},     {"每股净资产", "元"},
};
// Share capital: figures 0 to 6; finance: 7 to 28.
constexpr int kFirstFinanceFigure = 7;

std::string FixedText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return std::string(field, n);
}

std::string Number(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string DateText(long ymd) {
  if (ymd <= 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", ymd / 10000, ymd / 100 % 100, ymd % 100);
  return buf;
}

void Row(std::string* h, const std::string& label, const std::string& value) {
  *h += "<tr><th>" + HtmlEscape(label) + "</th><td>" + HtmlEscape(value) + "</td></tr>\n";
}

}  // namespace

bool ParseF10Path(const std::string& whole, int* setcode, std::string* code, F10Page* page) {
  std::string path = whole.substr(0, whole.find_first_of("?#"));
  const char kHead[] = "/f10/";
  if (path.compare(0, sizeof kHead - 1, kHead) != 0) return false;
  path.erase(0, sizeof kHead - 1);
  // "<setcode>/<code>/<page>.html", nothing more.
  if (path.size() < 2 || (path[0] != '0' && path[0] != '1') || path[1] != '/') return false;
  const int set = path[0] - '0';
  path.erase(0, 2);
  if (path.size() < 7 || path[6] != '/') return false;
  for (int i = 0; i < 6; ++i)
    if (!std::isalnum(static_cast<unsigned char>(path[i]))) return false;
  const std::string c = path.substr(0, 6);
  const std::string rest = path.substr(7);
  for (const PageName& p : kPages) {
    if (rest == std::string(p.name) + ".html") {
      *setcode = set;
      *code = c;
      *page = p.page;
      return true;
    }
  }
  return false;
}

bool BuildF10Page(const CMarketFolder& market, int setcode, const std::string& code, F10Page page,
                  std::string* html) {
  const MarketSecurity* s = market.Find(setcode, code.c_str());
  if (!s) return false;
  const std::string name = FixedText(s->rec.name, sizeof s->rec.name);
  const std::string theCode = FixedText(s->rec.code, sizeof s->rec.code);
  const char* pageTitle = "";
  for (const PageName& p : kPages)
    if (p.page == page) pageTitle = p.title;

  std::string& h = *html;
  h = "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=gb18030\">\n<title>" +
      HtmlEscape(name + " " + theCode + " " + pageTitle) + "</title></head>\n<body>\n";
  h += "<h1>" + HtmlEscape(name) + " (" + HtmlEscape(theCode) + ")</h1>\n<p>";
  for (const PageName& p : kPages) {
    const std::string link = std::string(p.name) + ".html";
    if (p.page == page) h += "<b>" + HtmlEscape(p.title) + "</b> ";
    else h += "<a href=\"" + HtmlEscape(link) + "\">" + HtmlEscape(p.title) + "</a> ";
  }
  h += "</p>\n<h2>" + HtmlEscape(pageTitle) + "</h2>\n";
  if (!s->hasBase) {
    h += "<p>" + HtmlEscape("暂无资料") + "</p>\n</body></html>\n";
    return true;
  }
  const wire::BaseRecord& b = s->base;
  h += "<table border=\"1\">\n";
  switch (page) {
    case F10Page::Index:
      Row(&h, "证券代码", theCode);
      Row(&h, "证券简称", name);
      Row(&h, "市场", setcode == 1 ? "上海" : "深圳");
      Row(&h, "上市日期", DateText(b.listDate));
      Row(&h, "地区编号", std::to_string(b.region));
      Row(&h, "行业编号", std::to_string(b.industry));
      Row(&h, "资料更新日期", DateText(b.updateDate));
      Row(&h, "总股本(万股)", Number(b.figures[0], 2));
      Row(&h, "流通A股(万股)", Number(b.ltag, 2));
      break;
    case F10Page::Holders:
      for (int i = 0; i < kFirstFinanceFigure; ++i)
        Row(&h, std::string(kFigures[i].label) + "(" + kFigures[i].unit + ")",
            Number(b.figures[i], 2));
      Row(&h, "流通A股(万股)", Number(b.ltag, 2));
      break;
    case F10Page::Finance:
      Row(&h, "报告期(月)", Number(b.reportMonths, 0));
      for (int i = kFirstFinanceFigure; i < 29; ++i)
        Row(&h, std::string(kFigures[i].label) + "(" + kFigures[i].unit + ")",
            Number(b.figures[i], i == 28 ? 3 : 2));
      break;
  }
  h += "</table>\n</body></html>\n";
  return true;
}
