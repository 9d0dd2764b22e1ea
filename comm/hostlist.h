// The host lists of every host kind: the list records, their reading from Connect.cfg and the
// broker's protected host files, the writer that merges a host-list file, GetListHost, the area
// test and the login's walk over the hosts.
// With loginconfig.*, one piece: the login settings read and write the lists, pick the quote list.
#pragma once

#include "datastore/basedata/extralists.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/win/wintypes.h"

constexpr int kMaxListHosts = 150;
constexpr int kDefaultHostPort = 7709;

#pragma pack(push, 1)
// One host of a list.
struct HostInfo {
  char Name[50];            // display name
  char Address[64];         // dotted address or host name
  WORD nPort;
  WORD nWeight;             // percent
  char Areas[50];           // comma-separated area numbers; empty: every area
};
#pragma pack(pop)

struct HostList {
  short nCount = 0;
  short nCurrent = 0;       // the current host (PrimaryHost), within the list when it is not empty
  HostInfo Hosts[kMaxListHosts] = {};
};

// The host-list kinds, each a section of Connect.cfg with the keys HostNum (at most 150),
// HostName%02d, IPAddress%02d, Port%02d (default 7709), Weight%02d and Areas%02d (numbered from 1)
// and the key that holds its current host.
enum HostListKind {
  kListHq,        // HQHOST: the plain quote hosts
  kListL2,        // L2HOST: the advanced-quote hosts
  kListVip,       // VIPHOST: VIP level 1
  kListVip2,      // VIPHOST2: VIP level 2
  kListJy,        // JYHOST: the trade centres
  kListJyVip,     // JYVIPHOST: trade centres of trade VIP level 1
  kListJyVip2,    // JYVIPHOST2: trade centres of trade VIP level 2
  kListDs,        // DSHOST: the extended-market hosts
  kListDsV,       // DSHost_V: the extended-market hosts of account logins
  kListDs2,       // SSDSHOST: the second extended list
  kListCoo,       // DSHOST_COO: the cooperating hosts
  kHostListKinds
};
struct HostListDef {
  const char* section;
  const char* currentSection;   // where its current host is kept
  const char* currentKey;
};
const HostListDef& GetHostListDef(int kind);

// The lists read at start-up (ReadAllHostLists) and again by the login configuration reader.
extern HostList g_HostLists[kHostListKinds];

// The source of a list: a plain INI file, or a protected INI file already opened.
struct HostListSource {
  const char* file = nullptr;   // plain INI (GB path)
  HQELINI protectedIni = nullptr;
};

// Reads the list of a kind from the source into *list (current index 0). Entries without an
// address, or with an address, name or area list that the record cannot hold or that carries a
// control character, are skipped; a port outside 1..65535 becomes 7709. Returns the count.
int LoadHostList(HostList* list, int kind, const HostListSource& src);
// The quote lists (HQHOST, L2HOST, VIPHOST, VIPHOST2) and the other lists (trade centres,
// extended, cooperating) of a plain file into g_HostLists; a list the file does not hold (no
// host) keeps what it had. Return the number of lists read.
int LoadQuoteHostLists(const char* file);
int LoadAuxHostLists(const char* file);
// Every list from Connect.cfg, then the broker's protected host file "qscomte.dat" and, for
// L2HOST, the Level-2 host file (Level2_SepcComte) of the program folder (protected INI, the pass
// phrase of the protected settings files; a list they hold replaces Connect.cfg's); then the
// current host of each list, clamped.
void ReadHostListFiles();
// The start-up reader: ReadHostListFiles, the extended-market settings (LoadDsMarketOem,
// LoadF10Urls, LoadGuiMarkets with "dsmarket.dat"), [Other] HelpURL, HelpFile and
// ShortRefreshHQ, and the current quote and extended hosts set on the connections.
void ReadAllHostLists();
// The current host of each list from Connect.cfg, clamped into the list.
void ReadCurrentHosts(const char* connectCfg);

// [Other] of Connect.cfg, read by ReadAllHostLists.
extern char g_szHelpURL[251];
extern char g_szHelpFile[251];
extern int g_nShortRefreshHQ;

// Writes the list of a kind as its section of the file (the section's other keys, such as
// PrimaryHost, are kept). FALSE when the file cannot be written.
BOOL WriteHostList(const HostList& list, int kind, const char* file);
// The host-list writer: every list that the host-list file (e.g. "newhost.lst") holds replaces
// the list of the same kind in the target (connect.cfg); the current host stays when its address
// and port are still in the new list, else it becomes the first. Returns the lists merged, -1
// when the target cannot be written.
int MergeHostListFile(const char* hostListFile, const char* targetCfg);

// The current entry's address, port and number; with bAdvance the current entry first moves to
// the next one (wrapping). FALSE for an empty list.
BOOL GetListHost(HostList* list, char* address, size_t addressSize, int* port, int* entry,
                 BOOL bAdvance);

// The lists in effect. Quote hosts: L2HOST with advanced-quote hosts; else, unless the
// normal-hosts switch is set, the VIP list of VIP level 2 (VIPHOST2) or 1 (VIPHOST) when it holds
// hosts; else HQHOST. The trade centres alike (JYVIPHOST2, JYVIPHOST, JYHOST). Extended hosts:
// with the extended-list flag DSHost_V for account logins, else SSDSHOST; without it DSHOST.
int QuoteHostListKind(BOOL bAdvanced, int nVipLevel, BOOL bNormalHosts);
// The quote list of the login settings (g_LoginCfg) and the level-2 login mode.
int QuoteHostListKind();
int TradeHostListKind(int nVipLevel, BOOL bNormalHosts);
int DsHostListKind(BOOL bExtList, BOOL bAccountLogin);
// The extended list of this login: the extended-list flag is HasHKQuoteRight or
// HasAccountLoginInfo.
int DsHostListKind();

// The primary quote host: the current host of the quote list in effect, else the quote
// connection's host. FALSE when there is none.
BOOL GetPrimaryQuoteHost(char* address, size_t addressSize, int* port);

// The host lists' area test is IsAreaInList(areaCount, area, areas) of the small data holders.

// The login's walk over the hosts of a list when an attempt failed: first the same host again
// while fewer than ReConnectNum retries were made, then the next host (from the current one +
// 1, wrapping) that serves the area, up to the first host switched to in this login.
struct LoginHostWalk {
  int nRetries = 0;         // attempts repeated on the current host
  int nFirstSwitched = -1;  // the first host this login switched to; -1 before
};
enum LoginHostStep { kHostWalkEnd = 0, kHostWalkRetry = 1, kHostWalkNext = 2 };
// kHostWalkRetry (retry counted), kHostWalkNext (list->nCurrent is the new host; the retry count
// starts again) or kHostWalkEnd (no further host; a list of at most one host never switches).
int NextLoginHost(HostList* list, LoginHostWalk* walk, int reConnectNum, int areaCount, int area);
