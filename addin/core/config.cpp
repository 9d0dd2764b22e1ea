// The data block's loaders over the host's profiles, and the add-in's settings file.
#include "addin/core/config.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "addin/core/addinprofile.h"
#include "addin/core/browserctrl.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"

namespace {

// Fills the shared block g_pGGQQData from the host's client, user and default profiles and from
// one request, and loads and saves the add-in's own settings file. LoadLoginInfo has to come
// before LoadBrokerConfig and LoadGddms, which branch on qsid, and LoadBrokerConfig before
// LoadUserGddm, which looks at ShowStyleMarket. User settings are read and written by the same
// code, steered by a loading flag. Texts enter the fixed fields through CopyText, which takes at
// most keep bytes, cuts to size - 1, terminates, and treats null as empty; size must be at least
// 1.
void CopyText(char* out, size_t size, const char* text, size_t keep) {
  size_t n = text ? strnlen(text, keep) : 0;
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text ? text : "", n);
  out[n] = 0;
}

// Runs fn on a loading profile over the current client's profile; nothing without a client.
template <typename Fn>
void WithClientProfile(IAddinPort* port, Fn fn) {
  CClientHolder client(port ? port->GetClient() : nullptr);
  // The check for the data block is made here, which is why the callbacks dereference g_pGGQQData
  // without one.
  if (!client || !g_pGGQQData) return;
  CAddinProfile doc(client->GetProfile(), "ROOT", 936);
  if (!doc.IsBound()) return;
  CXmlProfile px(&doc, true, 0);
  fn(px.GetRoot(), client.get());
}

}  // namespace

void LoadLoginInfo(IAddinPort* port) {
  WithClientProfile(port, [](const CXmlSection& root, IJelkClient*) {
    CXmlSection info = root.GetChild("logininfo");
    // A missing section leaves the values of an earlier load in place.
    if (!info.IsValid()) return;
    GGQQ_DATA& d = *g_pGGQQData;
    int v = 0;
    info.ReadInt("QSID", &v, 0);
    // Read through an int because the field is a LONG and the reader takes an int pointer.
    d.qsid = v;
    char uid[260];
    info.ReadString("UID", uid, sizeof uid, "");
    CopyText(d.uid, sizeof d.uid, uid, 31);
    info.ReadInt("UIDType", &v, 0);
    d.uidType = v;
  });
}

