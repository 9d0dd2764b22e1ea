// The custom T-quote column catalogue and list, its QQConfig.ini setting and the dialog's
// editing rules.
#include "options/columns/tgriddiy.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "datastore/classify/names.h"
#include "options/contracts/qqdatafiles.h"
#include "platform/sys/profile.h"

// Holds the custom column choice: the names, the process-wide list, its text form in the ini file
// and the edit rules. LoadQQConfig replaces g_TGridDiyList from the file, while CTGridDiyEdit
// changes a copy that its owner assigns back and passes to SaveTGridDiyList. Items are stored as
// indexes into this table, so reordering the names would change the meaning of saved settings.
const char kTGridDiyNames[kTGridDiyCatalogue][kTGridDiyNameSize] = {
    "现价", "涨幅%%", "买价", "买量", "卖价", "卖量", "持仓量",
    "成交量", "理论价", "隐波%%", "Theta", "Rho", "Vega", "Gamma",
    "Delta", "内在价", "溢价%%", "虚实度%%", "波动溢价%%", "时间价", "杠杆",
};

TGridDiyList g_TGridDiyList;

namespace {
constexpr const char* kConfigFile = "QQConfig.ini";
constexpr const char* kSection = "TGRIDDIYITEM";
constexpr const char* kKey = "ITEM";
}  // namespace

std::string TGridDiyShownName(int item) {
  if (item < 0 || item >= kTGridDiyCatalogue) return std::string();
  std::string s;
  // The second sign of a pair is skipped, so "涨幅%%" becomes "涨幅%".
  for (const char* p = kTGridDiyNames[item]; *p; ++p) {
    s += *p;
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  return s;
}

void LoadQQConfig() {
  char text[64] = {};
  GetPrivateProfileStringA(kSection, kKey, "", text, sizeof text, QQDataPath(kConfigFile).c_str());
  std::vector<std::string> parts;
  SplitString(text, parts, ',', TRUE);
  if (parts.empty()) return;
  TGridDiyList list;
  // A new list starts with the eight defaults, so the count must be cleared before appending.
  list.count = 0;
  for (const std::string& part : parts) {
    if (list.count >= kTGridDiyMaxItems) break;
    long v = std::strtol(part.c_str(), nullptr, 10);
    // "99,x" is read as items 20 and 0. Repeated numbers are kept; only Add refuses them.
    list.items[list.count++] = static_cast<int>(std::clamp<long>(v, 0, kTGridDiyCatalogue - 1));
  }
  // Assigned once at the end, so the early return above leaves the current list whole.
  g_TGridDiyList = list;
}

std::string TGridDiyText(const TGridDiyList& list) {
  std::string text;
  for (int i = 0; i < list.count && i < kTGridDiyMaxItems; ++i)
    text += std::to_string(list.items[i]) + ",";
  if (!text.empty()) text.pop_back();
  return text;
}

BOOL SaveTGridDiyList(const TGridDiyList& list) {
  EnsureQQDataFolder();
  return WritePrivateProfileStringA(kSection, kKey, TGridDiyText(list).c_str(),
                                    QQDataPath(kConfigFile).c_str());
}

std::string CTGridDiyEdit::Add(int item) {
  if (item < 0 || item >= kTGridDiyCatalogue) return std::string();
  // Tested before the duplicate check, so a full list reports its size even for an item it already
  // has.
  if (m_list.count >= kTGridDiyMaxItems) return "自定义栏目最多支持8个!";
  for (int i = 0; i < m_list.count; ++i)
    if (m_list.items[i] == item) return "此栏目在自定义栏目中已经存在!";
  m_list.items[m_list.count++] = item;
  return std::string();
}

void CTGridDiyEdit::Remove(int pos) {
  if (pos < 0 || pos >= m_list.count) return;
  // Closing the gap keeps the display order; the slot past the new count keeps its old value,
  // which readers bounded by count do not reach.
  for (int i = pos; i + 1 < m_list.count; ++i) m_list.items[i] = m_list.items[i + 1];
  --m_list.count;
}

BOOL CTGridDiyEdit::MoveUp(int pos) {
  // Also refuses -1, the position for no selection, so callers need no check of their own.
  if (pos <= 0 || pos >= m_list.count) return FALSE;
  std::swap(m_list.items[pos], m_list.items[pos - 1]);
  return TRUE;
}

BOOL CTGridDiyEdit::MoveDown(int pos) {
  if (pos < 0 || pos + 1 >= m_list.count) return FALSE;
  std::swap(m_list.items[pos], m_list.items[pos + 1]);
  return TRUE;
}

std::string CTGridDiyEdit::CheckOk() const {
  return m_list.count == 0 ? "请至少添加一个自定义栏目!" : std::string();
}
