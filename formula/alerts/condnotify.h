// Reporting a condition hit: the hit recorded with its action status (repeats refused), the line
// of the alert log, the hit sector and the condition sound at most once a second.
#pragma once

#include <cstdint>
#include <string>

#include "formula/alerts/warnrecords.h"

// What a report carries of the security, its snapshot and the clock.
struct CondHitInput {
  int security = -1;
  int kind = 0;
  short market = 0;
  std::string code, name;
  int decimals = 2;
  double last = 0, prevClose = 0;
  DWORD tradeVol = 0;
  int tradeBits = 0;
  LONG date = 0, seconds = 0;
};

// The status of the recorded hit (1 plain, 2..5 the break actions), or -1 when refused: a kind
// below 1, a hit of the same security and kind listed, or 1999 hits held.
int RecordCondHit(WarnRecords& w, const CondHitInput& in);
// One line of the alert log, CR LF at its end. kindName is the kind's or formula's name.
std::string FormatWarnLogLine(const CondHitInput& in, const char* kindName);
// The alert e-mail of a hit: subject and body; the two mail texts of the notice file are added
// after a blank line when either is set.
struct HitMail {
  std::string subject, body;
};
HitMail FormatHitMail(const CondHitInput& in, const char* kindName, const char* extra1,
                      const char* extra2);
// Appends the line to the log file (GB path); a file that cannot be opened is skipped.
void AppendWarnLog(const char* path, const std::string& line);

// Adds the security to the custom sector whose stem equals `stem` ignoring case; on the first
// call of a run, with clearFirst, the sector's file is emptied first. True when added (the caller
// then posts 4054 to the main frame).
bool OutputHitToBlock(const char* stem, bool clearFirst, short market, const char* code);

// The condition sound's gate: true when more than 1000 ms have passed since the last sound.
class WarnSoundGate {
 public:
  bool Pass(uint64_t nowMs);

 private:
  bool m_any = false;
  uint64_t m_last = 0;
};
