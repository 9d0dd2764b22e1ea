// Host lists: reading them from plain and protected INI files, the start-up reader, the writer
// that merges a host-list file, the current-entry helpers and the login's host walk.
#include "comm/hostlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/applogs.h"
#include "comm/hostconnect.h"
#include "comm/loginconfig.h"
#include "app/rightsrecord.h"
#include "platform/sys/profile.h"

HostList g_HostLists[kHostListKinds];
char g_szHelpURL[251];
char g_szHelpFile[251];
// g_nShortRefreshHQ is defined with the predicates that read it (app/features).

namespace {

const HostListDef kDefs[kHostListKinds] = {
    {"HQHOST", "HQHOST", "PrimaryHost"},
    {"L2HOST", "OTHERHOST", "L2PrimaryHost"},
    {"VIPHOST", "OTHERHOST", "VipHQPrimaryHost"},
    {"VIPHOST2", "OTHERHOST", "VipHQ2PrimaryHost"},
    {"JYHOST", "JYHOST", "PrimaryHost"},
    {"JYVIPHOST", "JYVIPHOST", "PrimaryHost"},
    {"JYVIPHOST2", "JYVIPHOST2", "PrimaryHost"},
    {"DSHOST", "DSHOST", "PrimaryHost"},
    {"DSHost_V", "DSHost_V", "PrimaryHost"},
    {"SSDSHOST", "OTHERHOST", "SSDSPrimaryHost"},
    {"DSHOST_COO", "OTHERHOST", "CooDSPrimaryHost"},
};

const int kQuoteKinds[] = {kListHq, kListL2, kListVip, kListVip2};
const int kAuxKinds[] = {kListJy, kListJyVip, kListJyVip2, kListDs, kListDsV, kListDs2, kListCoo};

void ReadValue(const HostListSource& src, const char* section, const char* key, char* out,
               DWORD size) {
  if (src.protectedIni) {
    GetQELProfileString(section, key, "", out, size, src.protectedIni);
  } else {
    GetPrivateProfileString(section, key, "", out, size, src.file);
  }
}

int ReadInt(const HostListSource& src, const char* section, const char* key, int def) {
  if (src.protectedIni) return GetQELProfileInt(section, key, def, src.protectedIni);
  return (int)GetPrivateProfileInt(section, key, def, src.file);
}

// A text that fits the field (one byte is kept for the NUL) and holds no control character, so
// that it can be shown and written back into an INI line as it is.
bool FitsField(const char* s, size_t field) {
  size_t n = std::strlen(s);
  if (n >= field) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)s[i];
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool ValidAddress(const char* s) {
  if (!s[0] || !FitsField(s, sizeof(HostInfo::Address))) return false;
  for (const char* p = s; *p; ++p) {
    if (*p == ' ' || *p == '[' || *p == ']' || *p == '=' || *p == ';') return false;
  }
  return true;
}

bool ValidAreas(const char* s) {
  if (!FitsField(s, sizeof(HostInfo::Areas))) return false;
  for (const char* p = s; *p; ++p) {
    if (!((*p >= '0' && *p <= '9') || *p == ',')) return false;
  }
  return true;
}

int LoadKinds(const int* kinds, size_t n, const HostListSource& src) {
  int read = 0;
  for (size_t i = 0; i < n; ++i) {
    HostList fresh;
    if (LoadHostList(&fresh, kinds[i], src) > 0) {
      fresh.nCurrent = 0;
      g_HostLists[kinds[i]] = fresh;
      ++read;
    }
  }
  return read;
}

// The program folder's file of that name, read as a protected INI file when it exists.
int LoadProtectedHostFile(const char* name, const int* kinds, size_t n) {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s", g_ProgramDir, name);
  if (!TestFileExist(path)) return 0;
  char pass[64];
  GetProtectedIniPassPhrase(pass, sizeof pass);
  HQELINI ini = OpenQelIni(path, pass);
  std::memset(pass, 0, sizeof pass);
  if (!ini) {
    g_DebugLog.WriteLog("host file %s cannot be opened", name);
    return 0;
  }
  HostListSource src;
  src.protectedIni = ini;
  int read = LoadKinds(kinds, n, src);
  CloseQelIni(ini);
  return read;
}

void SetConnectionHost(int conn, const HostList& list) {
  CHostConnect* c = GetHostConnect(conn);
  if (!c || list.nCount <= 0) return;
  const HostInfo& h = list.Hosts[list.nCurrent];
  c->SetHost(h.Address, h.nPort);
  std::snprintf(c->m_szHostName, sizeof c->m_szHostName, "%s", h.Name);
}

}  // namespace

