// Control_GetMorlInfo: the groups, tabs and entries of morl_qs.xml appended to a preset row.
#include "extlibs/glimra/morlinfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extlibs/glimra/markup.h"

namespace {

// Copies a GB text into a field, cut before a character that would not fit whole.
void CopyField(char* out, size_t size, const char* text) {
  size_t n = 0;
  const size_t len = std::strlen(text);
  while (n < len) {
    const bool lead = static_cast<unsigned char>(text[n]) >= 0x81 && n + 1 < len;
    const size_t step = lead ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(out, text, n);
  out[n] = 0;
}

int FindGroup(const Morl_Info& info, const char* code) {
  for (int i = 0; i < info.groupCount; ++i)
    if (std::strcmp(info.groups[i].code, code) == 0) return i;
  return -1;
}

int Read(CMarkup& xml, Morl_Info* info) {
  if (!info || !info->groups || !info->tabs || !info->entries) return -1;
  int added = 0;
  xml.ResetPos();
  if (!xml.FindElem("morl")) return 0;
  // Each level: the child found, its attributes read, then walked into.
  while (xml.FindChildElem("group")) {
    const CString gcode = xml.GetChildAttrib("code");
    if (!IsMorlCode(gcode)) continue;
    if (FindGroup(*info, gcode) < 0) {
      if (info->groupCount >= kMorlMaxGroups) continue;
      MorlGroup& g = info->groups[info->groupCount++];
      std::memset(&g, 0, sizeof g);
      CopyField(g.code, sizeof g.code, gcode);
      CopyField(g.name, sizeof g.name, xml.GetChildAttrib("name"));
      g.flag = static_cast<int16_t>(std::atoi(xml.GetChildAttrib("flag")) != 0);
    }
    xml.IntoElem();
    while (xml.FindChildElem("tab")) {
      const CString tcode = xml.GetChildAttrib("code");
      if (!IsMorlCode(tcode) || info->tabCount >= kMorlMaxTabs) continue;
      const int tab = info->tabCount++;
      MorlTab& t = info->tabs[tab];
      std::memset(&t, 0, sizeof t);
      CopyField(t.code, sizeof t.code, tcode);
      CopyField(t.groupCode, sizeof t.groupCode, gcode);
      CopyField(t.name, sizeof t.name, xml.GetChildAttrib("name"));
      xml.IntoElem();
      while (xml.FindChildElem("entry")) {
        const CString ecode = xml.GetChildAttrib("code");
        if (!IsMorlCode(ecode) || info->entryCount >= kMorlMaxEntries) continue;
        MorlEntry& e = info->entries[info->entryCount++];
        std::memset(&e, 0, sizeof e);
        e.group = static_cast<int16_t>(tab);
        e.fromFile = 1;
        e.kind = 0;
        CopyField(e.code, sizeof e.code, ecode);
        CopyField(e.name, sizeof e.name, xml.GetChildAttrib("name"));
        const CString title = xml.GetChildAttrib("title");
        CopyField(e.title, sizeof e.title, title.IsEmpty() ? xml.GetChildAttrib("name") : title);
        ++added;
      }
      xml.OutOfElem();
    }
    xml.OutOfElem();
  }
  return added;
}

}  // namespace

BOOL IsMorlCode(const char* code) {
  if (!code) return FALSE;
  const size_t n = std::strlen(code);
  if (n < 1 || n > kMorlCodeSize - 1) return FALSE;
  for (size_t i = 0; i < n; ++i)
    if (code[i] < '0' || code[i] > '9') return FALSE;
  return TRUE;
}

int Control_GetMorlInfo(const char* path, Morl_Info* info, int) {
  CMarkup xml;
  if (!path || !xml.Load(path)) return -1;
  return Read(xml, info);
}

int Control_GetMorlInfoText(const char* text, Morl_Info* info) {
  CMarkup xml;
  if (!xml.SetDoc(text)) return -1;
  return Read(xml, info);
}
