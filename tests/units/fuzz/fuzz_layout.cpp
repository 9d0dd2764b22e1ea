// Fuzz target of the layout-file loader: the input is the text of one ".sp" file, read as the
// layout view reads it (header, steps into the area tree, area keys), then laid out and
// flattened for saving over a host that places nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "app/embui.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "tests/common/testfolders.h"
#include "units/layoutload.h"

// The program's folders and market groups the loader's tables name (empty here), and unit titles
// (they come from the store's name tables, which the loader does not need).
char g_ProgramDir[MAX_PATH] = "";
char g_UserDir[MAX_PATH] = "";
GuiMarketGroup g_GuiMarkets[kMaxGuiMarkets];
int g_nGuiMarketNum = 0;
const char* GetUnitTitle(int, int) { return ""; }

namespace {

class FuzzHost : public CLayoutTreeHost {
 public:
  int units = 0;
  int TreeUnitCount() const override { return units; }
  void TreeAddUnit(AreaUnit&, int, const CRect&) override { ++units; }
  int TreeGroupSecurity(int) const override { return -1; }
  void TreeHandGroupSecurity(const AreaUnit&) override {}
  void TreeInfoBox(const char*) override {}
  BOOL TreeUpdateSwitchBar(LayoutArea&) override { return TRUE; }
  void TreeDestroySwitchBar(LayoutArea&) override {}
  void TreeSetUnitRect(int, const CRect&, int) override {}
  int TreeAutoSize() const override { return 0; }
  int TreeSwitchBarHeight() const override { return 20; }
  COLORREF TreeSplitterColour() const override { return 0; }
};

// The input file, in a folder of the run's own under $TMPDIR that is also the program and user
// folder.
std::string FilePath() {
  static std::string path = [] {
    const std::string d = MakeTestRoot("fuzz_layout");
    if (d.empty()) std::abort();
    std::snprintf(g_ProgramDir, sizeof g_ProgramDir, "%s/", d.c_str());
    std::snprintf(g_UserDir, sizeof g_UserDir, "%s/", d.c_str());
    return d + "/fuzz.sp";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string os = FilePath();
  FILE* f = std::fopen(os.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  QelFlushProfileCache();
  const std::string file = QelSystemPath(os);
  LayoutHeader h;
  ReadLayoutHeader(file.c_str(), "fuzz", &h);
  FuzzHost host;
  CLayoutTree tree(&host);
  tree.SetLayoutRect(CRect(0, 0, 1000, 600));
  const int unitNum = GetProfileIntKey(file.c_str(), kLayoutHeaderSection, "UnitNum", 3);
  BuildLayoutTree(file.c_str(), unitNum < 80 ? unitNum : 80, tree, host, nullptr);
  ApplyLayoutAreaKeys(file.c_str(), host.units, tree, host);
  tree.LayoutAreaTree(0, 0, -1);
  tree.FlattenAreaTree(0);
  return 0;
}