const HostListDef& GetHostListDef(int kind) {
  return kDefs[kind >= 0 && kind < kHostListKinds ? kind : 0];
}

int LoadHostList(HostList* list, int kind, const HostListSource& src) {
  const char* section = GetHostListDef(kind).section;
  *list = HostList();
  int num = ReadInt(src, section, "HostNum", 0);
  if (num <= 0) return 0;
  if (num > kMaxListHosts) num = kMaxListHosts;
  for (int i = 1; i <= num; ++i) {
    char key[32], name[256], addr[256], areas[256];
    std::snprintf(key, sizeof key, "HostName%02d", i);
    ReadValue(src, section, key, name, sizeof name);
    std::snprintf(key, sizeof key, "IPAddress%02d", i);
    ReadValue(src, section, key, addr, sizeof addr);
    std::snprintf(key, sizeof key, "Areas%02d", i);
    ReadValue(src, section, key, areas, sizeof areas);
    if (!ValidAddress(addr) || !FitsField(name, sizeof(HostInfo::Name)) || !ValidAreas(areas)) {
      if (addr[0]) g_DebugLog.WriteLog("host list %s: entry %d skipped", section, i);
      continue;
    }
    HostInfo& h = list->Hosts[list->nCount];
    std::snprintf(h.Name, sizeof h.Name, "%s", name);
    std::snprintf(h.Address, sizeof h.Address, "%s", addr);
    std::snprintf(h.Areas, sizeof h.Areas, "%s", areas);
    std::snprintf(key, sizeof key, "Port%02d", i);
    int port = ReadInt(src, section, key, kDefaultHostPort);
    h.nPort = (WORD)(port >= 1 && port <= 65535 ? port : kDefaultHostPort);
    std::snprintf(key, sizeof key, "Weight%02d", i);
    int weight = ReadInt(src, section, key, 0);
    h.nWeight = (WORD)(weight >= 0 && weight <= 65535 ? weight : 0);
    ++list->nCount;
  }
  return list->nCount;
}

int LoadQuoteHostLists(const char* file) {
  HostListSource src;
  src.file = file;
  return LoadKinds(kQuoteKinds, sizeof kQuoteKinds / sizeof kQuoteKinds[0], src);
}

int LoadAuxHostLists(const char* file) {
  HostListSource src;
  src.file = file;
  return LoadKinds(kAuxKinds, sizeof kAuxKinds / sizeof kAuxKinds[0], src);
}

void ReadCurrentHosts(const char* connectCfg) {
  for (int k = 0; k < kHostListKinds; ++k) {
    HostList& l = g_HostLists[k];
    int cur = (int)GetPrivateProfileInt(kDefs[k].currentSection, kDefs[k].currentKey, 0,
                                        connectCfg);
    l.nCurrent = (short)(cur >= 0 && cur < l.nCount ? cur : 0);
  }
}

void ReadHostListFiles() {
  for (HostList& l : g_HostLists) l = HostList();
  LoadQuoteHostLists(g_ConnectCfg);
  LoadAuxHostLists(g_ConnectCfg);
  static const int kAll[] = {kListHq, kListL2, kListVip, kListVip2, kListJy, kListJyVip,
                             kListJyVip2, kListDs, kListDsV, kListDs2, kListCoo};
  LoadProtectedHostFile("qscomte.dat", kAll, sizeof kAll / sizeof kAll[0]);
  static const int kL2[] = {kListL2};
  LoadProtectedHostFile(g_Level2_SepcComte[0] ? g_Level2_SepcComte : "zdcomte.dat", kL2, 1);
  ReadCurrentHosts(g_ConnectCfg);
}

