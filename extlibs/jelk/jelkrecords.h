// The records of the trading host's functions (little-endian, packed): today's orders (807), the
// deals between two days (806), the positions (820), the security lookup (808), the order check
// (904), the option order (401), and their requests.
#pragma once

#include <cstddef>
#include <cstdint>

// Functions of Jelk_DoBrannokGN that read the broker's books.
constexpr int kJelkFnDeals = 806;
constexpr int kJelkFnTodayOrders = 807;
constexpr int kJelkFnPositions = 820;
constexpr int kJelkFnSecurityLookup = 808;
constexpr int kJelkFnOrderCheck = 904;      // answers 0 on success, -1 on failure
constexpr int kJelkFnOptionOrder = 401;
// The pre-set orders (预埋单) of the logged-in account that the host keeps (the request a
// JelkSecurityKey, code "" for all): JelkPresetOrder records in the order they were set.
constexpr int kJelkFnPresetOrders = 811;
constexpr int kJelkMaxPresetOrders = 200;   // kept per account
// A broker terminal's command text ("COMM=...|KEY=VALUE...", with its zero, at most 1024 bytes):
// an order of COMM_QUERY_ENTRUST (TYPE BUY or SELL, EXCHANGETYPE 1 Shanghai or 2 Shenzhen,
// STOCKCODE, STOCKNAME, PRICE, VOLUME) opens the host's ticket filled with it and goes to the
// broker once the user confirms it there (1: the broker took it); any other command is not
// offered (0). The answer holds the outcome's text.
constexpr int kJelkFnTerminalCommand = 202;
constexpr int kJelkTerminalCommandSize = 1024;

// Functions of the frame and the login windows while the module is initialised: the UKey
// certificates (15: 256-byte records, none without a certificate reader), the unified
// sub-accounts handed over after a unified login (33: count x 3904-byte records, 1 to 100), the
// frame's creation (37) and a page's trading function (200: a 304-byte command text).
constexpr int kJelkFnCertificates = 15;
constexpr int kJelkFnSubAccounts = 33;
constexpr int kJelkFnFrameCreated = 37;
constexpr int kJelkFnPageFunction = 200;
constexpr int kJelkCertificateSize = 256;
constexpr int kJelkMaxCertificates = 10;
constexpr int kJelkSubAccountSize = 3904;
constexpr int kJelkMaxSubAccounts = 100;
constexpr int kJelkPageCommandSize = 304;
constexpr char kJelkPagePrefix[] = "http://www.treeid/";

// Functions of Jelk_TradeFunc: the lightning order, plain and flagged, and the code naming no
// security.
constexpr int kJelkFnLightningOrder = 7;
constexpr int kJelkFnLightningOrderFlagged = 17;
constexpr char kJelkNoSecurityCode[] = "0000";
// The wparam of the notice posted to the program's window (Jelk_SetFeedBackMsg) after an order or a
// cancel the broker took.
constexpr int kJelkNoticeOrdersChanged = 1;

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

// My-stocks synchronisation with the broker's store: 260 the trade list, 270 the my-stocks site.
// Request: JelkZxgRequest (552 bytes); answer (at least 260 bytes): i32 result (1 done), then the
// text to show at +4. Types: 0 upload the file, 1 download it over the file, 2 first sync (the
// stored list merged after the local one, written and stored).
constexpr int kJelkFnZxgSync = 260;
constexpr int kJelkFnZxgSite = 270;
constexpr int kJelkZxgAnswerSize = 260;

#pragma pack(push, 1)
struct JelkZxgRequest {
  int32_t type;          // +0 0 upload, 1 download, 2 first sync
  char group[12];        // +4 the group name (display form)
  char path[460];        // +16 the my-stocks file: the user folder given at initialisation + blocknew\*.blk
  uint8_t noMessage;     // +476
  uint8_t async;         // +477
  uint32_t window;       // +478 completion message's window and number (asynchronous calls)
  uint32_t message;      // +482
  uint8_t accountType;   // +486
  char identity[41];     // +487 the logged-in account (client number or fund account)
  char groupNo[4];       // +528 "1"
  char groupTitle[20];   // +532 (display form)
};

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
  int16_t status;        // +122 0 pending, 2 filled, 3 cancelled, 4 refused
  float price;           // +124
  float filledPrice;     // +128 average of the fills, 0 without
  int32_t filled;        // +132
  int32_t ordered;       // +136
};