namespace {

// One row describes one setting; the member pointer lets a single loop write any LONG field of the
// block. A row with a null key marks the place of the text setting in the reading order.
struct ConfigKey {
  const char* section;
  const char* key;
  LONG GGQQ_DATA::*field;
  int def;
  int zeroTo;         // a stored 0 reads as this (0: no replacement)
  int brokerForOne;   // the default is 1 for this broker id, else def (0: not broker-dependent)
};

// The keys of "Configs", in reading order.
const ConfigKey kConfigKeys[] = {
    {"QSOEM", "GTUID", &GGQQ_DATA::GTUID, 0, 0, 0},
    {"QSOEM", "pwdType", &GGQQ_DATA::pwdType, 1, 0, 0},
    {"QSOEM", "PwdMaxLength", &GGQQ_DATA::PwdMaxLength, 8, 8, 0},
    {"QSOEM", "PwdMinLength", &GGQQ_DATA::PwdMinLength, 6, 6, 0},
    {"QSOEM", "NewPwdType", &GGQQ_DATA::NewPwdType, -1, 0, 0},
    {"QSOEM", "NewPwdMaxLength", &GGQQ_DATA::NewPwdMaxLength, 8, 8, 0},
    {"QSOEM", "NewPwdMinLength", &GGQQ_DATA::NewPwdMinLength, 6, 6, 0},
    {"QSOEM", "AuthType", &GGQQ_DATA::AuthType, 1, 0, 0},
    {"QSOEM", "AuthMaxLength", &GGQQ_DATA::AuthMaxLength, 8, 8, 0},
    {"QSOEM", "AuthMinLength", &GGQQ_DATA::AuthMinLength, 6, 6, 0},
    {"QSOEM", "ZJpwdType", &GGQQ_DATA::ZJpwdType, 1, 0, 0},
    {"QSOEM", "ZJPwdMaxLength", &GGQQ_DATA::ZJPwdMaxLength, 8, 8, 0},
    {"QSOEM", "ZJPwdMinLength", &GGQQ_DATA::ZJPwdMinLength, 6, 6, 0},
    {"QSOEM", "YhpwdType", &GGQQ_DATA::YhpwdType, 1, 0, 0},
    {"QSOEM", "YhPwdMaxLength", &GGQQ_DATA::YhPwdMaxLength, 8, 8, 0},
    {"QSOEM", "YhPwdMinLength", &GGQQ_DATA::YhPwdMinLength, 6, 6, 0},
    {"WTCONTROL", "HANINFO", &GGQQ_DATA::HANINFO, 0, 0, 4},
    {"WTCONTROL", "LIMITPRICEDOT", &GGQQ_DATA::LIMITPRICEDOT, 0, 0, 0},
    {"WTCONTROL", "SZGDCompatible", &GGQQ_DATA::SZGDCompatible, 0, 0, 0},
    {"WTCONTROL", "BKCWTTXMSG", &GGQQ_DATA::BKCWTTXMSG, 0, 0, 0},
    {"WTCONTROL", "QQLSCXSPAN", &GGQQ_DATA::QQLSCXSPAN, 7, 0, 0},
    {"WTCONTROL", "BKCWTTXWBP", &GGQQ_DATA::BKCWTTXWBP, 0, 0, 0},
    {"WTCONTROL", "ONTIMERSXYHYEWBP", &GGQQ_DATA::ONTIMERSXYHYEWBP, 0, 0, 0},
    {"WTCONTROL", "BZZLSSENDCX", &GGQQ_DATA::BZZLSSENDCX, 1, 0, 0},
    {"WTCONTROL", "CXSIZELOGINTX", &GGQQ_DATA::CXSIZELOGINTX, 720, 0, 0},
    {"WTCONTROL", "CYSIZELOGINTX", &GGQQ_DATA::CYSIZELOGINTX, 450, 0, 0},
    {"WTCONTROL", "BEVENTENABLE", &GGQQ_DATA::BEVENTENABLE, 0, 0, 0},
    {"WTCONTROL", "FXDQUERYTIME", &GGQQ_DATA::FXDQUERYTIME, 5, 0, 0},
    {"WTCONTROL", "URGENTREADTIME", &GGQQ_DATA::URGENTREADTIME, 20, 0, 0},
    {"WTCONTROL", "YHYEREFESHTIME", &GGQQ_DATA::YHYEREFESHTIME, 3, 0, 0},
    {"WTCONTROL", "ZDXQSUPPORTCZLX", &GGQQ_DATA::ZDXQSUPPORTCZLX, 0, 0, 24},
    {"WTCONTROL", nullptr, nullptr, 0, 0, 0},   // TIPJelkTOTS, a text
    {"WTCONTROL", "SELHYMCQQWT", &GGQQ_DATA::SELHYMCQQWT, 0, 0, 33},
    {"WTCONTROL", "BDDGTZDXQENABLE", &GGQQ_DATA::BDDGTZDXQENABLE, 0, 0, 33},
    {"WTCONTROL", "EnableSZGGQQ", &GGQQ_DATA::EnableSZGGQQ, 1, 0, 0},
    {"WTCONTROL", "GetPriceCXHQQQWT", &GGQQ_DATA::GetPriceCXHQQQWT, 1, 0, 0},
    {"WTCONTROL", "IsOverlapQQCode", &GGQQ_DATA::IsOverlapQQCode, 0, 0, 0},
    {"WTCONTROL", "WTFSSHORTENABLE", &GGQQ_DATA::WTFSSHORTENABLE, 1, 0, 0},
    {"WTCONTROL", "GTWTFSQQWT", &GGQQ_DATA::GTWTFSQQWT, 0, 0, 0},
    {"WTCONTROL", "ShowStyleMarket", &GGQQ_DATA::ShowStyleMarket, 1, 0, 0},
};

}  // namespace