void ReadAllHostLists() {
  ReadHostListFiles();
  LoadDsMarketOem();
  LoadF10Urls();
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdsmarket.dat", g_ProgramDir);
  LoadGuiMarkets(path, g_UserRight.bHKExtraRight ? TRUE : FALSE);
  GetPrivateProfileString("Other", "HelpURL", "", g_szHelpURL, sizeof g_szHelpURL, g_ConnectCfg);
  GetPrivateProfileString("Other", "HelpFile", "", g_szHelpFile, sizeof g_szHelpFile,
                          g_ConnectCfg);
  g_nShortRefreshHQ = (int)GetPrivateProfileInt("Other", "ShortRefreshHQ", 0, g_ConnectCfg);
  SetConnectionHost(kQuoteHost, g_HostLists[QuoteHostListKind()]);
  SetConnectionHost(kExtHost, g_HostLists[DsHostListKind()]);
}

BOOL WriteHostList(const HostList& list, int kind, const char* file) {
  const char* section = GetHostListDef(kind).section;
  // The numbered keys of the old list go first, so that a shorter list leaves none behind.
  int old = (int)GetPrivateProfileInt(section, "HostNum", 0, file);
  if (old > kMaxListHosts) old = kMaxListHosts;
  static const char* kKeys[] = {"HostName", "IPAddress", "Port", "Weight", "Areas"};
  char key[32], value[64];
  for (int i = list.nCount + 1; i <= old; ++i) {
    for (const char* k : kKeys) {
      std::snprintf(key, sizeof key, "%s%02d", k, i);
      WritePrivateProfileString(section, key, nullptr, file);
    }
  }
  std::snprintf(value, sizeof value, "%d", list.nCount);
  if (!WritePrivateProfileString(section, "HostNum", value, file)) return FALSE;
  for (int i = 0; i < list.nCount; ++i) {
    const HostInfo& h = list.Hosts[i];
    std::snprintf(key, sizeof key, "HostName%02d", i + 1);
    BOOL ok = WritePrivateProfileString(section, key, h.Name, file);
    std::snprintf(key, sizeof key, "IPAddress%02d", i + 1);
    ok = ok && WritePrivateProfileString(section, key, h.Address, file);
    std::snprintf(key, sizeof key, "Port%02d", i + 1);
    std::snprintf(value, sizeof value, "%u", h.nPort);
    ok = ok && WritePrivateProfileString(section, key, value, file);
    std::snprintf(key, sizeof key, "Weight%02d", i + 1);
    std::snprintf(value, sizeof value, "%u", h.nWeight);
    ok = ok && WritePrivateProfileString(section, key, value, file);
    std::snprintf(key, sizeof key, "Areas%02d", i + 1);
    ok = ok && WritePrivateProfileString(section, key, h.Areas, file);
    if (!ok) return FALSE;
  }
  return TRUE;
}

int MergeHostListFile(const char* hostListFile, const char* targetCfg) {
  HostListSource src, dst;
  src.file = hostListFile;
  dst.file = targetCfg;
  int merged = 0;
  for (int k = 0; k < kHostListKinds; ++k) {
    HostList fresh, old;
    if (LoadHostList(&fresh, k, src) <= 0) continue;
    LoadHostList(&old, k, dst);
    const HostListDef& def = kDefs[k];
    int cur = (int)GetPrivateProfileInt(def.currentSection, def.currentKey, 0, targetCfg);
    int keep = 0;
    if (cur >= 0 && cur < old.nCount) {
      for (int i = 0; i < fresh.nCount; ++i) {
        if (std::strcmp(fresh.Hosts[i].Address, old.Hosts[cur].Address) == 0 &&
            fresh.Hosts[i].nPort == old.Hosts[cur].nPort) {
          keep = i;
          break;
        }
      }
    }
    if (!WriteHostList(fresh, k, targetCfg)) return -1;
    char value[16];
    std::snprintf(value, sizeof value, "%d", keep);
    if (!WritePrivateProfileString(def.currentSection, def.currentKey, value, targetCfg)) return -1;
    ++merged;
  }
  return merged;
}

