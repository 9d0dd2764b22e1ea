// The records the trading host's hand-over functions answer (little-endian, packed): today's
// orders (807), the deals between two days (806) and the positions (820), and their requests.
#pragma once

#include <cstddef>
#include <cstdint>

// Functions of Jelk_DoBrannokGN that read the broker's books.
constexpr int kJelkFnDeals = 806;
constexpr int kJelkFnTodayOrders = 807;
constexpr int kJelkFnPositions = 820;

// Setting functions: the broker name (25: the name, or a 1136-byte block with the name at byte
// 7), the account flag and normal-hosts switch (210: asked with no input, or set with the
// 32-byte block (1, switch); answers two int32, flag and switch) and the account flag set with
// 927 (a 35-byte block whose first int32 is the flag).
constexpr int kJelkFnBrokerName = 25;
constexpr int kJelkFnAccountFlag = 210;
constexpr int kJelkFnSetAccountFlag = 927;
constexpr int kJelkBrokerNameBlockSize = 1136;
constexpr int kJelkBrokerNameOffset = 7;
constexpr int kJelkSwitchBlockSize = 32;
constexpr int kJelkAccountFlagBlockSize = 35;

#pragma pack(push, 1)
// Request of 806 and 807 (and of 820, which ignores it): a security, or code "" for all.
struct JelkSecurityKey {
  int16_t market;        // +0
  char code[23];         // +2
  int32_t firstDay;      // +25 806 only: yyyymmdd
  int32_t lastDay;       // +29
};

// One order of today: 140 bytes.
struct JelkOrderRecord {
  char orderNo[20];      // +0
  char name[64];         // +20
  char reserved[15];     // +84
  int16_t market;        // +99
  char code[9];          // +101
  int16_t side;          // +110 0 buy, 1 sell
  int32_t date;          // +112 yyyymmdd
  int32_t time;          // +116 seconds of the day
  int16_t op;            // +120 1 open, 2 close
  int16_t status;        // +122 0 pending, 2 filled, 3 cancelled
  float price;           // +124
  float filledPrice;     // +128 average of the fills, 0 without
  int32_t filled;        // +132
  int32_t ordered;       // +136
};

// One deal: 72 bytes.
struct JelkDealRecord {
  int32_t stamp[6];      // +0 year, month, day, hour, minute, second
  double price;          // +24
  int32_t quantity;      // +32
  int16_t market;        // +36
  char code[9];          // +38
  int16_t side;          // +47
  char orderNo[20];      // +49
  char reserved[3];      // +69
};

// One position: 3014 bytes. The program's data type 80 copies the texts at 0, 36, 52, 58 and
// the six numbers from 90.
struct JelkPositionRecord {
  char code[36];         // +0
  char name[16];         // +36
  char marketText[6];    // +52 the market number as text
  char holder[32];       // +58 the shareholder account
  int32_t quantity;      // +90
  int32_t today;         // +94 opened today
  int32_t side;          // +98 0 long, 1 short
  int32_t market;        // +102
  int32_t costUnits;     // +106 cost price in 1/10000
  int32_t reserved110;   // +110
  double cost;           // +114 cost price
  char reserved[2892];   // +122
};
#pragma pack(pop)

static_assert(sizeof(JelkSecurityKey) == 33);
static_assert(sizeof(JelkOrderRecord) == 140);
static_assert(offsetof(JelkOrderRecord, market) == 99);
static_assert(offsetof(JelkOrderRecord, code) == 101);
static_assert(offsetof(JelkOrderRecord, side) == 110);
static_assert(offsetof(JelkOrderRecord, price) == 124);
static_assert(offsetof(JelkOrderRecord, filled) == 132);
static_assert(offsetof(JelkOrderRecord, ordered) == 136);
static_assert(sizeof(JelkDealRecord) == 72);
static_assert(sizeof(JelkPositionRecord) == 3014);
