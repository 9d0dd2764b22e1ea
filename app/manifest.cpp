// LoadProductList over the control library's XML reader; texts cut to their fields on a character
// boundary, numbers read as the runtime's atoi and atof read them.
#include "app/manifest.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/util/gbtext.h"
#include "extlibs/glimra/markup.h"
#include "platform/sys/profile.h"

std::vector<ProductEntry> g_ProductList;
std::vector<ProductEntry> g_FuncList;
std::vector<int> g_PackageFuncs;

namespace {

void CopyField(char* out, size_t size, const CString& text) {
  std::memset(out, 0, size);
  CopyText(out, size, text);
}

}  // namespace

void LoadProductList(std::vector<ProductEntry>& table, const char* path, BOOL functions) {
  table.clear();
  CMarkup xml;
  if (!path || !xml.Load(path)) return;
  if (!xml.FindElem()) return;
  const char* tag = functions ? "Func" : "Product";
  while (xml.FindChildElem(tag)) {
    ProductEntry e{};
    e.id = std::atoi(xml.GetChildAttrib("ID"));
    if (!functions) {
      bool seen = false;
      for (const ProductEntry& p : table) seen = seen || p.id == e.id;
      if (seen) continue;
    }
    CopyField(e.name, sizeof e.name, xml.GetChildAttrib("Name"));
    CopyField(e.link, sizeof e.link, xml.GetChildAttrib("Url"));
    CopyField(e.icon, sizeof e.icon, xml.GetChildAttrib("Image"));
    e.newVer = (float)std::atof(xml.GetChildAttrib("NewVer"));
    e.leastVer = (float)std::atof(xml.GetChildAttrib("LeastVer"));
    e.frameVer = (float)std::atof(xml.GetChildAttrib("FrameVer"));
    e.tradeVer = (float)std::atof(xml.GetChildAttrib("TradeVer"));
    e.kernelVer = (float)std::atof(xml.GetChildAttrib("PruvVer"));
    e.hasFiles = (BYTE)std::atoi(xml.GetChildAttrib("HasFiles"));
    table.push_back(e);
  }
}

void LoadPackageList(const char* path) {
  g_PackageFuncs.clear();
  CMarkup xml;
  if (!path || !xml.Load(path) || !xml.FindElem()) return;
  while (xml.FindChildElem("Package")) {
    const std::string ids = xml.GetChildAttrib("Funcs").GetString();
    for (size_t at = 0; at < ids.size(); ++at) {
      if (ids[at] < '0' || ids[at] > '9') continue;
      if (g_PackageFuncs.size() >= kMaxPackageFuncs) return;
      char* end = nullptr;
      const long id = std::strtol(ids.c_str() + at, &end, 10);   // an id beyond int is no id
      if (id <= INT_MAX) g_PackageFuncs.push_back(static_cast<int>(id));
      at = static_cast<size_t>(end - ids.c_str()) - 1;
    }
  }
}

int g_bProductListInUse = 0;

void LoadManifests() {
  LoadProductList(g_ProductList, (std::string(g_ProgramDir) + "Products.xml").c_str(), FALSE);
  LoadProductList(g_FuncList, (std::string(g_ProgramDir) + "Funcs.xml").c_str(), TRUE);
  g_bProductListInUse = GetPrivateProfileInt("Other", "ProductPackage", 0, g_ConnectCfg) ? 1 : 0;
  if (g_bProductListInUse && (EmbUiSettings.SupportFuncStore || EmbUiSettings.SupportAppStore))
    LoadPackageList((std::string(g_ProgramDir) + "Packages.xml").c_str());
  else
    g_PackageFuncs.clear();
}

const ProductEntry* FindProduct(int id) {
  for (const ProductEntry& p : g_ProductList)
    if (p.id == id) return &p;
  return nullptr;
}

BOOL HasProduct(int) { return FALSE; }
