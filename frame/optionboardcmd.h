// The main window's T-quote command: the layout "期权Ｔ型报价" when one exists, else the T-quote
// view through message 6066, and the option-board relay flag the view reads on activation.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT kCmdOptionBoard = 9270;
constexpr UINT kMsgOptionBoard = 6066;   // wparam a security index, lparam 1: it is an underlying
extern const char* const kOptionBoardLayout;

// Cleared while the main window hands a security to the T-quote view: the view's activation then
// does not request again (the board loads and requests by itself).
extern BOOL g_bOptionBoardRelay;

// The layout's index (system layouts first, then the user ones), -1 when there is none.
int FindOptionBoardLayout();
