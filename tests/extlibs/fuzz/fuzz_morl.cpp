// Fuzz target of the grid presets' reader: the input is the text of one morl_qs.xml, read into
// a row that already holds a few records, and every record written must stay inside its
// capacity, hold a plain-digit code and NUL-terminated texts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/glimra/morlinfo.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<MorlGroup> groups(kMorlMaxGroups);
  std::vector<MorlTab> tabs(kMorlMaxTabs);
  std::vector<MorlEntry> entries(kMorlMaxEntries);
  Morl_Info row;
  row.groups = groups.data();
  row.tabs = tabs.data();
  row.entries = entries.data();
  row.groupCount = row.tabCount = row.entryCount = 2;
  const int added = Control_GetMorlInfoText(text.c_str(), &row);
  Check(added >= -1);
  Check(row.groupCount >= 2 && row.groupCount <= kMorlMaxGroups);
  Check(row.tabCount >= 2 && row.tabCount <= kMorlMaxTabs);
  Check(row.entryCount >= 2 && row.entryCount <= kMorlMaxEntries);
  Check(added < 0 || row.entryCount - 2 == added);
  for (int i = 2; i < row.groupCount; ++i)
    Check(IsMorlCode(groups[i].code) && Terminated(groups[i].name, sizeof groups[i].name));
  for (int i = 2; i < row.tabCount; ++i)
    Check(IsMorlCode(tabs[i].code) && IsMorlCode(tabs[i].groupCode) &&
          Terminated(tabs[i].name, sizeof tabs[i].name));
  for (int i = 2; i < row.entryCount; ++i) {
    const MorlEntry& e = entries[i];
    Check(IsMorlCode(e.code) && e.fromFile == 1 && e.kind == 0);
    Check(e.group >= 2 && e.group < row.tabCount);
    Check(Terminated(e.name, sizeof e.name) && Terminated(e.title, sizeof e.title));
  }
  return 0;
}
