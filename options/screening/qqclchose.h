// The strategy screening model: the catalogue of 28 screening strategies in six types with their
// leg patterns and target classes, the strategy templates built from it, the descriptions of
// idesc.dat, and the user's screening choices (QQClChoseRecord) with qqdata\QQClChose.dat and
// the ".qes" scheme files.
#pragma once

#include <string>
#include <vector>

#include "options/strategy/qqclrecord.h"
#include "platform/win/wintypes.h"

constexpr int kQQClTypes = 6;
constexpr int kQQClStrategies = 28;

// Target classes of a catalogue entry: which target groups of the choices take part.
enum QQClTargetClass { kTargetRise = 0, kTargetFall = 1, kTargetBreakout = 2, kTargetRange = 3 };

struct QQClCatalogEntry {
  int type;              // 0 to 5
  const char* outlook;   // the outlook name (GB)
  const char* pattern;   // "legs,class,bsCpQty,..."
};

// The catalogue in strategy-number order.
const QQClCatalogEntry& QQClCatalog(int number);
// The type words "单式" ... "铁鹰", the entries per type and the first strategy number of a type.
const char* QQClTypeName(int type);
int QQClTypeCount(int type);
int QQClTypeFirst(int type);
// The strategy number of an outlook within its type; -1 outside the catalogue.
int QQClStrategyNumber(int type, int outlook);
// The target class of a strategy (the pattern's second field); -1 outside the catalogue.
int QQClTargetClassOf(int number);
// The texts of a type's outlook box: the outlook names, for the butterflies and condors the four
// texts built with the call and put words of GetOptionSideName.
std::vector<std::string> QQClOutlookTexts(int type);

struct QQClTemplate {
  QQClRecord record;
  int targetClass;
};
// The 28 templates in catalogue order: name, kind (103 + n for 0 to 15, else 0), legs from the
// pattern; markets, codes and indices zero.
std::vector<QQClTemplate> BuildQQClTemplates();

// The description lines of idesc.dat [QQCLBDYQ] in the program folder; entry n is line n + 1,
// entries without a line empty. Always 28 texts.
std::vector<std::string> LoadQQClDescriptions();

#pragma pack(push, 1)
struct QQClChoseRecord {
  short setcode;          // 0   market of the underlying
  char code[23];          // 2
  LONG gpIndex;           // 25  recomputed from setcode and code on every load; -1 none
  short typeSel;          // 29  0 to 5
  short outlookSel;       // 31  within the type
  char clName[50];        // 33
  LONG itmCheck[4];       // 83  per leg row: in-the-money strikes allowed
  LONG atmCheck[4];       // 99  at-the-money strike allowed
  LONG otmCheck[4];       // 115 out-of-the-money strikes allowed
  LONG riseOn;            // 131
  LONG fallOn;            // 135
  LONG rangeOn;           // 139
  short unitSel[3];       // 143 rise, fall, consolidation: 0 percent, 1 price
  float lowerBound[3];    // 149
  float upperBound[3];    // 161
  short mode;             // 173 0 by price range, 1 by target price
  short rankKind;         // 175 of the active mode: 0 threshold, 1 top N
  float targetPrice;      // 177
  float threshold;        // 181 percent: win probability (mode 0) or return (mode 1)
  LONG topN;              // 185
};
#pragma pack(pop)
static_assert(sizeof(QQClChoseRecord) == 189, "QQClChoseRecord is 189 bytes");

// The process-wide choices and whether LoadQQClChose has filled them in this run.
extern QQClChoseRecord g_QQClChose;
extern BOOL g_QQClChoseLoaded;

// The record at its defaults.
QQClChoseRecord DefaultQQClChose();
// Field by field: a field out of its range takes its default, code and clName end at their last
// byte; gpIndex is recomputed from setcode and code (-1 when not found).
void CheckQQClChose(QQClChoseRecord* r);

// Once a run: the defaults, then up to 189 bytes of qqdata\QQClChose.dat over them, checked.
void LoadQQClChose();
// Writes the record with the market and code of gpIndex's security; FALSE (and no file) when
// gpIndex names none.
BOOL SaveQQClChose();
// The scheme files: the same 189 bytes. Writing needs a known underlying (FALSE and no file
// otherwise); reading takes up to 189 bytes over the process-wide record, checked (FALSE when
// the file cannot be opened).
BOOL WriteQQClScheme(const char* path);
BOOL ReadQQClScheme(const char* path);
// The scheme path of a chosen file name: ".qes" in place of its last extension, or added.
std::string QQClSchemePath(const std::string& chosen);
// The price interval of a target group (0 rise, 1 fall, 2 consolidation) at the underlying price
// S: percent bounds around S or prices; rise and fall take their bounds in either order,
// consolidation as stored (from S x (1 - first %) to S x (1 + second %)).
void QQClOutlookRange(const QQClChoseRecord& c, int group, float S, float* from, float* to);
// The underlying's price for the targets: its last price when above 0.00009, else the previous
// close; 0 for no security. decimals (may be null): its price decimals, 2 for none.
float QQClUnderlyingPrice(int index, int* decimals);
