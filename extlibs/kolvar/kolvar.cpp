// The trading-definition reader: eTrade.xml, a root element <eTrade> whose attributes carry the
// broker name and the switches, and child elements <Kind>, <Branch> and <Secure>.
#include "extlibs/kolvar/kolvar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extlibs/glimra/markup.h"
#include "platform/sys/cstring.h"

namespace {

void CopyText(char* out, size_t size, const CString& text) {
  std::snprintf(out, size, "%s", text.GetString());
  // A cut must not leave the first byte of a double-byte character at the end.
  size_t n = std::strlen(out);
  size_t i = 0;
  while (i < n) {
    if (QelIsLeadByte((BYTE)out[i]) && i + 1 < n) {
      i += 2;
    } else if (QelIsLeadByte((BYTE)out[i])) {
      out[i] = 0;
      break;
    } else {
      ++i;
    }
  }
}

int AttrInt(const CMarkup& xml, const char* name, bool child) {
  CString v = child ? xml.GetChildAttrib(name) : xml.GetAttrib(name);
  return v.IsEmpty() ? 0 : std::atoi(v.GetString());
}

}  // namespace

int GetWtDefInfoFromETradeXML(char* brokerName, const char* xmlPath, WtDefInfo* def,
                              int edition20, int reserved) {
  if (!def) return 0;
  *def = WtDefInfo{};
  CMarkup xml;
  if (!xmlPath || !xml.Load(xmlPath) || !xml.FindElem("eTrade")) return 0;

  CopyText(def->szBroker, sizeof def->szBroker, xml.GetAttrib("broker"));
  if (brokerName) std::snprintf(brokerName, sizeof def->szBroker, "%s", def->szBroker);
  def->bEdition20 = AttrInt(xml, "edition20", false) ? 1 : 0;
  def->bShowBranchName = AttrInt(xml, "showBranchName", false) ? 1 : 0;
  def->bDigitPassword = AttrInt(xml, "digitPassword", false) ? 1 : 0;
  def->bTwoColumn = AttrInt(xml, "twoColumn", false) ? 1 : 0;
  def->bForceProtect = AttrInt(xml, "forceProtect", false) ? 1 : 0;
  def->bExtraPassword = AttrInt(xml, "extraPassword", false) ? 1 : 0;
  def->nAccountFillLen = AttrInt(xml, "accountFillLen", false);
  def->nAccountExactLen = AttrInt(xml, "accountExactLen", false);
  def->nAccountLimit = AttrInt(xml, "accountLimit", false);
  def->byYzmStyle = (BYTE)AttrInt(xml, "yzmStyle", false);
  CopyText(def->szAuthPrompt, sizeof def->szAuthPrompt, xml.GetAttrib("authPrompt"));

  while (xml.FindChildElem()) {
    CString tag = xml.GetChildTagName();
    if (tag.Compare("Kind") == 0) {
      if (def->nKindCount >= kWtMaxAccountKinds) continue;
      WtAccountKind& k = def->Kinds[def->nKindCount++];
      k.nCode = (short)AttrInt(xml, "code", true);
      CopyText(k.szName, sizeof k.szName, xml.GetChildAttrib("name"));
      k.nBranchNo = AttrInt(xml, "branch", true);
    } else if (tag.Compare("Branch") == 0) {
      if (def->nBranchCount >= kWtMaxBranches) continue;
      WtBranch& b = def->Branches[def->nBranchCount++];
      CopyText(b.szId, sizeof b.szId, xml.GetChildAttrib("id"));
      CopyText(b.szName, sizeof b.szName, xml.GetChildAttrib("name"));
      b.bNoFill = AttrInt(xml, "noFill", true) ? 1 : 0;
      CopyText(b.szPrefix, sizeof b.szPrefix, xml.GetChildAttrib("prefix"));
      b.nBranchNo = AttrInt(xml, "branch", true);
    } else if (tag.Compare("Secure") == 0) {
      int n = AttrInt(xml, "index", true);
      if (n < 0 || n >= kWtSecureMethods) continue;
      def->bSecureEnable[n] = AttrInt(xml, "enable", true) ? 1 : 0;
      CopyText(def->szSecureName[n], sizeof def->szSecureName[n], xml.GetChildAttrib("name"));
    }
  }
  (void)edition20;
  (void)reserved;
  return 1;
}
