// The interface-customisation record and its reader, the extended-market options, the company-
// data page addresses and the GUI market groups (see embui.h).
#include "app/embui.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"
#include "platform/sys/cstring.h"

EmbUiSettingsRec EmbUiSettings;
EditionInterfaceSettingsRec EditionInterfaceSettings;
BYTE g_byAccountMngRight;

char g_DSOEMName[48];
char g_DSDownName[48];
int g_DSTabFirst;
int g_HasHKMarket;
int g_HasFundMarket, g_HasQSFundMarket, g_HasQQMarket, g_HasQWMarket, g_HasTLMarket;
int g_HasSZQQ10, g_HasFreeHK10, g_HasLCMatch, g_HasOTCJZ, g_HasGlobalZSMarket;
int g_HasSBMarket, g_HasUSMarket, g_UZMarketFlag, g_MustInGUI, g_DefaultMarket;
int g_HasPRSQQMarket;
char g_DefaultURL[198];
char g_CTPDefaultURL[198];

char g_LCF10Url[255], g_OTCF10Url[255], g_QWF10Url[255], g_HKF10Url[255], g_HKF11Url[255];

GuiMarketGroup g_GuiMarkets[kMaxGuiMarkets];
int g_nGuiMarketNum;

namespace {

// Set when the customisation file was read at start-up.
bool g_bEmbUiRead = false;

// The size comes from the array type, so a pointer does not compile here. Text that is too long is
// cut to N - 1 bytes and still terminated.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// Only the start of the key counts: RuvekSysName and RuvekUsePopWin match, HQPopRuvekLogin does
// not and is read whatever Connect.cfg says.
bool IsRuvekKey(const char* key) { return std::strncmp(key, "Ruvek", 5) == 0; }

// Reads the numbered entries "<name>%02d" for i = 1..count into rows of `width` bytes.
void ReadNumberedTexts(HQELINI ini, const char* name, int count, char* rows, size_t width) {
  // The caller limits `count` to the rows of the table beforehand; nothing here checks it. `width`
  // must be the full row size, since it is both the stride and the buffer length.
  for (int i = 0; i < count; ++i) {
    char key[48];
    std::snprintf(key, sizeof key, "%s%02d", name, i + 1);
    GetQELProfileString("EMBUI", key, "", rows + i * width, static_cast<DWORD>(width), ini);
  }
}

// With max 20, -3 gives 0 and 25 gives 20.
int LimitCount(int value, int max) { return value < 0 ? 0 : (value > max ? max : value); }

// Skin n > 1 turns "<name>.dll" into "<name><n>.dll".
void ApplyRibbonSkin(char* name, size_t size, int skin) {
  if (skin <= 1) return;
  size_t n = std::strlen(name);
  // A name without the ".dll" ending (letter case aside) stays as it is. Skin 3 turns "Farnoq.dll"
  // into "Farnoq3.dll".
  if (n < 4 || strcasecmp(name + n - 4, ".dll") != 0) return;
  std::string renamed = std::string(name, n - 4) + std::to_string(skin) + ".dll";
  // A result that does not fit with its terminating zero is dropped whole, and the name without
  // the number stays.
  if (renamed.size() < size) std::memcpy(name, renamed.c_str(), renamed.size() + 1);
}

// ProtectZH defaults to 1 outside the Hong Kong edition and to 0 in it.
int ProtectZhDefault() { return g_HKVersion ? 0 : 1; }

// Covers just the keys of EMBUI_INT_KEYS; the numbered tables, bCustomBtn, bFlatJY and RebSkin
// keep their values. ProtectZH is picked out by its name because its default depends on the
// edition and not on the list.
void InstallIntDefaults(EmbUiSettingsRec& r) {
  const int protectDefault = ProtectZhDefault();
#define EMBUI_INT_DEFAULT(type, name, def) \
  r.name = static_cast<type>(std::strcmp(#name, "ProtectZH") == 0 ? protectDefault : (def));
  EMBUI_INT_KEYS(EMBUI_INT_DEFAULT)
#undef EMBUI_INT_DEFAULT
}

void InstallTextDefaults(EmbUiSettingsRec& r) {
#define EMBUI_TEXT_DEFAULT(name, width, def) SetText(r.name, def);
  EMBUI_TEXT_KEYS(EMBUI_TEXT_DEFAULT)
#undef EMBUI_TEXT_DEFAULT
}

// Reads the text keys, then the integer keys, then applies the rules that combine them. A key
// whose gate is closed is not touched, so `r` must already hold its defaults. g_SupportCloudHQ and
// g_HasFlatJY come from the version file, which therefore has to be read earlier.
void ReadEmbUiKeys(HQELINI ini, EmbUiSettingsRec& r) {
  // Text keys (the Ruvek name only when Connect.cfg has HasRuvek); RebSkin after FarnoqDllName.
#define EMBUI_READ_TEXT(name, width, def)                                        \
  if (!IsRuvekKey(#name) || g_bRuvekInConfig)                                    \
    GetQELProfileString("EMBUI", #name, def, r.name, sizeof r.name, ini);        \
  if (std::strcmp(#name, "FarnoqDllName") == 0) {                                \
    char user[MAX_PATH * 2];                                                     \
    std::snprintf(user, sizeof user, "%suser.ini", g_UserDir);                   \
    r.RebSkin = static_cast<int>(GetPrivateProfileInt("RibbonbarConfig", "RebSkin", 1, user)); \
    ApplyRibbonSkin(r.FarnoqDllName, sizeof r.FarnoqDllName, r.RebSkin);         \
  }
  EMBUI_TEXT_KEYS(EMBUI_READ_TEXT)
#undef EMBUI_READ_TEXT

  // Integer keys with their gates.
  auto gated = [&r](const char* key) {
    // The gates for SupportAppDeed and SupportAppUpdate look at fields read moments before in the
    // same pass. SupportFuncStore and SupportAppStore must therefore stay ahead of them in
    // EMBUI_INT_KEYS, or the gates would see the defaults.
    if (IsRuvekKey(key)) return g_bRuvekInConfig != 0;
    if (std::strcmp(key, "SupportAppDeed") == 0) return r.SupportFuncStore || r.SupportAppStore;
    if (std::strcmp(key, "SupportAppUpdate") == 0) return r.SupportAppStore != 0;
    if (std::strcmp(key, "HasMsgBox") == 0) return g_ForbidMsgBox == 0;
    return true;
  };
  const int protectDefault = ProtectZhDefault();
#define EMBUI_READ_INT(type, name, def)                                                  \
  if (gated(#name)) {                                                                    \
    int d = std::strcmp(#name, "ProtectZH") == 0 ? protectDefault : (def);               \
    r.name = static_cast<type>(GetQELProfileInt("EMBUI", #name, d, ini));                \
  }
  EMBUI_INT_KEYS(EMBUI_READ_INT)
#undef EMBUI_READ_INT

  // Special rules
  if (!r.WebButtonInCaption) r.WebButtonInCaption2 = 0;
  // A length outside 6 to 30 becomes 30 and not the nearer bound: 4 gives 30, as 40 does.
  if (r.LogoMaxPassordLen < 6 || r.LogoMaxPassordLen > 30) r.LogoMaxPassordLen = 30;
  if (r.LogoMaxAuthPassLen < 6 || r.LogoMaxAuthPassLen > 30) r.LogoMaxAuthPassLen = 30;
  // Value 7 stands only with cloud quotes supported and outside the special edition; otherwise it
  // falls back to 1.
  if (r.ProtectZH == 7 && (!g_SupportCloudHQ || g_bSpecialEdition)) r.ProtectZH = 1;
  if (r.CustomLogoBtnStyle) r.bCustomBtn = 1;
  // The count is limited before it drives the reads, since the tables have fixed rows: a
  // configured 12 becomes 8, and entries 01 to 08 are read.
  r.MorePYNum = LimitCount(r.MorePYNum, kMaxMorePY);
  ReadNumberedTexts(ini, "MorePYName", r.MorePYNum, &r.MorePYName[0][0], sizeof r.MorePYName[0]);
  ReadNumberedTexts(ini, "MorePYFile", r.MorePYNum, &r.MorePYFile[0][0], sizeof r.MorePYFile[0]);
  r.MorlBarURLNum = LimitCount(r.MorlBarURLNum, kMaxMorlBarURL);
  ReadNumberedTexts(ini, "MorlBarAddName", r.MorlBarURLNum, &r.MorlBarAddName[0][0],
                    sizeof r.MorlBarAddName[0]);
  ReadNumberedTexts(ini, "MorlBarAddURL", r.MorlBarURLNum, &r.MorlBarAddURL[0][0],
                    sizeof r.MorlBarAddURL[0]);
  r.OtherHomePageNum = LimitCount(r.OtherHomePageNum, kMaxOtherHomePage);
  ReadNumberedTexts(ini, "OtherHomePageName", r.OtherHomePageNum, &r.OtherHomePageName[0][0],
                    sizeof r.OtherHomePageName[0]);
  ReadNumberedTexts(ini, "OtherHomePageURL", r.OtherHomePageNum, &r.OtherHomePageURL[0][0],
                    sizeof r.OtherHomePageURL[0]);
  r.GPMetaNum = LimitCount(r.GPMetaNum, kMaxGPMeta);
  ReadNumberedTexts(ini, "GPMetaName", r.GPMetaNum, &r.GPMetaName[0][0], sizeof r.GPMetaName[0]);
  for (int i = 0; i < r.GPMetaNum; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "GPMetaType%02d", i + 1);
    r.GPMetaType[i] = GetQELProfileInt("EMBUI", key, 0, ini);
  }
  if (g_HasFlatJY) r.bFlatJY = 1;
}

// The longest prefix of at most `max` bytes that does not cut a double-byte GB character.
size_t GbPrefix(const char* p, size_t len, size_t max) {
  // For two double-byte characters (4 bytes) and max 3, the first brings n to 2, the second would
  // need 4, and the result is 2.
  size_t n = 0;
  while (n < len) {
    // A lead byte in the last position counts as a single byte, so n does not pass len.
    size_t step = (QelIsLeadByte(static_cast<unsigned char>(p[n])) && n + 1 < len) ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return n;
}

// Splits `text` at commas into at most `max` fields, calling put(index, field, length).
template <class F>
int SplitCommas(const char* text, int max, F put) {
  // Empty fields between commas keep their index: "23,,24" gives three fields. A comma at the end
  // adds none, and empty text gives 0. The fields point into `text` without a terminating zero, so
  // `put` must go by the length.
  int n = 0;
  const char* p = text;
  while (*p && n < max) {
    const char* comma = std::strchr(p, ',');
    size_t len = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
    put(n++, p, len);
    if (!comma) break;
    p = comma + 1;
  }
  return n;
}

}  // namespace

void SetEmbUiStartDefaults(EmbUiSettingsRec& rec) {
  // Every key's default, so that a refused file leaves no key at zero whose default is not; the
  // login captions, the resource-library names and the broker file name are among them.
  InstallTextDefaults(rec);
  // The edition may not be known yet at this point; LoadEmbUiSettings installs these again for
  // that reason.
  InstallIntDefaults(rec);
  // The start-up's own ribbon library stands until a read file names one.
  SetText(rec.FarnoqDllName, "Orvak.dll");
  // Until a file is accepted, TakeEmbUiResDllName must not take the record's default for a
  // configured name.
  g_bEmbUiRead = false;
}

int LoadEmbUiSettings(EmbUiSettingsRec& rec) {
  char path[MAX_PATH * 2], pass[64];
  std::snprintf(path, sizeof path, "%sembui.dai", g_ProgramDir);
  GetProtectedIniPassPhrase(pass, sizeof pass);
  HQELINI ini = OpenQelIni(path, pass);
  std::memset(pass, 0, sizeof pass);
  // The integer defaults first (ProtectZH's follows the edition, known by now); the file, when
  // it passes the check, is read over them.
  InstallIntDefaults(rec);
  char qsid[11] = {};
  // Without a QSID key the id reads as "embuiqel", so such a file passes only when that is also
  // the broker id of Connect.cfg.
  if (ini) GetQELProfileString("EMBUI", "QSID", "embuiqel", qsid, sizeof qsid, ini);
  if (!ini || strcasecmp(qsid, g_QSID) != 0) {
    if (ini) CloseQelIni(ini);
    // The text of the login's rights-denial code 1009 (the login sits above this layer).
    AppMessageBox(nullptr, "客户端中的配置文件不匹配。", MB_ICONERROR);
    return 0;
  }
  // The keys are read into a copy that starts from `rec`, so keys behind a closed gate keep their
  // present values, and `rec` changes in one assignment at the end.
  auto* read = new EmbUiSettingsRec(rec);
  ReadEmbUiKeys(ini, *read);
  CloseQelIni(ini);
  rec = *read;
  std::memset(read->SpecUserPassword, 0, sizeof read->SpecUserPassword);
  delete read;
  // The flag speaks for the global record alone, the one TakeEmbUiResDllName looks at; filling
  // another record leaves it as it was.
  if (&rec == &EmbUiSettings) g_bEmbUiRead = true;
  return 1;
}

// The result of the load is not tested: after a refused file the mode rules still apply, over the
// defaults.
void ApplyTradingModeCustomisation(int jyMode) {
  LoadEmbUiSettings(EmbUiSettings);
  if (jyMode == 5) EmbUiSettings.SmscDirectLogin = 1;
  if (jyMode == 8) {
    EmbUiSettings.CustomLogoBtnStyle = 1;
    // ReadEmbUiKeys derives bCustomBtn while reading, before CustomLogoBtnStyle is forced here, so
    // it has to be set by hand.
    EmbUiSettings.bCustomBtn = 1;
    EmbUiSettings.UseBtn2Back = 1;
  }
  if (EmbUiSettings.OppositeMngRight) g_byAccountMngRight = 5;
  if (EmbUiSettings.NoToolBar) UserSettings.bToolBarShow = 0;
}

void TakeEmbUiResDllName(char* resDllName, size_t size) {
  // The reader's default is the built-in name: only a file that names another library replaces a
  // name Connect.cfg gave (CustomJCB).
  if (g_bEmbUiRead && EmbUiSettings.ResDllName[0] &&
      strcasecmp(EmbUiSettings.ResDllName, "Quorvel.dll") != 0)
    std::snprintf(resDllName, size, "%s", EmbUiSettings.ResDllName);
}

void LoadDsMarketOem() {
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdsmarket.dat", g_ProgramDir);
  auto num = [&path](const char* key) {
    return static_cast<int>(GetPrivateProfileInt("OEM", key, 0, path));
  };
  GetPrivateProfileString("OEM", "DSOEMName", "扩展行情", g_DSOEMName, sizeof g_DSOEMName, path);
  GetPrivateProfileString("OEM", "DSDownName", "", g_DSDownName, sizeof g_DSDownName, path);
  // The download name falls back to the display name, which must be read first.
  if (!g_DSDownName[0]) SetText(g_DSDownName, g_DSOEMName);
  g_DSTabFirst = num("DSTabFirst");
  g_HasHKMarket = num("HasHKMarket");
  g_HasFundMarket = num("HasFundMarket");
  g_HasQSFundMarket = num("HasQSFundMarket");
  g_HasQQMarket = num("HasQQMarket");
  // Counts only together with HasQQMarket; without that it is 0 whatever the file holds.
  g_HasPRSQQMarket = g_HasQQMarket ? num("HasPRSQQMarket") : 0;
  g_HasQWMarket = num("HasQWMarket");
  g_HasTLMarket = num("HasTLMarket");
  g_HasSZQQ10 = num("HasSZQQ10");
  g_HasFreeHK10 = num("HasFreeHK10");
  g_HasLCMatch = num("HasLCMatch");
  g_HasOTCJZ = num("HasOTCJZ");
  g_HasGlobalZSMarket = num("HasGlobalZSMarket");
  g_HasSBMarket = num("HasSBMarket");
  g_HasUSMarket = num("HasUSMarket");
  g_UZMarketFlag = num("UZMarketFlag");
  g_MustInGUI = num("MustInGUI");
  g_DefaultMarket = num("DefaultMarket");
  GetPrivateProfileString("OEM", "DefaultURL", "", g_DefaultURL, sizeof g_DefaultURL, path);
  GetPrivateProfileString("OEM", "CTPDefaultURL", "", g_CTPDefaultURL, sizeof g_CTPDefaultURL, path);
}

void LoadF10Urls() {
  GetPrivateProfileString("Other", "LCF10Url", "", g_LCF10Url, sizeof g_LCF10Url, g_ConnectCfg);
  GetPrivateProfileString("Other", "OTCF10Url", "", g_OTCF10Url, sizeof g_OTCF10Url, g_ConnectCfg);
  GetPrivateProfileString("Other", "QWF10Url", "", g_QWF10Url, sizeof g_QWF10Url, g_ConnectCfg);
  GetPrivateProfileString("Other", "HKF10Url", "", g_HKF10Url, sizeof g_HKF10Url, g_ConnectCfg);
  // The HKF11 address is read only when there is no HKF10 address. Clearing it first keeps an
  // address from an earlier call from surviving.
  g_HKF11Url[0] = 0;
  if (!g_HKF10Url[0])
    GetPrivateProfileString("Other", "HKF11Url", "", g_HKF11Url, sizeof g_HKF11Url, g_ConnectCfg);
}

// Loads numbered groups until the first missing GUIMarketNN: with 01, 02 and 04 in the file, 04 is
// not reached. Kept groups are packed without holes, so an index in g_GuiMarkets can be lower than
// the file number suggests.
int LoadGuiMarkets(const char* path, BOOL hasHKPRight) {
  std::memset(g_GuiMarkets, 0, sizeof g_GuiMarkets);
  g_nGuiMarketNum = 0;
  int count = 0;
  char key[32], name[32];
  std::snprintf(key, sizeof key, "GUIMarket%02d", 1);
  GetPrivateProfileString("GUISet", key, "", name, sizeof name, path);
  // One buffer serves both lists of a group: the market numbers are parsed out before the display
  // names overwrite it.
  static char list[3151];
  // n numbers the groups of the file, count the groups loaded: a refused group is passed over.
  for (int n = 1; name[0] && count < kMaxGuiMarkets; ++n) {
    GuiMarketGroup& g = g_GuiMarkets[count];
    std::snprintf(key, sizeof key, "GUIMarketSet%02d", n);
    GetPrivateProfileString("GUISet", key, "", list, sizeof list, path);
    g.nMarket = SplitCommas(list, kMaxGuiMarkets, [&g](int i, const char* p, size_t len) {
      char num[16];
      // The field is not terminated in the list, so it is copied before the conversion. An empty
      // or non-numeric field becomes market 0 and keeps its place.
      std::snprintf(num, sizeof num, "%.*s", static_cast<int>(len < 15 ? len : 15), p);
      g.Market[i] = static_cast<short>(std::atoi(num));
    });
    // A group without markets gets -1, which is outside 23 to 26, so it is kept.
    int first = g.nMarket > 0 ? g.Market[0] : -1;
    if (first >= 23 && first <= 26 && !hasHKPRight && !g_HasPRSQQMarket) {
      // The slot is cleared because the next group reuses it and may have fewer markets. If group
      // 2 starts with market 24 and is refused, group 3 lands in index 1.
      std::memset(&g, 0, sizeof g);
    } else {
      SetText(g.Name, name);
      std::snprintf(key, sizeof key, "GUIMarketName%02d", n);
      GetPrivateProfileString("GUISet", key, "", list, sizeof list, path);
      // Names pair with markets by position. Missing ones stay empty from the clearing, and
      // surplus ones do not change nMarket.
      SplitCommas(list, kMaxGuiMarkets, [&g](int i, const char* p, size_t len) {
        // At most 23 bytes fit, and a double-byte character that would straddle that limit is left
        // out whole.
        size_t cut = GbPrefix(p, len, sizeof g.DispName[i] - 1);
        std::snprintf(g.DispName[i], sizeof g.DispName[i], "%.*s", static_cast<int>(cut), p);
      });
      ++count;
    }
    std::snprintf(key, sizeof key, "GUIMarket%02d", n + 1);
    GetPrivateProfileString("GUISet", key, "", name, sizeof name, path);
  }
  g_nGuiMarketNum = count;
  return count;
}
