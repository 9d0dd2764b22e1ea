// The broker's web-page menus of Connect.cfg and the broker file of the user folder.
#include "app/settings/brokerpages.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "platform/sys/profile.h"

// Reads the broker's menus from Connect.cfg and the broker's own file from the user folder into
// two global tables. Both loaders clear their table before filling it, so a repeated load leaves
// no old entries behind, apart from the caption address. Texts pass through ReadText, which cuts
// them to the slot without splitting a character. A stem is checked by IsPlainStem before it
// becomes part of a path.
WebPageMenu g_WebPageMenu[2];
BrokerPagesRec g_BrokerPages;

namespace {

// A text of at most `chars` characters into a slot (cut on a character boundary), in display
// form when asked.
void ReadText(const char* section, const char* key, const char* def, char* slot, size_t slotSize,
              size_t chars, const char* path, bool display) {
  char buf[1024];
  GetPrivateProfileString(section, key, def, buf, sizeof buf, path);
  // The cut comes before the conversion, so ToTradStr never gets half a character.
  buf[WholeCharBytes(buf, chars)] = 0;
  if (display && buf[0]) {
    CopyText(slot, slotSize, ToTradStr(buf));
    // The converted text need not have the length of the source, so the limit is applied a second
    // time.
    slot[WholeCharBytes(slot, chars)] = 0;
  } else {
    CopyText(slot, slotSize, buf);
  }
}

template <size_t N>
void ReadText(const char* section, const char* key, char (&slot)[N], const char* path) {
  // N - 1 leaves room for the terminating zero; the text stays as the file holds it.
  ReadText(section, key, "", slot, N, N - 1, path, false);
}

int ReadInt(const char* section, const char* key, int def, const char* path) {
  return static_cast<int>(GetPrivateProfileInt(section, key, def, path));
}

// One menu; the key suffix is "" for the main menu and "2" for the second.
void ReadMenu(WebPageMenu& menu, const char* suffix) {
  std::memset(&menu, 0, sizeof menu);
  char key[40];
  std::snprintf(key, sizeof key, "MainWebTitle%s", suffix);
  ReadText("Other", key, "券商网", menu.title, sizeof menu.title, 97, g_ConnectCfg, true);
  std::snprintf(key, sizeof key, "WebPageNum%s", suffix);
  int count = ReadInt("Other", key, 0, g_ConnectCfg);
  // Clamped to the entry array: -3 gives 0 and 55 gives 40.
  menu.count = count < 1 ? 0 : count >= kWebPageMax ? kWebPageMax : count;
  for (int n = 1; n <= menu.count; ++n) {
    WebPageEntry& e = menu.entry[n - 1];
    // The suffix stands before the two-digit number: entry 1 is "WebPageStr01" in the main menu
    // and "WebPageStr201" in the second.
    std::snprintf(key, sizeof key, "WebPageStr%s%02d", suffix, n);
    ReadText("Other", key, "", e.name, sizeof e.name, 47, g_ConnectCfg, true);
    std::snprintf(key, sizeof key, "WebPageURL%s%02d", suffix, n);
    ReadText("Other", key, "", e.url, sizeof e.url, 297, g_ConnectCfg, false);
  }
  // The default title covers only a missing key. A key that is present but empty gives an empty
  // title, and that switches the whole menu off.
  if (!menu.title[0]) menu.count = 0;
}

// A stem names a file of the user folder itself: no separators, no drive, no "..".
bool IsPlainStem(const char* stem) {
  if (!stem || !*stem || std::strstr(stem, "..")) return false;
  // The cast matters: GB bytes above 0x7F would be negative as signed char and would be refused as
  // control characters.
  for (const char* p = stem; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':' || static_cast<unsigned char>(*p) < 0x20) return false;
  return true;
}

}  // namespace

void LoadBrokerWebPages() {
  ReadMenu(g_WebPageMenu[0], "");
  // Cleared before the test below, so the second menu is empty when the main one is.
  std::memset(&g_WebPageMenu[1], 0, sizeof g_WebPageMenu[1]);
  if (g_WebPageMenu[0].count == 0) return;
  ReadMenu(g_WebPageMenu[1], "2");
}

