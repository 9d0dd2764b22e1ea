// The caption strip's buttons, geometry and status text (see captionstrip.h).
#include "frame/captionstrip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/util/gbtext.h"
#include "platform/sys/profile.h"

// Loads the configured caption buttons into a global table, lays out the button strip in the menu
// bar and composes the status texts. LoadVitalBtns replaces the table and its count, the only
// state kept here. CalcMenuStrip fills a MenuStrip, StripButtonRect derives every rectangle from
// it, and StripHitTest searches those same rectangles, so a change of geometry reaches both. The
// text functions work only from their arguments.
VitalBtn g_VitalBtns[kVitalBtnMax];
int g_nVitalBtnNum = 0;

namespace {

// A program named by a setting starts from the program folder only.
bool IsProgramFileSafe(const char* file) {
  // The colon test also refuses drive-relative forms such as "c:tool.exe", which have no leading
  // slash.
  if (!file[0] || file[0] == '\\' || file[0] == '/' || std::strchr(file, ':')) return false;
  const char* p = file;
  while ((p = std::strstr(p, "..")) != nullptr) {
    // Two dots count only as a whole path element: "a..b\x.exe" passes, while "bin\..\x.exe" is
    // refused.
    const bool startsPart = p == file || p[-1] == '\\' || p[-1] == '/';
    const bool endsPart = p[2] == 0 || p[2] == '\\' || p[2] == '/';
    if (startsPart && endsPart) return false;
    p += 2;
  }
  return true;
}

// The cut is at the first dash, so "K-Line - Day" gives "Line - Day". A null title or one without
// a dash gives an empty string.
std::string AfterDash(const char* title) {
  if (!title) return {};
  const char* dash = std::strchr(title, '-');
  return TrimBlanks(dash ? dash + 1 : "");
}

}  // namespace

int LoadVitalBtns(const char* cfgPath) {
  // Clearing the whole table first leaves a refused file as an empty string and removes entries of
  // an earlier, longer list.
  std::memset(g_VitalBtns, 0, sizeof g_VitalBtns);
  int n = GetPrivateProfileInt("VitalBtn", "BtnNum", 0, cfgPath);
  // A count out of range is not clamped: 21 loads no button at all.
  if (n < 0 || n > kVitalBtnMax) n = 0;
  for (int j = 0; j < n; ++j) {
    VitalBtn& b = g_VitalBtns[j];
    char key[32], text[512];
    // Keys count from one, so table entry 0 reads BtnStr01.
    std::snprintf(key, sizeof key, "BtnStr%02d", j + 1);
    GetPrivateProfileString("VitalBtn", key, "", text, sizeof text, cfgPath);
    CopyText(b.label, text);
    std::snprintf(key, sizeof key, "BtnType%02d", j + 1);
    b.type = GetPrivateProfileInt("VitalBtn", key, 0, cfgPath);
    std::snprintf(key, sizeof key, "BtnExecFile%02d", j + 1);
    GetPrivateProfileString("VitalBtn", key, "", text, sizeof text, cfgPath);
    const std::string file = TrimBlanks(text);
    // The length is tested after trimming, so the copy below fits with its terminator. Web
    // addresses need their own test because the colon in them fails the program path test.
    if (file.size() <= static_cast<size_t>(kVitalBtnFileMax) &&
        (IsVitalBtnWebAddress(file.c_str()) || IsProgramFileSafe(file.c_str())))
      std::snprintf(b.execFile, sizeof b.execFile, "%s", file.c_str());
  }
  g_nVitalBtnNum = n;
  return n;
}

// Types 1 and 11 share a command. A type not in the table, such as 8, gives 0.
UINT VitalBtnCommand(int type) {
  static const struct {
    int type;
    UINT command;
  } kCommands[] = {{1, 605},   {11, 605}, {2, 33029}, {3, 622},   {4, 372},
                   {5, 33176}, {6, 33251}, {7, 611},  {9, 33302}, {10, 645}};
  for (const auto& c : kCommands)
    if (c.type == type) return c.command;
  return 0;
}

bool IsVitalBtnWebAddress(const char* file) {
  return file && (strncasecmp(file, "http://", 7) == 0 || strncasecmp(file, "https://", 8) == 0);
}

