// The grid presets: one row of ready-made views per market mode of the quote-grid unit (the
// built-in ones, the broker's morl_qs.xml for modes 0 and 1, the edition's extra presets), and
// the lookups of the unit and its view-mode bar.
#pragma once

#include <string>
#include <vector>

#include "extlibs/glimra/morlinfo.h"

constexpr int kGridPresetModes = 14;
constexpr int kGridPresetFirstCode = 100001;
constexpr int kGridPresetMaxExtra = 20;

extern Morl_Info g_GridPresets[kGridPresetModes];
// The edition's extra presets (names of up to 20 bytes), kinds 7 on; none unless the edition
// data name them.
extern std::vector<std::string> g_GridExtraPresets;
// The edition's fund-flow switch (it leaves out "资金博弈" and "DDE排名"); off unless the edition
// data set it.
extern int g_bEditionFundFlow;

void BuildGridPresets(int mode);
int HasGridPresets();
void BuildAllGridPresets();
void FreeGridPresets();
int FindPresetGroupOfTab(int mode, int tab);
int GetEntryGroup(int mode, int entry);
int FindFirstEntryOfGroup(int mode, int group);
int GetEntryOrdinal(int mode, int entry);
// "morl_qs_<code>.xml" in the user folder for an entry of the file whose code is plain digits,
// else the empty text.
std::string GetPresetDetailFile(int mode, int entry);
