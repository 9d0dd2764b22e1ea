// The grid preset table: building each market mode's row and the lookups over it.
#include "grid/engine/gridpresets.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "login/userrights.h"

Morl_Info g_GridPresets[kGridPresetModes];
std::vector<std::string> g_GridExtraPresets;
int g_bEditionFundFlow = 0;

namespace {

bool ValidMode(int mode) { return mode >= 0 && mode < kGridPresetModes; }

void FreeRow(Morl_Info& row) {
  delete[] row.groups;
  delete[] row.tabs;
  delete[] row.entries;
  row = Morl_Info{};
}

// One built-in or extra preset: a group, a tab and an entry of the same code and name.
void AddPreset(Morl_Info& row, int* code, const char* name, int kind) {
  if (row.groupCount >= kMorlMaxGroups || row.tabCount >= kMorlMaxTabs ||
      row.entryCount >= kMorlMaxEntries)
    return;
  char text[kMorlCodeSize];
  std::snprintf(text, sizeof text, "%d", (*code)++);
  MorlGroup& g = row.groups[row.groupCount++];
  std::snprintf(g.code, sizeof g.code, "%s", text);
  std::snprintf(g.name, sizeof g.name, "%s", name);
  g.flag = 0;
  MorlTab& t = row.tabs[row.tabCount];
  std::snprintf(t.code, sizeof t.code, "%s", text);
  std::snprintf(t.groupCode, sizeof t.groupCode, "%s", text);
  std::snprintf(t.name, sizeof t.name, "%s", name);
  MorlEntry& e = row.entries[row.entryCount++];
  e.group = static_cast<int16_t>(row.tabCount++);
  e.fromFile = 0;
  e.kind = static_cast<int16_t>(kind);
  std::snprintf(e.code, sizeof e.code, "%s", text);
  std::snprintf(e.name, sizeof e.name, "%s", name);
  std::snprintf(e.title, sizeof e.title, "%s", name);
}

const MorlEntry* Entry(int mode, int entry) {
  if (!ValidMode(mode)) return nullptr;
  const Morl_Info& row = g_GridPresets[mode];
  if (!row.entries || entry < 0 || entry >= row.entryCount) return nullptr;
  return &row.entries[entry];
}

}  // namespace

void BuildGridPresets(int mode) {
  if (!ValidMode(mode)) return;
  Morl_Info& row = g_GridPresets[mode];
  FreeRow(row);
  row.groups = new (std::nothrow) MorlGroup[kMorlMaxGroups]();
  row.tabs = new (std::nothrow) MorlTab[kMorlMaxTabs]();
  row.entries = new (std::nothrow) MorlEntry[kMorlMaxEntries]();
  if (!row.groups || !row.tabs || !row.entries) {
    FreeRow(row);
    return;
  }
  int code = kGridPresetFirstCode;
  AddPreset(row, &code, "行情报价", 1);
  if (HasL2Quote()) {
    AddPreset(row, &code, "资金驱动力", 2);
    if (!g_bEditionFundFlow) {
      AddPreset(row, &code, "资金博弈", 3);
      AddPreset(row, &code, "DDE排名", 4);
    }
    if (IsLevel2Ready()) {
      AddPreset(row, &code, "多空阵线", 5);
      if (IsFundFlowOn()) AddPreset(row, &code, "SUP统计", 6);
    }
  }
  if ((mode == 0 || mode == 1) && g_HasXMLFunc) {
    const std::string path = std::string(g_UserDir) + "morl_qs.xml";
    Control_GetMorlInfo(path.c_str(), &row, 0);
    code = kGridPresetFirstCode + row.entryCount;
  }
  const int extra = std::min<int>(static_cast<int>(g_GridExtraPresets.size()), kGridPresetMaxExtra);
  for (int i = 0; i < extra; ++i) {
    char name[21];
    std::snprintf(name, sizeof name, "%s", g_GridExtraPresets[i].c_str());
    AddPreset(row, &code, name, 7 + i);
  }
}

int HasGridPresets() {
  return HasL2Quote() || g_HasXMLFunc || !g_GridExtraPresets.empty() ? 1 : 0;
}

void BuildAllGridPresets() {
  if (!HasGridPresets()) return;
  for (int m = 0; m < kGridPresetModes; ++m) BuildGridPresets(m);
}

void FreeGridPresets() {
  for (Morl_Info& row : g_GridPresets) FreeRow(row);
}

int FindPresetGroupOfTab(int mode, int tab) {
  if (!ValidMode(mode)) return -1;
  const Morl_Info& row = g_GridPresets[mode];
  if (!row.tabs || tab < 0 || tab >= row.tabCount) return -1;
  for (int g = 0; g < row.groupCount; ++g)
    if (std::strcmp(row.groups[g].code, row.tabs[tab].groupCode) == 0) return g;
  return -1;
}

int GetEntryGroup(int mode, int entry) {
  const MorlEntry* e = Entry(mode, entry);
  return e ? e->group : -1;
}

int FindFirstEntryOfGroup(int mode, int group) {
  if (!ValidMode(mode)) return -1;
  const Morl_Info& row = g_GridPresets[mode];
  if (!row.entries || group < 0 || group >= row.tabCount) return -1;
  for (int i = 0; i < row.entryCount; ++i)
    if (row.entries[i].group == group) return i;
  return -1;
}

int GetEntryOrdinal(int mode, int entry) {
  const MorlEntry* e = Entry(mode, entry);
  if (!e) return -1;
  int n = 0;
  for (int i = 0; i < entry; ++i)
    if (g_GridPresets[mode].entries[i].group == e->group) ++n;
  return n;
}

std::string GetPresetDetailFile(int mode, int entry) {
  const MorlEntry* e = Entry(mode, entry);
  char code[kMorlCodeSize + 1] = {};
  if (e) std::memcpy(code, e->code, kMorlCodeSize);
  if (!e || e->fromFile != 1 || !IsMorlCode(code)) return "";
  char name[64];
  std::snprintf(name, sizeof name, "morl_qs_%s.xml", code);
  return std::string(g_UserDir) + name;
}
