// Code pages 936 (GB) and 950 (Big5) and the simplified/traditional mapping: the layer's stand-ins
// for the national-language calls, plus the conversions the layer itself uses at its edges.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_GB 936
#define CP_BIG5 950
#define CP_UTF7 65000
#define CP_UTF8 65001

#define LCMAP_SIMPLIFIED_CHINESE 0x02000000u
#define LCMAP_TRADITIONAL_CHINESE 0x04000000u

#define LANG_CHINESE_PRC_STROKE 0x20804u   // Chinese (PRC), stroke-count sort
#define LANG_CHINESE_TAIWAN 0x0404u

// The ANSI code page of this system: display calls, window texts and typed texts are Big5.
constexpr UINT kQelAnsiCodePage = CP_BIG5;

// As the platform's calls: a source length of -1 measures up to and including the terminating
// zero; a destination size of 0 asks for the length needed. Bytes or characters the target cannot
// hold become the default character ("?", or the one given). Return 0 and set the last error on
// failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefault);
// Maps GB text to GB text with traditional characters (LCMAP_TRADITIONAL_CHINESE under the PRC
// locale) or Big5 text to Big5 text with simplified characters (LCMAP_SIMPLIFIED_CHINESE under the
// Taiwan locale). Same length rules as above.
int LCMapStringA(LCID locale, DWORD flags, LPCSTR src, int srcLen, LPSTR dst, int dstLen);

// The layer's own edges. Invalid bytes become U+FFFD when decoding, "?" when encoding.
std::u16string QelToUtf16(std::string_view text, UINT codePage);
std::string QelFromUtf16(std::u16string_view text, UINT codePage);
std::string QelToUtf8(std::string_view text, UINT codePage);
std::string QelFromUtf8(std::string_view utf8, UINT codePage);
// Texts at the display: traditional characters in Big5; a character Big5 lacks takes its
// compatibility spelling where it has one ("㈣" shows "(四)"), else "?".
std::string QelGbToDisplay(std::string_view gb);
std::string QelUtf16ToDisplay(std::u16string_view text);
// File names: the system's names are GB; the operating system's are UTF-8.
inline std::string QelPathToOs(std::string_view gbPath) { return QelToUtf8(gbPath, CP_GB); }
inline std::string QelPathFromOs(std::string_view osPath) { return QelFromUtf8(osPath, CP_GB); }