// With the last item ending at 300, the bar at 1000 and two buttons, the strip runs from 303 to
// 942. The first button starts at 303 + 639 - 120 - 2 = 820 and the second ends at 937. The output
// is written only on success.
bool CalcMenuStrip(const RECT& lastItem, const RECT& bar, int buttons, MenuStrip* out) {
  const int left = lastItem.right + 3, right = bar.right - 58;
  if (right - left <= 0 || lastItem.top - bar.top > 15) return false;
  if (buttons < 0 || buttons > kVitalBtnMax) buttons = 0;
  MenuStrip s{};
  s.rc = RECT{left, lastItem.top, right, lastItem.top + kStripHeight};
  s.buttons = buttons;
  const int first = (right - left) - kStripButtonPitch * buttons - 2;
  // When the buttons need more than the free width they start at the strip's left edge and run
  // past its right end.
  s.firstButtonX = left + (first > 0 ? first : 0);
  s.minButtonX = bar.right - 55;
  if (out) *out = s;
  return true;
}

// Codes 3 to 9, negative codes and caption indexes beyond the count give an empty rectangle, which
// no point can hit.
RECT StripButtonRect(const MenuStrip& s, int hit) {
  if (hit >= kStripHitCaption) {
    const int i = hit - kStripHitCaption;
    if (i >= s.buttons) return RECT{};
    const int x = s.firstButtonX + kStripButtonPitch * i;
    return RECT{x, s.rc.top + 1, x + kStripButtonWidth, s.rc.top + 1 + kStripButtonHeight};
  }
  if (hit < 0 || hit > 2) return RECT{};
  const int x = s.minButtonX + 17 * hit;
  return RECT{x, s.rc.top + 1, x + 16, s.rc.top + 17};
}

// The window buttons are tried first and win any overlap. Right and bottom edges are exclusive,
// and the 3 pixels between caption buttons give -1.
int StripHitTest(const MenuStrip& s, POINT p) {
  auto inside = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
  for (int k = 0; k < 3; ++k)
    if (inside(StripButtonRect(s, k))) return k;
  for (int i = 0; i < s.buttons; ++i)
    if (inside(StripButtonRect(s, kStripHitCaption + i))) return kStripHitCaption + i;
  return -1;
}

std::string StripStatusPart(bool playing, const char* viewTitle) {
  if (playing) return std::string(" ") + "版面播放中..";
  const std::string part = AfterDash(viewTitle);
  return part.empty() ? part : " " + part;
}

namespace {

// The futures plug-in's state when its page was the last shown, else the trading host's.
void AppendTradeState(const CaptionStatusInputs& in, std::string* text) {
  // Bit 0x01 is tested before 0x02: status 1 reads as logged in, 3 as locked, and 2 still as not
  // logged in. A negative futures status falls through to the trading host.
  if (in.futuresStatus >= 0) {
    *text += std::string(in.futuresLabel ? in.futuresLabel : "") +
             (!(in.futuresStatus & 0x01) ? "未登录" : (in.futuresStatus & 0x02) ? "已锁定" : "已登录");
  } else if (in.tradeStatus >= 0) {
    const std::string label = in.tradeLabel ? in.tradeLabel : "";
    if (!(in.tradeStatus & 0x01)) *text += label + "未登录";
    else if (in.tradeStatus & 0x02) *text += label + "已锁定";
    else *text += in.lightningOrder ? std::string("闪电交易已登录") : label + "已登录";
    // The reconnect note needs a login without lock: status 9 shows it, 11 does not.
    if ((in.tradeStatus & 0x01) && !(in.tradeStatus & 0x02) && (in.tradeStatus & 0x08)) *text += "(线路重连)";
  }
}

}  // namespace

std::string CaptionStatusText(const CaptionStatusInputs& in) {
  std::string text;
  bool showView = true;
  if (in.tradeBuiltIn) {
    // A special text replaces the edition notices, the trade state and the view title, but the
    // play notice is still appended.
    if (in.specInfo && in.specInfo[0]) {
      text = in.specInfo;
      showView = false;
    } else {
      if (in.hkEdition) {
        if (in.extHostOnline && !in.hkRealRight && !in.hkHostRealTime) text += "延时港股 ";
        if (!in.hideInfoSource && in.brokerName && std::strcmp(in.brokerName, "Selmoth") == 0)
          text += "资讯由Murdesk香港提供 ";
        showView = false;
      }
      AppendTradeState(in, &text);
    }
  }
  if (in.playing) {
    text += " ";
    text += "版面播放中..";
  } else if (showView && in.viewTitle) {
    text += "  " + AfterDash(in.viewTitle);
  }
  return text;
}