void LoadBrokerConfig(IAddinPort* port) {
  WithClientProfile(port, [](const CXmlSection& root, IJelkClient*) {
    CXmlSection configs = root.GetChild("Configs");
    if (!configs.IsValid()) return;
    GGQQ_DATA& d = *g_pGGQQData;
    for (const ConfigKey& k : kConfigKeys) {
      if (!k.key) {
        char tip[1024];
        configs.ReadStringVal(k.section, "TIPJelkTOTS", tip, sizeof tip, "");
        CopyText(d.TIPJelkTOTS, sizeof d.TIPJelkTOTS, tip, 1023);
        continue;
      }
      // For a row with a broker id the def column is not used: HANINFO names 4, so its default is
      // 1 when qsid is 4 and 0 otherwise.
      int def = k.brokerForOne ? (d.qsid == k.brokerForOne ? 1 : 0) : k.def;
      int v = def;
      configs.ReadIntVal(k.section, k.key, &v, def);
      // A stored 0 for PwdMaxLength becomes 8 and for PwdMinLength 6, while pwdType, whose zeroTo
      // is 0, keeps its 0.
      if (v == 0 && k.zeroTo) v = k.zeroTo;
      d.*(k.field) = v;
    }
    // Replaces what the loop has just read for this key, so it has to stay after the loop.
    d.BKCWTTXWBP = 1;
    // The hosts whose agreement pages load over plain http (https loads from any).
    char hosts[1024];
    configs.ReadStringVal("WTCONTROL", "AGREEMENTHOSTS", hosts, sizeof hosts, "");
    std::vector<std::string> allowed;
    std::string h;
    // The loop has no end condition because the closing zero must also finish the last name. "a,
    // b;c" gives a, b and c; the empty piece between the comma and the blank is skipped.
    for (const char* p = hosts;; ++p) {
      if (*p && *p != ',' && *p != ' ' && *p != ';') {
        h += *p;
        continue;
      }
      if (!h.empty()) allowed.push_back(h);
      h.clear();
      if (!*p) break;
    }
    // Replaces the whole list, so a configuration without the key takes back hosts allowed by an
    // earlier one.
    CBrowserCtrl::SetAllowedHosts(std::move(allowed));
  });
}