// One pre-set order: 56 bytes. Set on the trading page and kept by the host for the account
// (its user folder) until the page sends it to the broker.
struct JelkPresetOrder {
  char side;             // +0  '0' buy, '1' sell
  int16_t market;        // +1  0 Shenzhen, 1 Shanghai
  char code[9];          // +3
  float price;           // +12
  int32_t quantity;      // +16
  int32_t number;        // +20 the host's number of the pre-set order (from 1)
  int32_t date;          // +24 yyyymmdd when it was set
  int32_t time;          // +28 seconds of the day
  char name[24];         // +32 the security's name as the page was given it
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

// Request of 808: a security code; the two texts after it are carried, not read here.
struct JelkLookupRequest {
  char code[6];          // +0
  char text1[30];        // +6
  char gap;              // +36
  char text2[30];        // +37
  char end;              // +67
};
// Answer of 808: found (1) or not (0), and the security's name or the reason.
struct JelkLookupAnswer {
  uint8_t found;         // +0
  char text[99];         // +1
};

// Request of 904: checks an order of a contract before it is sent.
struct JelkCheckRequest {
  char code[31];         // +0   contract code
  char holder[31];       // +31  shareholder account (carried)
  char holder2[31];      // +62  the same again (carried)
  char price[31];        // +93  price as text; empty or 0: the last price
  char name[31];         // +124 (carried)
  int32_t quantity;      // +155
  int32_t side;          // +159 0 buy, 1 sell
  uint8_t op;            // +163 2 close, else open
  char reserved[8];      // +164
};
// Answer of 904: passes (1) or not (0), the largest quantity as text, and the reason.
struct JelkCheckAnswer {
  uint8_t passes;        // +0
  char maxQuantity[31];  // +1
  char text[99];         // +32
};

// Request of 401: one leg of the option order box.
struct JelkOptionOrder {
  int16_t market;        // +0
  char code[32];         // +2  trading code or contract code
  int16_t side;          // +34 0 buy, 1 sell
  int16_t close;         // +36 0 open, 1 close
  int16_t priceType;     // +38 the box's price type index (0 limit)
  float price;           // +40
  int32_t quantity;      // +44
  uint8_t covered;       // +48
  uint8_t zero;          // +49
  int32_t one;           // +50
  char reserved[50];     // +54
};
// Answer of 401: accepted (1) or refused (0), the order number and the broker's text.
struct JelkOptionOrderAnswer {
  uint8_t accepted;      // +0
  char orderNo[64];      // +1
  char text[175];        // +65
};
#pragma pack(pop)
static_assert(sizeof(JelkZxgRequest) == 552, "my-stocks request is 552 bytes");

static_assert(sizeof(JelkSecurityKey) == 33);
static_assert(sizeof(JelkOrderRecord) == 140);
static_assert(offsetof(JelkOrderRecord, market) == 99);
static_assert(offsetof(JelkOrderRecord, code) == 101);
static_assert(offsetof(JelkOrderRecord, side) == 110);
static_assert(offsetof(JelkOrderRecord, price) == 124);
static_assert(offsetof(JelkOrderRecord, filled) == 132);
static_assert(offsetof(JelkOrderRecord, ordered) == 136);
static_assert(sizeof(JelkPresetOrder) == 56);
static_assert(offsetof(JelkPresetOrder, price) == 12);
static_assert(offsetof(JelkPresetOrder, quantity) == 16);
static_assert(sizeof(JelkDealRecord) == 72);
static_assert(sizeof(JelkPositionRecord) == 3014);
static_assert(sizeof(JelkLookupRequest) == 68);
static_assert(offsetof(JelkLookupRequest, text2) == 37);
static_assert(sizeof(JelkLookupAnswer) == 100);
static_assert(sizeof(JelkCheckRequest) == 172);
static_assert(offsetof(JelkCheckRequest, quantity) == 155);
static_assert(offsetof(JelkCheckRequest, op) == 163);
static_assert(sizeof(JelkCheckAnswer) == 131);
static_assert(sizeof(JelkOptionOrder) == 104);
static_assert(offsetof(JelkOptionOrder, price) == 40);
static_assert(offsetof(JelkOptionOrder, covered) == 48);
static_assert(sizeof(JelkOptionOrderAnswer) == 240);
static_assert(offsetof(JelkOptionOrderAnswer, text) == 65);

// An order of the program's menus for the trading page (Jelk_PageOrder): the message of the
// menu's command (6469 margin buy, 6470 short sell, 6471 buy, 6472 sell, 6473 the orders of the
// security, 6480 repurchase, 6481 buy to repay, 6482 sell to repay, 6483 batch buy, 6484 batch
// sell, 6485 and 6486 margin batch) and its book level: 11 + r the ask of row r, 1 + r the bid
// of row r, 0 the last price.
#pragma pack(push, 1)
struct JelkPageOrder {
  int32_t message;       // +0
  int32_t level;         // +4  0..22
  uint8_t flash;         // +8  placed once confirmed, not only filled in
  int16_t market;        // +9  0 Shenzhen, 1 Shanghai
  char code[23];         // +11
  char name[32];         // +34 display form
  float last;            // +66
  float bid[10];         // +70
  float ask[10];         // +110
  uint8_t decimals;      // +150 price decimals
  int32_t quantity;      // +151 the form's quantity, 0 keeps the form's own
  uint8_t preset;        // +155 1: the form sets a pre-set order (buy or sell), kept, not placed
  char reserved[4];      // +156
};
#pragma pack(pop)
static_assert(sizeof(JelkPageOrder) == 160);
static_assert(offsetof(JelkPageOrder, bid) == 70);
static_assert(offsetof(JelkPageOrder, ask) == 110);
static_assert(offsetof(JelkPageOrder, quantity) == 151);
static_assert(offsetof(JelkPageOrder, preset) == 155);
