// Tabbar.dax: Blowfish over the whole 8-byte blocks, then XML with TAB and ITEM elements.
#include "app/tabbarcfg.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/appdirs.h"
#include "app/util/gbtext.h"
#include "extlibs/glimra/markup.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

std::vector<TabBarGroup> g_TabBarGroups;

namespace {

constexpr const char kDefaultTabBarKey[] = "QelWRibbonTabBarConfigurationKey";   // 32 bytes
constexpr size_t kMaxTabBarFile = 65535;

int Number(const CString& s) { return std::atoi(static_cast<const char*>(s)); }

void ReplaceAll(std::string* s, const std::string& from, const std::string& to) {
  for (size_t at = s->find(from); at != std::string::npos; at = s->find(from, at + to.size()))
    s->replace(at, from.size(), to);
}

}  // namespace

std::string TabBarKey() {
  char key[80] = {};
  GetPrivateProfileString("Other", "TabBarKey", kDefaultTabBarKey, key, sizeof key, g_ConnectCfg);
  return key[0] ? key : kDefaultTabBarKey;
}

std::vector<TabBarGroup> ParseTabBarXml(const std::string& xml) {
  std::vector<TabBarGroup> out;
  CMarkup doc;
  if (!doc.SetDoc(xml.c_str()) || !doc.FindElem()) return out;
  while (doc.FindChildElem("TAB")) {
    doc.IntoElem();
    auto g = std::make_unique<TabBarGroup>();
    std::memset(g.get(), 0, sizeof(TabBarGroup));
    g->id = Number(doc.GetAttrib("ID"));
    g->style = Number(doc.GetAttrib("STYLE"));
    g->cx = Number(doc.GetAttrib("CX"));
    g->cy = Number(doc.GetAttrib("CY"));
    g->gap = Number(doc.GetAttrib("GAP"));
    while (g->itemCount < kTabBarMaxItems && doc.FindChildElem("ITEM")) {
      TabBarItem& it = g->items[g->itemCount++];
      CopyText(it.name, doc.GetChildAttrib("NAME"));
      CopyText(it.command, doc.GetChildAttrib("COMMAND"));
      const CString menuId = doc.GetChildAttrib("MENUID");
      if (menuId.GetLength() > 0 && !it.command[0]) {
        it.menuCommand = TRUE;
        it.menuId = Number(menuId);
      }
      const CString menuNo = doc.GetChildAttrib("MENUNO");
      if (menuNo.GetLength() > 0) it.menuNo = Number(menuNo);
      it.hide = Number(doc.GetChildAttrib("HIDE"));
    }
    doc.OutOfElem();
    out.push_back(*g);
  }
  return out;
}

void LoadTabBarCfg() {
  g_TabBarGroups.clear();
  std::ifstream in(QelOsPath(std::string(g_ProgramDir) + "Tabbar.dax"), std::ios::binary);
  if (!in) return;
  std::string bytes;
  bytes.resize(kMaxTabBarFile);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  const size_t whole = bytes.size() / 8 * 8;
  if (whole == 0) return;
  const std::string key = TabBarKey();
  CBlowfish fish(reinterpret_cast<const BYTE*>(key.data()), static_cast<WORD>(key.size()));
  fish.Decrypt(bytes.data(), static_cast<DWORD>(whole));
  std::string xml(bytes.c_str(), std::strlen(bytes.c_str()));
  // This edition shows traditional Chinese.
  ReplaceAll(&xml, "gb2312", "big5");
  // Parsed in memory: no deciphered copy of the file is left on disk.
  g_TabBarGroups = ParseTabBarXml(xml);
}
