// The two edition flags that the feature refusals read; the start-up sets them and the edition
// switches own them.
#pragma once

extern int g_bTradEdition;     // the traditional-Chinese edition
extern int g_bSpecialEdition;  // the Hong Kong, futures or bulk-commodity editions
