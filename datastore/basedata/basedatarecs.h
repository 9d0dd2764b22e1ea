// The records of the base-data files in hq_cache\: the ex-rights record of gbbq and the entries of
// the relation, rename, Hong Kong and US, fund, code-correspondence and option-code files.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)

// One ex-rights or capital-change event of gbbq (the first 24 bytes enciphered on disk).
struct GbbqRecord {
  BYTE nMarket;             // 0   0 Shenzhen, 1 Shanghai
  char Code[7];             // 1   six digits; byte 7 forced to NUL on load
  LONG lDate;               // 8   ex-date yyyymmdd; below 10 an empty record
  BYTE nCategory;           // 12  1..14
  float f1;                 // 13
  float f2;                 // 17
  float f3;                 // 21
  float f4;                 // 25
};
static_assert(sizeof(GbbqRecord) == 29, "GbbqRecord is 29 bytes");

// relation.dat: one member of a group of securities that belong together.
struct RelationRecord {
  short nMarket;            // 0   0 Shenzhen, 1 Shanghai, others extended
  char Code[11];            // 2   NUL forced at 12
  BYTE Reserved13[19];      // 13  carried as stored
  char Kind[15];            // 32  the kind of the relation ("A股", "H股")
};
static_assert(sizeof(RelationRecord) == 47, "RelationRecord is 47 bytes");

// profile.dat: one rename of a security.
struct RenameRecord {
  BYTE nMarket;             // 0
  char Code[7];             // 1   NUL forced at 7
  char OldName[9];          // 8   NUL forced at 16
  LONG lDate;               // 17  yyyymmdd of the change
  char Reason[43];          // 21  NUL forced at 63
};
static_assert(sizeof(RenameRecord) == 64, "RenameRecord is 64 bytes");

// Extended ex-rights record of the Hong Kong, fund and US corporate actions.
struct ExtRightsRecord {
  short nKind;              // 0   0 Hong Kong, 1 fund, 2 US
  short nMarket;            // 2   -1 for funds
  char Code[9];             // 4
  LONG lDate;               // 13  yyyymmdd
  char Text[100];           // 17
  float fDividend;          // 117 fund and US: dividend d
  float fRatio;             // 121 fund and US: split ratio r
  float fFactor;            // 125 Hong Kong: cumulative factor B
  float fAddend;            // 129 Hong Kong: cumulative addend A
};
static_assert(sizeof(ExtRightsRecord) == 133, "ExtRightsRecord is 133 bytes");
constexpr short kExtRightsHk = 0, kExtRightsFund = 1, kExtRightsUs = 2;

// qsfund.txt: one broker fund.
struct QsFundEntry {
  char Code[7];             // 0
  char cValue7;             // 7
  char cValue8;             // 8
  char Text9[11];           // 9
  BYTE Reserved20[60];      // 20
};
static_assert(sizeof(QsFundEntry) == 80, "QsFundEntry is 80 bytes");

// dzcode.ini: one code correspondence.
struct DzCodeEntry {
  char Code[9];             // 0
  LONG lValue;              // 9
};
static_assert(sizeof(DzCodeEntry) == 13, "DzCodeEntry is 13 bytes");

// code2gp.dat: a commodity product and one related stock.
struct Code2GpEntry {
  char Product[11];         // 0
  short nMarket;            // 11
  char StockCode[9];        // 13
};
static_assert(sizeof(Code2GpEntry) == 22, "Code2GpEntry is 22 bytes");

// code2name.ini, code2name_qq.ini: one futures or futures-option product. The numbers are the
// server's, carried as read.
struct Code2NameEntry {
  short nMarket;            // 0
  char Code[11];            // 2
  char Name[11];            // 13
  short nValue24;           // 24  column 4
  LONG lValue26;            // 26  column 5
  LONG lValue30;            // 30  column 6
  short nValue34;           // 34  column 14
  short nValue36;           // 36  column 15
  LONG lValue38;            // 38  column 7
  char Text42[11];          // 42  column 13; byte 52 zero
};
static_assert(sizeof(Code2NameEntry) == 53, "Code2NameEntry is 53 bytes");

