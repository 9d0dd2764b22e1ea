// Condition hits as they are reported: recorded once, logged, written into the hit sector and
// sounded no more than once a second.
#include "formula/alerts/condnotify.h"

#include <strings.h>

#include <cstdio>

#include "app/settings/sectorlist.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/memberfile.h"

int RecordCondHit(WarnRecords& w, const CondHitInput& in) {
  int status = 1;
  // Kinds 32 and 33 come from alert lines, not from the security's item, so the item's break
  // actions do not apply and the status stays 1.
  if (in.kind != 32 && in.kind != 33) {
    int i = FindWarnCondItem(w, in.market, in.code.c_str());
    if (i >= 0) {
      const WarnCondItem& item = w.cond[(size_t)i];
      if (in.kind == 13 && item.nUpAction == 1) status = 2;
      if (in.kind == 13 && item.nUpAction == 2) status = 3;
      if (in.kind == 14 && item.nDownAction == 1) status = 4;
      if (in.kind == 14 && item.nDownAction == 2) status = 5;
    }
  }
  // This refusal makes repeated reports harmless: CheckCondItem may return the same kind on every
  // call, but it is listed once until Retag ends it.
  if (in.kind < 1 || HasCondHit(w, in.security, in.kind)) return -1;
  WarnHit hit{in.date,       in.seconds,  in.security,    (float)in.last, (float)in.prevClose,
              in.tradeVol,   (WORD)(in.tradeBits & 3), (short)in.kind, (short)status};
  return AddCondHit(w, hit) ? status : -1;
}

// The date is a yyyymmdd number and the time is in seconds of the day: 20240315 and 34500 become
// 2024-03-15 09:35. Columns are separated by tabs.
std::string FormatWarnLogLine(const CondHitInput& in, const char* kindName) {
  char price[32], change[32], volume[32], line[512];
  // Decimals are held to the range 2 to 4, so 0 or 1 still prints two places.
  const int places = in.decimals >= 4 ? 4 : in.decimals == 3 ? 3 : 2;
  std::snprintf(price, sizeof price, "%5.*f", places, in.last);
  // Without a previous close the column is filled with blanks, which avoids a division by zero and
  // keeps the number of tabs the same.
  if (in.prevClose > 0.00009)
    std::snprintf(change, sizeof change, "%5.2f%%", (in.last - in.prevClose) * 100 / in.prevClose);
  else
    std::snprintf(change, sizeof change, "     ");
  std::snprintf(volume, sizeof volume, "%5ld", (long)in.tradeVol);
  std::snprintf(line, sizeof line, "%s\t%s\t%04d-%02d-%02d %02d:%02d\t%s\t%s\t%s\t%s\t\r\n",
                in.code.c_str(), in.name.c_str(), (int)(in.date / 10000),
                (int)(in.date / 100 % 100), (int)(in.date % 100), (int)(in.seconds / 3600),
                (int)(in.seconds / 60 % 60), price, change, volume, kindName ? kindName : "");
  return line;
}

// Unlike the log line, a missing previous close is shown here as 0.00%. One buffer serves both
// texts, so the subject must be copied out before the body is formatted.
HitMail FormatHitMail(const CondHitInput& in, const char* kindName, const char* extra1,
                      const char* extra2) {
  HitMail m;
  const char* kind = kindName ? kindName : "";
  const double change = in.prevClose > 0 ? (in.last - in.prevClose) * 100 / in.prevClose : 0;
  char text[768];
  // The six-byte title of the subject is the program's name.
  // The name is held in display form: the subject's words go the same way.
  const std::string notice = ToTradStr("预警通知"), rise = ToTradStr("涨幅:");
  std::snprintf(text, sizeof text, "%04d-%02d-%02d,%02d:%02d %s%s [%s(%s) %s%.2f%%]",
                (int)(in.date / 10000), (int)(in.date / 100 % 100), (int)(in.date % 100),
                (int)(in.seconds / 3600), (int)(in.seconds / 60 % 60), "[QelW]", notice.c_str(),
                in.name.c_str(), in.code.c_str(), rise.c_str(), change);
  m.subject = text;
  const int places = in.decimals >= 4 ? 4 : in.decimals == 3 ? 3 : 2;
  std::snprintf(text, sizeof text, "%s(%s) %.*f,%s", in.name.c_str(), in.code.c_str(), places, in.last,
                kind);
  m.body = text;
  const std::string a = extra1 ? extra1 : "", b = extra2 ? extra2 : "";
  // Both lines are written as soon as one text is set, so a missing first text leaves an empty
  // line above the second.
  if (!a.empty() || !b.empty()) m.body += "\r\n\r\n" + a + "\r\n" + b;
  return m;
}

void AppendWarnLog(const char* path, const std::string& line) {
  if (!path || !*path) return;
  // Binary append mode writes the CR LF already in the line unchanged; text mode on Windows would
  // add a second CR.
  FILE* f = GbFileOpen(path, "ab");
  if (!f) return;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

bool OutputHitToBlock(const char* stem, bool clearFirst, short market, const char* code) {
  // One flag serves the whole process, not one per stem, so the file is emptied at most once per
  // run.
  static bool prepared = false;
  if (!stem || !*stem || !code) return false;
  int found = -1;
  for (int i = 0; i < g_nBlockNum && found < 0; ++i)
    if (strncasecmp(g_BlockCfg[i].Stem, stem, sizeof g_BlockCfg[i].Stem) == 0) found = i;
  // An unknown stem returns before the flag is set, so it does not use up the one chance to empty
  // the file.
  if (found < 0) return false;
  if (!prepared) {
    prepared = true;
    char path[MAX_PATH * 2];
    // The sector functions take the table index plus 2; emptying and adding must use the same
    // offset, or they would touch different sectors.
    if (clearFirst && GetBlockFilePath(found + 2, path, sizeof path)) WriteMemberFile(path, "");
  }
  if (!AddGpToBlock(found + 2, code, market, FALSE)) return false;
  // The cache is reloaded before the change is announced, so that listeners reading it find the
  // new member.
  LoadBlockCache();
  RaiseBlockChanged();
  return true;
}

// After a sound at 5000, a call at 6000 is refused and one at 6001 passes. A refused call leaves
// m_last alone, so a steady stream of hits still sounds about once a second. m_any lets the first
// call through whatever the clock shows.
bool WarnSoundGate::Pass(uint64_t nowMs) {
  if (m_any && nowMs - m_last <= 1000) return false;
  m_any = true;
  m_last = nowMs;
  return true;
}
