// The trading host Jelk.dll: initialised with the installation's folders and names, it answers
// its version and status truthfully and, once an account is logged in, its broker's books.
#pragma once

#include "extlibs/jelk/unitlook.h"
#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// The program's host-services callbacks handed over at initialisation (data, command,
// information). The trading host keeps them; it has nothing to ask of the program.
typedef void (*JelkCallbackFn)();
struct JelkCallbacks {
  JelkCallbackFn calcData;
  JelkCallbackFn calcCmd;
  JelkCallbackFn calcInfo;
};

// Status bits of Jelk_GetJyStatus.
#define JELK_STATUS_LOGGED_IN 0x01
#define JELK_STATUS_LOCKED 0x02
#define JELK_STATUS_RECONNECTING 0x08

// brokerId: the trading broker id (not empty, at most 10 characters); programDir and userDir
// existing folders; connectCfg a path in an existing folder; resDllName the resource library's
// file name (not empty). callbacks may be NULL. Returns 1 and keeps them, or 0 and keeps nothing.
QEL_EXPORT BOOL Jelk_Init(const char* brokerId, const char* programDir, const char* userDir,
                          const char* connectCfg, const char* resDllName,
                          const JelkCallbacks* callbacks);
// Forgets what Jelk_Init kept; safe when not initialised.
QEL_EXPORT void Jelk_Exit();
// The version number and build text (at most JELK_BUILD_TEXT_MAX characters and a zero).
#define JELK_VERSION 1.0f
#define JELK_BUILD_TEXT_MAX 15
QEL_EXPORT BOOL Jelk_GetVersion(float* version, char* build);
// Status bits; text (when not NULL) gets an empty text and number (when not NULL) 0: no account
// is logged in.
QEL_EXPORT int Jelk_GetJyStatus(char* text, int* number, int flags);
// Runs a numbered trading function. Once initialised, the setting functions and the frame and
// login functions of jelkrecords.h answer 1 (refused with a short block or no room for the
// answer). With an account logged in at the broker, the book functions of jelkrecords.h answer 1
// and their records (*outLen in: the buffer's bytes, out: the bytes written); a refused option
// order (401) answers 0 with its reason. Every other case answers failure with an empty answer
// (*outLen 0): 0 for the functions that report success as nonzero, -1 for function 904, whose
// success is 0.
// Opens a tool dialog of the trading host by its number (1 certificates, 2 trade settings,
// 11 authentication password, 12 terminal feature, 21 dynamic token, 22 UKey, and the numbers of
// the named functions such as 6 messages, 24 account report): this host has no certificates,
// tokens, UKeys or broker pages behind them and offers none of them (FALSE, nothing shown).
QEL_EXPORT BOOL Jelk_GetDlg(int tool);
// A note-system link ("http://notesystem.qelv6/..."). This host keeps only the notes its add-ins
// make; it has no note system behind such links and opens none: 0, the link was not taken.
QEL_EXPORT int Jelk_CallExtrenURL(const char* url);
QEL_EXPORT int Jelk_DoBrannokGN(int function, const void* in, int inLen, void* out, int* outLen,
                                int flag);

// The stock trading page of the program's assistant bar: an order form (side, code, price,
// quantity), today's stock orders of the logged-in account and their cancel. Made once as a
// child of parent, which sizes it; the page's window, or NULL when it cannot be made (not
// initialised, no parent).
QEL_EXPORT HWND Jelk_CreatePageWnd(HWND parent);
// The page comes into view (mode 0, the stock page): its order list is read again and kept
// fresh every 2 s while it shows.
QEL_EXPORT void Jelk_ArrangeWnd(int mode);
// The program's look for the page: the unit colour record and the trading-unit record of its
// current scheme (the page's background and texts follow them).
QEL_EXPORT void JelkUnit_SetScheme(ModuleUnitColors colors, ModuleTradeScheme trade);
// The page is about to hide: it stops reading its list.
QEL_EXPORT void Jelk_BeforeHideWT();
// The program's window was minimised (0) or restored (1): a shown page stops reading its list
// while minimised and reads it at once on the restore. Other states are ignored.
QEL_EXPORT void Jelk_AfterStatusChange(int state);
struct JelkPageOrder;
// An order of the program's security menus (jelkrecords.h): the form filled with it; a flash
// order is placed once the user confirms it; with the preset byte (buy or sell) the form's order
// is kept as a pre-set order of the account (function 811) when the user places it, and a flash
// order equal to a kept one removes that one once the broker took it. 1 when the page took it, 0
// when it refused it (the reason on the page).
QEL_EXPORT int Jelk_PageOrder(const JelkPageOrder* order);
// The lightning order of the program's trade shortcut: function 7, or 17 for a security the program
// flags (its market 63). code is a six-digit stock code of the two exchanges, or "0000" (or
// empty) for none: the user types it into the page's form; text1 and text2 the name and the price
// shown with it (may be empty or NULL). Until the page hides, each order of its form is placed as
// a flash order once the user confirms it. 1 when the page took it; 0 without the page or a
// logged-in account, for another function, or a code the broker cannot trade (the reason on the
// page).
QEL_EXPORT int Jelk_TradeFunc(int function, const char* code, const char* text1, const char* text2);
// The program's window and message for the host's notices: after every order or cancel the broker
// took (the page's, the option order box's, the cancels) the host posts message there with wparam
// kJelkNoticeOrdersChanged and lparam 0. A NULL window stops the notices.
QEL_EXPORT void Jelk_SetFeedBackMsg(HWND wnd, UINT message);
// Cancels one of today's stock orders by its number at the broker: 1 when the broker took the
// cancel, 0 when it refused it (the reason on the page), -1 without a logged-in account.
QEL_EXPORT int Jelk_CancelOrder(const char* orderNo);
// Cancels every waiting order of today of one security (market 0 Shenzhen, 1 Shanghai, its
// code) at the broker: the number cancelled, -1 without a logged-in account.
QEL_EXPORT int Jelk_CancelAllOf(int market, const char* code);
