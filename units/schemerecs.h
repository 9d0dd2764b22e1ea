// The fixed-layout scheme records handed to outside modules that draw inside the program (the
// trading host's units, the futures plug-in, the big-data module, the option-analysis library and
// the function modules), built from the current colour scheme and fonts, and the pushes to them.
#pragma once

#include "platform/win/wintypes.h"

struct UnitColorRecord { BYTE b[160]; };
struct UnitFontRecord { BYTE b[126]; };
struct UnitOptionRecord { BYTE b[8]; };
struct TradeUnitScheme { BYTE b[722]; };
struct BigDataUnitScheme { BYTE b[722]; };

// The colour, font and option records of the units.
void FillUnitScheme(UnitColorRecord* colors, UnitFontRecord* fonts, UnitOptionRecord* options);
// A colour record first, then the trading-unit record beside it.
void FillTradeUnitScheme(UnitColorRecord* colors, TradeUnitScheme* trade);
void FillBigDataUnitScheme(BigDataUnitScheme* bigData);

// The pushes to the modules' scheme entries; nothing when the entry is not loaded.
void SendSchemeToTradeUnit();
void SendSchemeToFuturesUnit();
void SendSchemeToBigDataUnit();

// 4-byte little-endian value at an offset of a record (the tests read the records this way).
DWORD SchemeRecordValue(const BYTE* record, int offset);