// zxotc.txt: one long-name entry.
struct OtcNameEntry {
  char Code[9];             // 0
  char LongName[45];        // 9
  char Text54[45];          // 54
  LONG lValue99;            // 99
  char Text103[49];         // 103 upper-cased
  short nZero152;           // 152
};
static_assert(sizeof(OtcNameEntry) == 154, "OtcNameEntry is 154 bytes");

// tlbreed.txt: one variety entry.
struct VarietyEntry {
  char Code[9];             // 0
  char Name[45];            // 9
  char Text54[9];           // 54  column 13
  char Text63[9];           // 63  column 15
  BYTE byValue72;           // 72  column 3
  short nValue73;           // 73  column 4
  char Text75[9];           // 75  column 5
  BYTE byValue84;           // 84  column 6
  short nValue85;           // 85  column 7
  short nValue87;           // 87  column 8
  char Text89[9];           // 89  column 9
  BYTE byValue98;           // 98  column 10
  short nValue99;           // 99  column 11
};
static_assert(sizeof(VarietyEntry) == 101, "VarietyEntry is 101 bytes");

// ggqqcode.txt (kind 8), szqqcode.txt (kind 9): one option.
struct OptionCodeEntry {
  short nKind;              // 0
  char Code[9];             // 2
  char Contract[23];        // 11
  char Name[45];            // 34
  char UnderCode[23];       // 79
  char UnderName[45];       // 102
  LONG lValue147;           // 147 column 6
  char cValue151;           // 151
  LONG lValue152;           // 152 column 8
  float fValue156;          // 156 column 9
  LONG lValue160;           // 160 column 10
  LONG lValue164;           // 164 column 11
  LONG lValue168;           // 168 column 12
  LONG lValue172;           // 172 column 13
  char Flags[18];           // 176 column 14
};
static_assert(sizeof(OptionCodeEntry) == 194, "OptionCodeEntry is 194 bytes");

// prsqqcode.txt: one option of the other option markets.
struct PrsOptionEntry {
  char Code[9];             // 0
  char Text9[45];           // 9   column 2
  char Text54[23];          // 54  column 3
  char Text77[45];          // 77  column 4
  short nValue122;          // 122 column 5
  char Text124[23];         // 124 column 6
  LONG lValue147;           // 147 column 11
  BYTE Reserved151;         // 151
  float fValue152;          // 152 column 10 / 10^column 9
  LONG lValue156;           // 156 column 10
  char cValue160;           // 160 column 7
  char cValue161;           // 161 column 8
};
static_assert(sizeof(PrsOptionEntry) == 162, "PrsOptionEntry is 162 bytes");

// jjhold.dat, fundhold.dat: the holdings of one fund.
struct FundHolding {
  char Code[7];             // 0
  float fShares;            // 7
  float fValue11;           // 11
  float fValue15;           // 15
};
static_assert(sizeof(FundHolding) == 19, "FundHolding is 19 bytes");
struct FundHoldRecord {
  char Code[7];             // 0
  short nHoldings;          // 7
  FundHolding Holding[10];  // 9
};
static_assert(sizeof(FundHoldRecord) == 199, "FundHoldRecord is 199 bytes");

// jjbase.dat: one fund base.
struct FundBaseRecord {
  char Code[7];             // 0
  char Name[115];           // 7
  float fTotal;             // 122
  BYTE Reserved126[12];     // 126
};
static_assert(sizeof(FundBaseRecord) == 138, "FundBaseRecord is 138 bytes");

// fundinfo.dat: one fund's information.
struct FundInfoRecord {
  char Code[7];             // 0   NUL forced at 6
  char Text7[7];            // 7   NUL forced at 13
  char Text14[7];           // 14  NUL forced at 20
  char Text21[7];           // 21  NUL forced at 27
  char Company[13];         // 28  NUL forced at 40
  BYTE Reserved41;          // 41
  LONG lDate;               // 42  yyyymmdd
  char Text46[25];          // 46  NUL forced at 70
  BYTE Reserved71[8];       // 71
};
static_assert(sizeof(FundInfoRecord) == 79, "FundInfoRecord is 79 bytes");

// funddiv.dat: one fund dividend, split or merge.
struct FundDivRecord {
  char Code[7];             // 0
  float fDividend;          // 7   cash per 100 units
  float fRatio;             // 11  split or merge ratio
  LONG lDate;               // 15
};
static_assert(sizeof(FundDivRecord) == 19, "FundDivRecord is 19 bytes");

#pragma pack(pop)
