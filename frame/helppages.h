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
// The information library's software manager: 9060 (page 1) and 34394 (page 0).
constexpr UINT kCmdSoftManager = 9060, kCmdSoftManager0 = 34394;
constexpr UINT kCmdUserHelp = 57667;

// A named web item of the help menus: Connect.cfg [Other] HelpWebName / HelpWebURL (32965) or
// HelpWebName2 / HelpWebURL2 (32969); the name in display form. Empty for another id.
struct HelpWebItem {
  std::string name, url;
};
HelpWebItem ReadHelpWebItem(UINT id);

// The address a page command opens and its link mode; "" when none is configured or the address
// is neither http, https nor an internal command link. The forum's setting comes without its
// scheme: "http://" goes in front unless it has one.
std::string HelpPageAddress(UINT id, int* mode = nullptr);

// The menu fixer's cases 8 (the menu holding 9280: the two web items, and the exchange holidays
// unless extra) and 9 (the help menu holding 9276: the two web items, the question and feedback
// pages, the exchange holidays), each inserted before the anchor in place of an older one.
// FALSE when the menu holds no anchor of the case.
BOOL FixHelpMenu(CMenu* menu, int kind, BOOL extra);
