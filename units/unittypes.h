// The unit type and sub-style tables: unit names and sub-style names of the layout files to their
// codes and back, and the insert-unit menu commands to creation codes (type x 1000 + style).
#pragma once

#include <map>
#include <string>

// Unit names to type codes (95 entries) and sub-style names to style codes (100 fixed entries
// and one per extended-market group); keys compare byte by byte, so case counts.
extern std::map<std::string, int> UnitTypeMap;
extern std::map<std::string, int> UnitStyleMap;
// Insert-unit menu command ids to creation codes.
extern std::map<int, int> InsertUnitMap;

// Fills both name maps (again: the same values). The extended-market groups come from the
// market-group list of the edition (g_GuiMarkets).
void BuildUnitTypeMaps();
// -1 when the name is not a unit name.
int LookupUnitType(const char* name);
// The style's code; a name not in the map gives type x 100 - 1 for a type of 1 or more, else -1.
int LookupUnitStyle(const char* name, int type);
// The name whose code equals the value (the last one in key order), empty when none.
std::string UnitTypeName(int code);
std::string UnitStyleName(int code);

void BuildInsertUnitMap();
// 0 or a creation code; the caller splits it into code / 1000 and code % 1000. -1 when the
// command is not an insert-unit command.
int LookupInsertUnit(int command);
