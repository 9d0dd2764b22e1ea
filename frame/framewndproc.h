// The frame's window procedure helpers: the security a companion program names by number and the
// values the state messages set.
#pragma once

#include <vector>

#include "platform/win/winuser.h"
#include "platform/win/wintypes.h"

struct StockInfo;
struct CurrQuote;

// "Stock" and "Query_Trade_Stock_Code": a number of 6000000 to 8000000, its first digit the market
// ('6' Shenzhen, '7' Shanghai, any other every market) and the other six the code. The security's
// index, -1 for a number outside the range or a security not found.
int DecodeOutsideStock(WPARAM number);
// The security an outside order window last asked for ("Stock", "Query_Trade_Stock_Code"): the
// window that gets its quote, and whether that quote is still to be sent from the store (the
// quote host is not connected). While the host is connected the fresh snapshot the decoders
// store is sent once it arrives.
struct OutsideStockAsk {
  HWND replyWnd;
  BOOL pending;
  BYTE market;
  char code[9];
};
extern OutsideStockAsk g_OutsideStockAsk;
// The decoders' notice: the asked security's fresh snapshot goes to the reply window, once.
void AnswerOutsideStockAsk(const StockInfo* sec, const CurrQuote& quote);
// The intraday display mode 6419 sets (wparam 2, 3, 4: 1, 0, 2).
extern int g_nZstDisplayMode;
// Set while a 4054 to the frame is to be relayed to every open view.
extern int g_bRelayQuotesToViews;
// Set while the function keys F1 to F4 are blocked: the frame swallows them.
extern int g_bFuncKeysBlocked;
// The plug-in notices of the frame's pre-translation (4066, 4067, 4080, 4083): handed to the
// plug-in modules that take them; TRUE when the message ends there.
BOOL RoutePluginMessage(const MSG* msg);
// The security a module names for message 6434 (its code text and market, with the modules'
// aliases 33, 35 and 71, the futures retries and the share-transfer market): the index, -1 none.
int ResolveRequestedSecurity(const char* code, int market);
// The security of an order window's request (6434 with 22): the requested market first, its
// aliases 33 and 35, a Hong Kong code in market 31, and the share-transfer market; -1 none.
int ResolveHandOverSecurity(const char* code, int market);
// The order window's request: the window that gets the quote and the security handed over.
struct OrderHandOver {
  HWND target;
  BYTE market;
  char code[9];
};
extern OrderHandOver g_OrderHandOver;
// The "Command=ChangeCode" block of WM_COPYDATA (more than 40 bytes, bytes 7 to 24 the command, the
// first 98 read): 1 when it is one, with the code after "CodeList=" (a mark before it skipped, six
// characters at most; empty without one) in code.
int ParseChangeCodeBlock(const void* data, size_t length, char code[7]);

class CCodeMatcher;
// The code matcher of the clipboard watch: every domestic security of classes 0, 6, 8, 9, 11 and
// 17 by code and name, and with the extended markets those of markets 8, 9 and 44.
void FillClipboardMatcher(CCodeMatcher* matcher);
// The securities a clipboard text names (display code page), in order, at most 9,900.
std::vector<int> SecuritiesInClipText(CCodeMatcher* matcher, const char* text);
