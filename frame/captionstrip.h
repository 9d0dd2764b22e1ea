// The main window's caption strip: the caption buttons of Connect.cfg [VitalBtn] with their
// commands, the strip's place in the free space of the menu bar with its buttons, and the status
// text of the caption (trade state, layout play, the active view's title).
#pragma once

#include <string>

#include "platform/win/wintypes.h"

constexpr int kVitalBtnMax = 20;
constexpr int kVitalBtnLabelMax = 48;   // bytes of a label
constexpr int kVitalBtnFileMax = 178;   // bytes of a program or address

struct VitalBtn {
  char label[kVitalBtnLabelMax + 1];
  int type;
  char execFile[kVitalBtnFileMax + 1];   // empty when the setting was refused
};

extern VitalBtn g_VitalBtns[kVitalBtnMax];
extern int g_nVitalBtnNum;

// Reads [VitalBtn] of the file: BtnNum 0 to 20 (any other value none), each button's BtnStr%02d
// (cut to 48 bytes on a character boundary), BtnType%02d and BtnExecFile%02d. A file longer than
// 178 bytes, or a program path that is absolute or climbs with "..", is refused (left empty)
// rather than cut into another path. Returns the button count.
int LoadVitalBtns(const char* cfgPath);
// The command a button of the type posts; 0 for a button that runs its file.
UINT VitalBtnCommand(int type);
// A button's file as a web address: "http://" or "https://" in any case.
bool IsVitalBtnWebAddress(const char* file);

// The strip in the menu bar's coordinates: from 3 pixels after the last item to 58 before the
// bar's right end, 19 high from the item's top; none when it has no width or the bar has wrapped
// (the last item more than 15 pixels down).
struct MenuStrip {
  RECT rc;            // the strip
  int firstButtonX;   // bar x of caption button 0
  int minButtonX;     // bar x of the minimise button
  int buttons;        // caption buttons shown
};
constexpr int kStripButtonWidth = 57, kStripButtonHeight = 17, kStripButtonPitch = 60;
constexpr int kStripHeight = 19;
bool CalcMenuStrip(const RECT& lastItem, const RECT& bar, int buttons, MenuStrip* out);
// Hit codes: 0 minimise, 1 maximise or restore, 2 close, 10 + i caption button i.
constexpr int kStripHitCaption = 10;
RECT StripButtonRect(const MenuStrip& strip, int hit);
// The hit code under the bar point, -1 none.
int StripHitTest(const MenuStrip& strip, POINT barPoint);

// What the caption status text is made of (GB texts).
struct CaptionStatusInputs {
  bool tradeBuiltIn = false;
  const char* specInfo = "";     // [Version] Version_SpecInfo
  int tradeStatus = -1;          // the trading host's status bits, -1 when it cannot be asked
  // The futures plug-in's status bits when its page was the last trade page shown, else -1.
  int futuresStatus = -1;
  const char* futuresLabel = "";
  const char* tradeLabel = "交易";
  bool lightningOrder = false;
  bool playing = false;          // the layout play
  const char* viewTitle = nullptr;   // the active child frame's title, null without a view
  // The Hong Kong edition's notices: the delayed-quote mark while the extended host is online
  // without a real-time right of the account or of the host, and the information source of the
  // broker "Selmoth" unless hidden; the view title is not shown in that edition.
  bool hkEdition = false;
  bool extHostOnline = false;
  bool hkRealRight = false;      // the account's real-time Hong Kong right
  bool hkHostRealTime = false;   // the host's real-time Hong Kong mark
  bool hideInfoSource = false;
  const char* brokerName = "";
};
// Edition notice (Version_SpecInfo, or the Hong Kong edition's notices before the trade state)
// or trade state, then " 版面播放中.." or two blanks and the view title's part
// after its first "-", trimmed.
std::string CaptionStatusText(const CaptionStatusInputs& in);
// The strip's own status part: " 版面播放中.." during the play, else the view title's part after
// its first "-", trimmed, with a leading blank when not empty.
std::string StripStatusPart(bool playing, const char* viewTitle);
