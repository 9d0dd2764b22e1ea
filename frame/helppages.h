// The configured pages of the help and service menus: the two named web items of Connect.cfg
// [Other] (32965, 32969), the broker file's question and feedback pages (32967, 32968), the home
// and information addresses (2300, 2321) and the forum (9280); the menu fixer's items for them.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class CMenu;

constexpr UINT kCmdHelpWeb1 = 32965, kCmdHelpFaq = 32967, kCmdHelpFeedback = 32968, kCmdHelpWeb2 = 32969;
constexpr UINT kCmdHomeAddress = 2300, kCmdInfoAddress = 2321, kCmdForum = 9280;
constexpr UINT kCmdHolidays = 34391;
// The program named in the registry by Connect.cfg [EXTERN] HKey_Path and HKey_KeyString.
constexpr UINT kCmdRegistryInfo = 2322;
// The broker file's [Url] pages: the broker's web site (9278, QSWebURL, named QSWebName), the
// extra function page (610, ExtraFunc), the service information (33308, ServiceInfo), the extra
// information page (32970, ExtraInfo in mode ExtraInfoMode, named ExtraInfoName) and the extra
// page (9274, ExtraPage).
constexpr UINT kCmdBrokerSite = 9278, kCmdExtraFunc = 610, kCmdServiceInfo = 33308;
constexpr UINT kCmdExtraInfo = 32970, kCmdExtraPage = 9274;
// The assistant bar's page number of the service information (33308 shows it when it exists).
constexpr int kAssistServiceInfo = 5;
// The information library's software manager: 9060 (page 1) and 34394 (page 0).
constexpr UINT kCmdSoftManager = 9060, kCmdSoftManager0 = 34394;
constexpr UINT kCmdUserHelp = 57667;

// A named web item of the help menus: Connect.cfg [Other] HelpWebName / HelpWebURL (32965) or
// HelpWebName2 / HelpWebURL2 (32969); the name in display form. Empty for another id.
struct HelpWebItem {
  std::string name, url;
};
HelpWebItem ReadHelpWebItem(UINT id);
// The display name of the broker's web site (9278) or of the extra information page (32970);
// "" when not named.
std::string BrokerPageName(UINT id);

// The address a page command opens and its link mode; "" when none is configured or the address
// is neither http, https nor an internal command link. The forum's and the broker site's
// settings come without their scheme: "http://" goes in front unless they have one.
std::string HelpPageAddress(UINT id, int* mode = nullptr);

// The menu fixer's cases 8 (the menu holding 9280: the two web items, and the exchange holidays
// unless extra) and 9 (the help menu holding 9276: the two web items, the question and feedback
// pages, the exchange holidays), each inserted before the anchor in place of an older one.
// FALSE when the menu holds no anchor of the case.
BOOL FixHelpMenu(CMenu* menu, int kind, BOOL extra);

// The menu fixer's case 6, the information menu holding 622 and 33768: 648 and 647 before 622
// with rights 104 and 105, the named extra information page (32970) before 32998, 33308 only with
// its address, 34390 before 33307 with the extended and Hong Kong markets, and in a special
// edition without 33768, 32161 and 33309 (and 33176, 33308 in the compact edition); the topic
// items 675-679 only with the topic right and the information service, 680 and 681 only with the
// topic right without it; the broker's own information item with "\tF11": 2322 before 622 when
// Connect.cfg [EXTERN] HKey_Path names the program (its text HKey_MenuName, default
// "F11资讯程序"), else the menu's 2321 when the information address is configured, neither
// otherwise. FALSE when the menu holds no anchor.
struct InfoMenuState {
  bool right104 = false, right105 = false, extMarkets = false, hkMarket = false, special = false;
  bool compact = false;   // the compact edition
  bool msgService = false;   // the message service (EmbUI HasMsgBox)
  bool topicRight = false;    // HasTopicRight
  bool infoService = false;   // the information service: 675-679 for the topic right, else 680, 681
};
BOOL FixInfoMenu(CMenu* menu, const InfoMenuState& st);
