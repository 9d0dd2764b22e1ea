// The option strategy record (227 bytes, up to four legs), the process-wide current strategy and
// the two strategy lists with their files qqdata\QQMyCl.dat and qqdata\QQClChosePz.dat.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxClLegs = 4;
constexpr BYTE kLegUnderlying = 255;   // cp of a leg that holds the underlying itself

#pragma pack(push, 1)
struct QQClLeg {
  BYTE bs;              // 0   0 buy, 1 sell
  BYTE cp;              // 1   0 call, 1 put, kLegUnderlying
  short setcode;        // 2   market of the contract
  char code[23];        // 4
  LONG index;           // 27  security index; valid in memory only
  LONG volume;          // 31  contracts, at least 1
};
struct QQClRecord {
  short setcode;        // 0   market of the underlying
  char code[23];        // 2
  LONG index;           // 25  security index of the underlying; valid in memory only
  LONG kind;            // 29  100 + the strategy board's number, or 0
  char name[50];        // 33
  LONG legNum;          // 83  legs in use, 1 to 4
  QQClLeg legs[kMaxClLegs];   // 87
};
#pragma pack(pop)
static_assert(sizeof(QQClLeg) == 35, "QQClLeg is 35 bytes");
static_assert(sizeof(QQClRecord) == 227, "QQClRecord is 227 bytes");

// The strategy the option units show now.
extern QQClRecord CurQQCl;
// The user's own strategies, newest first; the strategies kept from the last screening.
extern std::vector<QQClRecord> MyClList;
extern std::vector<QQClRecord> ClChosePzList;

// Puts the record at the front of MyClList with the markets and codes of its underlying and of
// each leg rewritten from the securities their indices name (a leg not found keeps its own);
// nothing for a record without legs or whose underlying index names no security. Not saved.
void AddMyCl(QQClRecord record);
// Removes every element equal in all 227 bytes.
void DeleteMyCl(const QQClRecord& record);
// Removes every element, or with an underlying index of 0 or more only those of that underlying
// (the others keep their order).
void ClearMyCl(int underlyingIndex);

// The records of a file in file order (length / 227 of them, a shorter tail ignored), checked:
// texts cut at their last byte, a leg count outside 1 to 4 drops the record, the underlying is
// looked up by market and code (unknown: dropped), and so are the legs. QQMyCl.dat drops a record
// at its first unknown leg; QQClChosePz.dat keeps it with the leg count of the legs found.
// FALSE when the file cannot be opened.
BOOL ReadMyClFile(std::vector<QQClRecord>* out);
BOOL ReadQQClChosePzFile(std::vector<QQClRecord>* out);
// Once a run, when the first my-strategies (screening-results) unit is created: the file's
// records appended to MyClList (ClChosePzList). The records appended.
int LoadMyCl();
int LoadQQClChosePz();
// MyClList whole, as held. ClChosePzList with the markets and codes rewritten from the indices,
// leaving out records whose underlying or any counted leg names no security. FALSE when the
// file cannot be written.
BOOL SaveMyCl();
BOOL SaveQQClChosePz();

// The short name of the strategy's contracts (GB): a one-leg strategy's contract name, else the
// underlying's name with the month and strike ranges of its legs ("50ETF2606/2.500-2.600").
std::string GetQQClLegsText(QQClRecord record);
