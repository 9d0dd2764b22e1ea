// Opening a link by its form and mode: internal command links, the trading host's note links,
// the program's browser view, the pop-up browser and the default browser.
// With urlmacro.*, ../shellopen.* and ../helplaunch.*, one piece: the link openers call each other.
#pragma once

#include <functional>
#include <string>

#include "platform/win/wintypes.h"

// Mode 1: shows the address in the program's browser view; TRUE when it was shown.
using BrowserViewOpener = std::function<bool(HWND owner, const std::string& url)>;
// Mode 2: shows the address in the pop-up browser with a title and a size (0: its own).
using PopupBrowserOpener = std::function<bool(HWND owner, const std::string& url,
                                              const std::string& title, int w, int h)>;
// Installed by the frame; with none installed, modes 1 and 2 open the default browser.
void SetBrowserOpeners(BrowserViewOpener, PopupBrowserOpener);

// The internal command handler (the text after the pseudo-host), installed by the frame.
using InnerUrlHandler = std::function<void(const std::string& command)>;
void SetInnerUrlHandler(InnerUrlHandler);

// Opens a link: empty does nothing; "http://www.treeid/" and "http://treeid/" go to the internal
// handler with the rest; "http://notesystem.qelv6/" to the trading host; otherwise the address
// macros are expanded with the active view's security and the address opens by mode: 1 the
// browser view, 2 the pop-up browser (width, height; a "&qelmyietitle" part gives the title and
// size), 0 the default browser. TRUE when the link was handed to something that took it.
BOOL OpenURL(HWND owner, const char* url, int mode = 0, int width = 0, int height = 0);

// An internal command link ("http://www.treeid/..." or "http://treeid/...") handed to the
// internal handler with the rest; FALSE for any other address.
BOOL RunInnerUrl(const char* url);

// The pop-up's title and size of an address: "qelmyietitle=" (percent-decoded), "qelmyiewidth="
// and "qelmyieheight=" parts; the given size where a part is missing.
struct PopupTitle {
  std::string title;
  int width;
  int height;
};
PopupTitle ParsePopupTitle(const std::string& url, int width, int height);
