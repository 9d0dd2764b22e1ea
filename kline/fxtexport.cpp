// CFxtChart's services: the bars and indicator values written to a text file, and whether the
// chart reads its bars from the local history files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/sessions.h"
#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "kline/fxtchart.h"
#include "platform/wnd/wnd.h"

namespace {

// The last line of every export.
constexpr const char* kExportTrailer = "数据来源:QelW 行情分析系统";

// Each branch ends its text with a tab, so the result is one finished column of the row. A day bar
// dated 20240315 splits into 2024, 3 and 15 and gives " 2024/03/15". A period of no known class
// gets ten blanks, which keeps the price columns in their place.
std::string BarTime(const BarRecord& b, int period) {
  char t[64];
  if (IsDayPeriod(period)) {
    std::snprintf(t, sizeof t, " %04d/%02d/%02d\t", (int)(b.lDate / 10000), (int)(b.lDate / 100 % 100),
                  (int)(b.lDate % 100));
  } else if (IsMinutePeriod(period)) {
    // Minute bars carry a packed date, so it is unpacked to the yyyymmdd form first. wMinutes
    // counts from midnight: 570 prints as 09:30.
    const LONG d = UnpackBarDate(b.t.wDate);
    std::snprintf(t, sizeof t, " %04d/%02d/%02d-%02d:%02d\t", (int)(d / 10000), (int)(d / 100 % 100),
                  (int)(d % 100), b.t.wMinutes / 60, b.t.wMinutes % 60);
  } else if (IsSecondPeriod(period)) {
    std::snprintf(t, sizeof t, " %s\t", FormatDayTime(b.lDate, FALSE));
  } else {
    std::snprintf(t, sizeof t, "%10s\t", "");
  }
  return t;
}

}  // namespace

// Without a view the box is shown with no owner window.
void CFxtChart::ShowExportWarning(const char* gbText) {
  AppMessageBox(GetView() ? GetView()->GetSafeHwnd() : nullptr, gbText, MB_OK | MB_ICONWARNING);
}

// The file is opened before anything is formatted, so a path that can't be opened fails at once.
// The whole text is then built in memory and written with a single call.
BOOL CFxtChart::ExportBars(const char* path) {
  FILE* f = path ? GbFileOpen(path, "wb") : nullptr;
  if (!f) {
    ShowExportWarning((std::string("文件创建错误!\n") + std::strerror(errno)).c_str());
    return FALSE;
  }
  std::string out;
  // Zeroed so that a chart with no security still writes a title line, with empty name and code.
  char name[64] = {}, code[32] = {};
  if (m_pStock) {
    GetStockName(name, sizeof name, m_pStock);
    GetStockCodeText(code, sizeof code, m_pStock);
  }
  char buf[256];
  std::snprintf(buf, sizeof buf, "                  %s (%s)\r\n", ToTradStr(name), code);
  out += buf;
  std::snprintf(buf, sizeof buf, "%10s\t%8s\t%8s\t%8s\t%8s\t%15s\t", "时间", "开盘", "最高", "最低", "收盘", "成交量");
  out += ToTradStr(buf);
  // The technical indicators in list order, with their output lines.
  std::vector<const FxtIndicator*> formulas;
  for (const FxtIndicator* ind = m_pIndicators; ind; ind = ind->next)
    if (ind->kind == kFxtTechnical) formulas.push_back(ind);
  for (const FxtIndicator* ind : formulas) {
    const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(ind->kind, ind->number) : nullptr;
    for (int k = 0; k < ind->outputs; ++k) {
      // One byte more than is copied: a line name that fills all 16 bytes still ends in a zero.
      char line[17] = {};
      if (info && k < info->nLineNum) std::memcpy(line, info->aLine[k].acName, 16);
      std::snprintf(buf, sizeof buf, "%5.*s.%-6s\t", kFxtNameSize, ind->name, line);
      out += ToTradStr(buf);
    }
  }
  out += "\r\n";
  const int d = m_nDecimals;
  // Indicator values get at least two decimals: with m_nDecimals 0 the prices print as whole
  // numbers, the values as 12.34.
  const int vd = std::max(d, 2);
  for (int i = 0; i < m_nLoaded; ++i) {
    const BarRecord* own = Bars();
    if (!own) break;
    out += BarTime(own[i], m_nPeriod);
    for (const FxtIndicator* ind = m_pIndicators; ind; ind = ind->next) {
      if (ind->kind == kFxtKLine) {
        if ((int)ind->barCopy.size() <= i) continue;
        const BarRecord& b = ind->barCopy[(size_t)i];
        std::snprintf(buf, sizeof buf, "%8.*f\t%8.*f\t%8.*f\t%8.*f\t%15.f\t", d, b.fOpen, d, b.fHigh, d,
                      b.fLow, d, b.fClose, (double)b.dwVolume);
        out += buf;
      } else if (ind->kind == kFxtTechnical) {
        for (int k = 0; k < ind->outputs; ++k) {
          const float* o = ind->out[k];
          // A missing buffer, a bar past the last calculation and an invalid value give a blank of
          // the same 11 characters, so later columns stay aligned.
          if (!o || i >= ind->computed || FxtIsInvalid(o[i]))
            std::snprintf(buf, sizeof buf, "%11s\t", " ");
          else
            std::snprintf(buf, sizeof buf, "%11.*f\t", vd, o[i]);
          out += buf;
        }
      }
    }
    out += "\r\n";
  }
  out += ToTradStr(kExportTrailer);
  out += "\r\n";
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first in the test so the file is closed even after a short write. Its result
  // counts too, because buffered data may only fail when it is flushed here.
  if (std::fclose(f) != 0 || !ok) {
    ShowExportWarning((std::string("文件创建错误!\n") + std::strerror(errno)).c_str());
    return FALSE;
  }
  return TRUE;
}