BOOL GetListHost(HostList* list, char* address, size_t addressSize, int* port, int* entry,
                 BOOL bAdvance) {
  if (!list || list->nCount <= 0) return FALSE;
  if (list->nCurrent < 0 || list->nCurrent >= list->nCount) list->nCurrent = 0;
  if (bAdvance) list->nCurrent = (short)((list->nCurrent + 1) % list->nCount);
  const HostInfo& h = list->Hosts[list->nCurrent];
  if (address && addressSize) std::snprintf(address, addressSize, "%s", h.Address);
  if (port) *port = h.nPort;
  if (entry) *entry = list->nCurrent;
  return TRUE;
}

int NextLoginHost(HostList* list, LoginHostWalk* walk, int reConnectNum, int areaCount, int area) {
  if (walk->nRetries < reConnectNum) {
    ++walk->nRetries;
    return kHostWalkRetry;
  }
  if (!list || list->nCount <= 1) return kHostWalkEnd;
  int cur = list->nCurrent >= 0 && list->nCurrent < list->nCount ? list->nCurrent : 0;
  for (int step = 1; step < list->nCount; ++step) {
    int i = (cur + step) % list->nCount;
    if (i == walk->nFirstSwitched) return kHostWalkEnd;
    if (!IsAreaInList(areaCount, area, list->Hosts[i].Areas)) continue;
    if (walk->nFirstSwitched < 0) walk->nFirstSwitched = i;
    list->nCurrent = (short)i;
    walk->nRetries = 0;
    return kHostWalkNext;
  }
  return kHostWalkEnd;
}

int QuoteHostListKind(BOOL bAdvanced, int nVipLevel, BOOL bNormalHosts) {
  if (bAdvanced) return kListL2;
  // An empty VIP list would leave nothing to connect to: the plain list serves then.
  if (!bNormalHosts && nVipLevel == 2 && g_HostLists[kListVip2].nCount > 0) return kListVip2;
  if (!bNormalHosts && nVipLevel == 1 && g_HostLists[kListVip].nCount > 0) return kListVip;
  return kListHq;
}

int QuoteHostListKind() {
  return QuoteHostListKind(g_bL2LoginMode, g_LoginCfg.nVipLevel, g_LoginCfg.bNormalHosts);
}

int TradeHostListKind(int nVipLevel, BOOL bNormalHosts) {
  if (!bNormalHosts && nVipLevel == 2 && g_HostLists[kListJyVip2].nCount > 0) return kListJyVip2;
  if (!bNormalHosts && nVipLevel == 1 && g_HostLists[kListJyVip].nCount > 0) return kListJyVip;
  return kListJy;
}

int DsHostListKind(BOOL bExtList, BOOL bAccountLogin) {
  if (!bExtList) return kListDs;
  return bAccountLogin ? kListDsV : kListDs2;
}

int DsHostListKind() {
  return DsHostListKind(HasHKQuoteRight() || HasAccountLoginInfo(), HasAccountLoginInfo());
}

BOOL GetPrimaryQuoteHost(char* address, size_t addressSize, int* port) {
  if (!address || !addressSize || !port) return FALSE;
  const HostList& list = g_HostLists[QuoteHostListKind()];
  if (list.nCount > 0) {
    const HostInfo& h = list.Hosts[list.nCurrent];
    std::snprintf(address, addressSize, "%s", h.Address);
    *port = h.nPort;
  } else if (CHostConnect* c = GetHostConnect(kQuoteHost)) {
    std::snprintf(address, addressSize, "%s", c->GetAddress());
    *port = c->GetPort();
  } else {
    return FALSE;
  }
  return address[0] && *port > 0;
}