void LoadGddms(IAddinPort* port) {
  WithClientProfile(port, [](const CXmlSection& root, IJelkClient*) {
    GGQQ_DATA& d = *g_pGGQQData;
    // The choices below go to the first match per slot, so results of an earlier load would block
    // the new ones.
    std::memset(d.defaultFound, 0, sizeof d.defaultFound);
    std::memset(d.secondDefaultFound, 0, sizeof d.secondDefaultFound);
    std::memset(d.defaultCode, 0, sizeof d.defaultCode);
    std::memset(d.secondDefaultCode, 0, sizeof d.secondDefaultCode);
    std::memset(d.kindCount, 0, sizeof d.kindCount);
    d.mixedKinds = 0;
    int kept = 0;
    // The first code seen in a slot, with and without regard to the flag f281, kept for the
    // fallback after the loop.
    char firstOfKind[kKindSlots][15] = {};
    char firstFlaggedOfKind[kKindSlots][15] = {};
    CXmlSection values = root.GetChild("Gddms").GetChild("Values");
    CXmlSectionEnum list = values.GetChildren("Value", -1);
    // GetNext moves the cursor, so the loop has no step of its own. It ends with the list or when
    // listA is full.
    for (XMLNODE cursor = list.GetFirst(); cursor && kept < kMaxAccounts;) {
      CXmlSection v = list.GetNext(&cursor);
      // A dropped row does not advance kept, so the next row is written over it; hence the zeroing
      // below.
      GGQQ_ACCOUNT& a = d.listA[kept];
      std::memset(&a, 0, sizeof a);
      char text[260];
      int n = 0;
      v.ReadStringF(123, text, sizeof text, "");
      CopyText(a.code, sizeof a.code, text, 19);
      v.ReadStringF(124, text, sizeof text, "");
      CopyText(a.name, sizeof a.name, text, 48);
      v.ReadIntF(125, &n, 0);
      a.market = (SHORT)n;
      v.ReadStringF(121, text, sizeof text, "");
      CopyText(a.user, sizeof a.user, text, 15);
      v.ReadStringF(173, text, sizeof text, "");
      CopyText(a.f173, sizeof a.f173, text, 11);
      v.ReadIntF(116, &n, 0);
      a.f116 = n;
      v.ReadStringF(1217, text, sizeof text, "");
      CopyText(a.f1217, sizeof a.f1217, text, 19);
      v.ReadIntF(281, &n, 0);
      a.f281 = n;
      // For this broker the text in field 1217 sets the flag as well, before the flag is used for
      // the defaults and for dropping.
      if (d.qsid == 32 && std::strstr(a.f1217, "信用")) a.f281 = 1;

      int kind = a.market;
      if (kind != 2 && kind != 3) d.mixedKinds = 1;
      // A negative slot means that the kind takes no part in defaults and counts; the account can
      // still be kept in the list.
      int slot = KindSlot(kind);
      if (slot >= 0) {
        if (!firstOfKind[slot][0]) CopyText(firstOfKind[slot], 15, a.code, 14);
        if (a.f281 && !firstFlaggedOfKind[slot][0]) CopyText(firstFlaggedOfKind[slot], 15, a.code, 14);
        if (a.f281 && !d.secondDefaultCode[slot][0]) {
          CopyText(d.secondDefaultCode[slot], 15, a.code, 14);
          d.secondDefaultFound[slot] = 1;
        }
        if (!d.defaultFound[slot]) {
          // With a uidType other than 0 the slot's first account is taken. Otherwise the code must
          // contain the login id: "123" matches "A123". The id is tested for being empty first
          // because strstr finds an empty text in any code.
          bool take = d.uidType != 0 || (d.uid[0] && std::strstr(a.code, d.uid));
          if (take) {
            CopyText(d.defaultCode[slot], 15, a.code, 14);
            d.defaultFound[slot] = 1;
            if (d.uidType != 0 && kind == 1) d.defaultKind1Index = kept;
          }
        }
        // Counted before the drop test, so the slots' counts can add up to more than countA.
        d.kindCount[slot]++;
      }
      // For these brokers a flagged account stays out of listA, but its code has already been
      // considered for the defaults above.
      bool drop = a.f281 && (d.qsid == 7 || d.qsid == 24 || d.qsid == 27 || d.qsid == 32 ||
                             d.qsid == 45);
      if (!drop) ++kept;
    }
    for (int s = 0; s < kKindSlots; ++s) {
      // When no account matched the login id, the slot's first code becomes its default; a slot
      // without accounts stays marked as not found.
      if (!d.defaultFound[s] && firstOfKind[s][0]) {
        CopyText(d.defaultCode[s], 15, firstOfKind[s], 14);
        d.defaultFound[s] = 1;
      }
      if (!d.secondDefaultFound[s] && firstFlaggedOfKind[s][0]) {
        CopyText(d.secondDefaultCode[s], 15, firstFlaggedOfKind[s], 14);
        d.secondDefaultFound[s] = 1;
      }
    }
    d.countA = kept;
  });
}

