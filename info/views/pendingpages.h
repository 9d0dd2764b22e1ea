// PendingPageParams: the texts a caller leaves for the page view, unit or pop-up it opens next,
// read by that view when it starts (messages 2226, 2229) or by the pop-up browser (2180, 2181).
#pragma once

#include <string>

struct PendingPageParams {
  std::string advPage;     // the data browsers
  std::string topic;       // the topic view, and "deep" for the deep-data view
  std::string script;      // the script view
  std::string selection;   // the condition selection (cleared after the command)
  std::string title;       // the script dialogs' window title
  std::string layoutUrl;   // the layout web unit's address
  std::string popupTitle;  // the pop-up browser's caption and address
  std::string popupUrl;
  int popupWidth = 0, popupHeight = 0;
  // The F10 and text views: the requested security (code, 16-bit market).
  std::string txtCode;
  short txtMarket = -1;
  // The F11 view: its page for index securities, for the others, and the requested security.
  std::string f11IndexPage;
  std::string f11OtherPage;
  std::string f11Code;
  short f11Market = -1;
};
PendingPageParams& PendingPages();

// Messages of the page views.
constexpr unsigned kMsgShowPendingGp = 2226;   // show the requested security
constexpr unsigned kMsgLoadStoredUrl = 6055;   // WM_USER + 5031: load the stored address
constexpr unsigned kMsgPopupView = 2180;       // to the frame: the pop-up views open
constexpr unsigned kMsgPopupBrowser = 2181;    // to the frame: the frame's own pop-up
