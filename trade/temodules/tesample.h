// What the function module TE_Sample.dll reports of itself and the messages its TE_ProcMsg takes.
#pragma once

#include "platform/win/wintypes.h"

constexpr char kTESampleFile[] = "TE_Sample.dll";
constexpr char kTESampleName[] = "Sample";
constexpr char kTESampleDisplayName[] = "示例功能";
constexpr char kTESampleRightLetter = 'S';
// lParam a buffer of wParam bytes: the unit's "market:code"; returns its length, 0 when unset.
constexpr UINT kTESampleMsgCode = 0x0401;
// The unit's width x 10000 + height; -1 when the unit is not shown.
constexpr UINT kTESampleMsgSize = 0x0404;
// The size of the scheme block last pushed.
constexpr UINT kTESampleMsgSchemeSize = 0x0402;
// 1 when the program's callbacks were handed over.
constexpr UINT kTESampleMsgHasCallbacks = 0x0403;