void LoadBrokerFile(const char* stem) {
  BrokerPagesRec& b = g_BrokerPages;
  // The caption address is kept when one is set already; everything else starts from defaults.
  char caption[sizeof b.captionUrl];
  // Saved around the memset, which clears the whole record.
  std::memcpy(caption, b.captionUrl, sizeof caption);
  std::memset(&b, 0, sizeof b);
  std::memcpy(b.captionUrl, caption, sizeof caption);
  // These defaults serve the early return for a refused stem. The reads below repeat them for
  // missing keys, so a changed default must be changed in both places.
  std::snprintf(b.addedWtName, sizeof b.addedWtName, "%s", "内嵌交易");
  b.ShowLogoGIF = 1;
  b.UpDownDetectSecond = 300;
  b.nTopHomePageHeight = 28;
  if (!IsPlainStem(stem)) return;

  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s.cfg", g_UserDir, stem);
  if (!b.captionUrl[0]) ReadText("CaptionWeb", "URL1", b.captionUrl, path);
  ReadText("RelativeInfo", "URL", b.relInfoUrl, path);
  ReadText("QSRelativeInfo", "URL", b.qsRelInfoUrl, path);
  ReadText("QSRelativeInfo", "Name", b.qsRelInfoName, path);
  // Address and name count only as a pair; with either one empty the flag is 0.
  b.bQsRelInfo = b.qsRelInfoUrl[0] && b.qsRelInfoName[0] ? 1 : 0;
  ReadText("AddedWT", "AddedWT_Name", "内嵌交易", b.addedWtName, sizeof b.addedWtName, 48, path,
           false);
  ReadText("AddedWT", "AddedWT1_Name", b.addedWt1Name, path);
  ReadText("AddedWT", "AddedWT1_Path", b.addedWt1Path, path);
  ReadText("AddedWT", "AddedWT2_Name", b.addedWt2Name, path);
  ReadText("AddedWT", "AddedWT2_Path", b.addedWt2Path, path);
  b.ShowLogoGIF = ReadInt("Other", "ShowLogoGIF", 1, path);
  b.PauseDeed = ReadInt("Other", "PauseDeed", 0, path);
  b.UpDownDetectSecond = ReadInt("Other", "UpDownDetectSecond", 300, path);
  b.AlwaysStatusRoll = ReadInt("RollInfo", "AlwaysStatusRoll", 0, path);
  // This only switches the rolls on. A file with AlwaysStatusRoll 0 leaves the user's own settings
  // as they are.
  if (b.AlwaysStatusRoll && g_SupportStatusRoll) {
    UserSettings.RollOpen = 1;
    if (g_SupportSlowStatusRoll) UserSettings.RollOpen_Slow = 1;
    UserSettings.bSomeRollOpen = 1;
  }
  ReadText("HomePage", "ZXHomePage", b.ZXHomePage, path);
  ReadText("HomePage", "MainHomePage", b.MainHomePage, path);
  ReadText("HomePage", "TopHomePage", b.TopHomePage, path);
  b.nTopHomePageHeight = ReadInt("HomePage", "nTopHomePageHeight", 28, path);
  ReadText("HomePage", "MiniHomePage", b.MiniHomePage, path);
  ReadText("HomePage", "TreeHomePage", b.TreeHomePage, path);
  ReadText("HomePage", "StatusRollLeftURL", b.StatusRollLeftURL, path);
  ReadText("HomePage", "FirstUsePopURL", b.FirstUsePopURL, path);
  ReadText("HomePage", "FAQPopURL", b.FAQPopURL, path);
  ReadText("HomePage", "FeedBackPopURL", b.FeedBackPopURL, path);
}

std::string ReadBrokerUrl(const char* stem, const char* key) {
  if (!IsPlainStem(stem) || !key) return std::string();
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s.cfg", g_UserDir, stem);
  // Values are cut at 511 characters. The file is read on each call and g_BrokerPages is not
  // touched.
  char value[512] = {};
  GetPrivateProfileString("Url", key, "", value, sizeof value, path);
  return value;
}