void LoadUserGddm(IAddinPort* port) {
  if (!g_pGGQQData) return;
  GGQQ_DATA& d = *g_pGGQQData;
  // In this style the two rows are fixed and carry a market but no code, and no request is sent.
  if (d.ShowStyleMarket == 1) {
    std::memset(d.listB, 0, sizeof(GGQQ_ACCOUNT) * 2);
    d.listB[0].market = 37;
    d.listB[1].market = 42;
    d.countB = 2;
    return;
  }
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return;
  const char* id = client->GetClientId();
  // The answer is cached per client id, of which at most 64 characters are used; without an id the
  // key is plain "GGQQ".
  std::string key = std::string("GGQQ") + (id ? std::string(id, strnlen(id, 64)) : "");
  auto it = UserGddmCache.find(key);
  if (it == UserGddmCache.end()) {
    IJelkClient* c = nullptr;
    CJobHolder job(NewRequest(port, &c));
    CClientHolder owner(c);
    if (!job) return;
    job->Reset(0);
    job->SetFunction(1318);
    // A failed request leaves listB and countB alone and puts nothing in the cache, so the next
    // call asks again.
    if (!SubmitAndWait(job.get()) || job->HasError()) return;
    auto block = std::make_unique<UserGddmBlock>();
    job->MoveFirst();
    // The room is tested before NextRow, so no row is fetched that could not be stored.
    while (block->count < kUserGddmRows && job->NextRow(0)) {
      GGQQ_ACCOUNT& a = block->rows[block->count++];
      CopyText(a.code, sizeof a.code, JobField(job.get(), 123).c_str(), 19);
      std::string market = JobField(job.get(), 100);
      // Field 125 stands in when 100 is empty; if both are, atoi gives market 0.
      if (market.empty()) market = JobField(job.get(), 125);
      a.market = (SHORT)std::atoi(market.c_str());
    }
    it = UserGddmCache.emplace(key, std::move(block)).first;
  }
  d.countB = it->second->count;
  // A copy, so later changes to listB do not reach the cached block.
  std::memcpy(d.listB, it->second->rows, sizeof(GGQQ_ACCOUNT) * (size_t)it->second->count);
}

// Serves both loading and saving: the flag must agree with the mode of the CXmlProfile that root
// comes from. A mode other than 1 does nothing.
void ReadOtherSettings(const CXmlSection& root, int mode, bool loading) {
  if (mode != 1 || !g_pGGQQData) return;
  GGQQ_DATA& d = *g_pGGQQData;
  CXmlSection other = root.GetChild("SysSet").GetChild("other");
  // The order matters, since the broker's key is picked by its index further down.
  struct { const char* key; LONG* value; } keys[] = {
      {"GGQQBDTXPERDAY", &d.GGQQBDTXPERDAY}, {"GGQQJWTXRATIO", &d.GGQQJWTXRATIO},
      {"GGQQKCMESSAGE", &d.GGQQKCMESSAGE},   {"GGQQKCMESBOX", &d.GGQQKCMESBOX},
      {"GGQQKCMESTEXT", &d.GGQQKCMESTEXT}};
  for (auto& k : keys) {
    // Starts from the current value, which is what a save hands over; a load copies the result
    // back.
    int v = *k.value;
    other.ExchangeInt(k.key, &v, 0);
    if (loading) *k.value = v;
  }
  // Broker 33 takes GGQQKCMESBOX, broker 16 GGQQKCMESSAGE and the others GGQQKCMESTEXT. That key
  // is exchanged a second time with 1 as the last argument where the loop passed 0, and on loading
  // the second result stands.
  auto& brokerKey = d.qsid == 33 ? keys[3] : d.qsid == 16 ? keys[2] : keys[4];
  int v = *brokerKey.value;
  other.ExchangeInt(brokerKey.key, &v, 1);
  if (loading) *brokerKey.value = v;
}

namespace {
void ExchangeUserProfile(IAddinPort* port, int mode, bool loading) {
  if (!port || !g_pGGQQData) return;
  CAddinProfile user(port->GetUserProfile(), "ROOT", 936);
  CAddinProfile defaults(port->GetDefaultProfile(), "ROOT", 936);
  // The user profile is required, whereas the default profile is optional and merely adds fallback
  // values when it is bound.
  if (!user.IsBound()) return;
  CXmlProfile px(&user, loading, 0);
  if (defaults.IsBound()) px.SetDefaults(&defaults, "DefaultProfileOfUser");
  ReadOtherSettings(px.GetRoot(), mode, loading);
}
}  // namespace

void LoadUserProfile(IAddinPort* port, int mode) { ExchangeUserProfile(port, mode, true); }
void SaveUserProfile(IAddinPort* port, int mode) { ExchangeUserProfile(port, mode, false); }

