// The broker's web pages: the two web-page menus of Connect.cfg and the broker file of the user
// folder (caption address, related-information pages, home pages, pop-up pages, extra trading
// terminals), read once at start-up into the global tables the frame and the web views use.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

constexpr int kWebPageMax = 40;

// One web-page menu: title and names in display form, addresses as read.
struct WebPageEntry {
  char name[50];    // at most 47 characters
  char url[300];    // at most 297 characters
};
struct WebPageMenu {
  char title[98];   // at most 97 characters
  int count;        // 0..40
  WebPageEntry entry[kWebPageMax];
};

// The broker file's pages and switches (texts GB, as the file holds them).
struct BrokerPagesRec {
  char captionUrl[198];       // [CaptionWeb] URL1, taken only while none is set
  char relInfoUrl[198];       // [RelativeInfo] URL
  char qsRelInfoUrl[198];     // [QSRelativeInfo] URL
  char qsRelInfoName[19];     // [QSRelativeInfo] Name
  int bQsRelInfo;             // both of the two above are non-empty
  char addedWtName[49];       // [AddedWT] AddedWT_Name
  char addedWt1Name[49], addedWt1Path[198];
  char addedWt2Name[49], addedWt2Path[198];
  int ShowLogoGIF;            // [Other]
  int PauseDeed;
  int UpDownDetectSecond;
  int AlwaysStatusRoll;       // [RollInfo]
  char ZXHomePage[198];       // [HomePage]
  char MainHomePage[198];
  char TopHomePage[198];
  int nTopHomePageHeight;
  char MiniHomePage[198];
  char TreeHomePage[198];
  char StatusRollLeftURL[198];
  char FirstUsePopURL[198];
  char FAQPopURL[198];
  char FeedBackPopURL[198];
};

// The main menu (0) and the second menu (1).
extern WebPageMenu g_WebPageMenu[2];
extern BrokerPagesRec g_BrokerPages;

// Start-up: the two web-page menus of Connect.cfg [Other] (MainWebTitle, WebPageNum,
// WebPageStr%02d, WebPageURL%02d and the same keys ending in 2). The second menu is read only
// when the main one has a title and at least one entry.
void LoadBrokerWebPages();
// Start-up: the broker file "<stem>.cfg" of the user folder into g_BrokerPages; a missing file or
// key gives the defaults. A stem that is not a plain file name reads nothing (defaults). With
// AlwaysStatusRoll and the edition's status roll the news line is switched on.
void LoadBrokerFile(const char* stem);
// A key of the broker file's [Url] section ("" when the stem is not a plain file name or the key
// is missing).
std::string ReadBrokerUrl(const char* stem, const char* key);
