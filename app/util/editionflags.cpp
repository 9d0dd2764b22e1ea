// The two edition flags read by the feature refusals (see editionflags.h).
#include "app/util/editionflags.h"

int g_bTradEdition = 0;
int g_bSpecialEdition = 0;
