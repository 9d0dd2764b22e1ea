// The options analysis's part of the start-up: what runs each time the store has built its
// option product table (custom volatilities, option mode, the custom T-quote columns).
#pragma once

// LoadQQBdlSet, then the option mode flag, then LoadQQConfig.
void OnOptionProductsBuilt();
// Hooks OnOptionProductsBuilt into the store's product-table build. The start-up calls it before
// the extended markets are first loaded (start-up step 37, before the category data).
void InstallOptionsAnalysis();
