// The options analysis's start-up hook on the store's product-table build.
#include "options/contracts/optionsetup.h"

#include "datastore/basedata/extralists.h"
#include "options/columns/tgriddiy.h"
#include "options/contracts/customvol.h"

void OnOptionProductsBuilt() {
  LoadQQBdlSet();
  g_bOptionMode = TRUE;
  LoadQQConfig();
}

void InstallOptionsAnalysis() { g_pfnOptionProductsBuilt = &OnOptionProductsBuilt; }