void LoadOpenNoticeSwitch(IAddinPort* port) {
  if (!g_pGGQQData) return;
  // Reset before the early returns, so the switch is 0 when there is no port or no default
  // profile.
  g_pGGQQData->ISKCWTTX = 0;
  if (!port) return;
  CAddinProfile defaults(port->GetDefaultProfile(), "ROOT", 936);
  if (!defaults.IsBound()) return;
  CXmlProfile px(&defaults, true, 0);
  int v = 0;
  px.GetRoot().GetChild("DefaultProfileOfUser").GetChild("SysSet").GetChild("GGQQSET")
      .ExchangeInt("ISKCWTTX", &v, 0);
  g_pGGQQData->ISKCWTTX = v;
}

CXmlFileDoc& SettingsDoc() {
  // Loading and saving share this one document, so the save works on the content that was read.
  static CXmlFileDoc doc("ProfileOfGGQQ", 936);
  return doc;
}

void LoadSettingsFile(IAddinPort* port) {
  const char* dir = port ? port->GetUserDir() : nullptr;
  char path[1024];
  // No separator is added, so the directory must end with its own; without a directory the name is
  // relative to the current one.
  std::snprintf(path, sizeof path, "%sGGQQSet.xml", dir ? dir : "");
  // SaveSettingsFile writes to this path and does nothing while it is empty, so a load has to come
  // first.
  g_strSettingsPath = path;
  CXmlFileDoc& doc = SettingsDoc();
  doc.Load(path, 936);
  CXmlProfile px(&doc, true, 0);
  CXmlSection sys = px.GetRoot().GetChild("KSXDSYSSET");
  char value[32];
  sys.GetChild("ISXDQR").ReadString("VALUE", value, sizeof value, "");
  // Confirmation is off just for the exact text "0"; a missing, empty or other value turns it on.
  g_nQuickOrderConfirm = std::strcmp(value, "0") == 0 ? 0 : 1;
  // Emptied first, so loading again replaces the rows instead of appending to them.
  QuickOrderList.clear();
  CXmlSectionEnum items = sys.GetChild("HYDM").GetChildren("ITEM", -1);
  for (XMLNODE cursor = items.GetFirst(); cursor;) {
    CXmlSection item = items.GetNext(&cursor);
    KSXD_ITEM row = {};
    char text[260];
    item.ReadString("HYDMXL", text, sizeof text, "");
    CopyText(row.hydmxl, sizeof row.hydmxl, text, 9);
    item.ReadString("HYDM", text, sizeof text, "");
    CopyText(row.hydm, sizeof row.hydm, text, 8);
    item.ReadString("SLJS", text, sizeof text, "");
    CopyText(row.sljs, sizeof row.sljs, text, 19);
    QuickOrderList.push_back(row);
  }
}

void SaveSettingsFile() {
  CXmlFileDoc& doc = SettingsDoc();
  // An empty or declaration-only file loads without a root: the save makes it, as for no file.
  if (!doc.GetRoot()) doc.FindOrCreatePath("ProfileOfGGQQ", kXmlElem, 0);
  // False puts the profile in saving mode, where the loaders pass true.
  CXmlProfile px(&doc, false, 0);
  CXmlSection root = px.GetRoot();
  if (!root.IsValid() || g_strSettingsPath.empty()) return;
  CXmlSection sys = root.GetChild("KSXDSYSSET");
  sys.GetChild("ISXDQR").WriteInt("VALUE", g_nQuickOrderConfirm);
  // The number of rows goes in here where the load passes -1. The loop below stops at whichever
  // ends first, the nodes or the rows.
  CXmlSectionEnum items = sys.GetChild("HYDM").GetChildren("ITEM", (int)QuickOrderList.size());
  auto row = QuickOrderList.begin();
  for (XMLNODE cursor = items.GetFirst(); cursor && row != QuickOrderList.end(); ++row) {
    CXmlSection item = items.GetNext(&cursor);
    // An empty HYDMXL is left unwritten, while the other two texts are written even when empty.
    if (row->hydmxl[0]) item.WriteString("HYDMXL", row->hydmxl);
    item.WriteString("HYDM", row->hydm);
    item.WriteString("SLJS", row->sljs);
  }
  doc.Save(g_strSettingsPath.c_str(), 936, 65001);
}
