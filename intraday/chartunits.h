// The chart units' maker for the composite view's factory: the intraday unit, the K-line units and
// the quote panel units and the ten-level order book (their libraries sit above the views, so the
// views take them through this hook), and the formula engine's number lookup the composite view
// needs for a pending common indicator.
#pragma once

// Installs the maker once and takes the intraday charts' shared state from the user settings
// (LoadZstSharedState); the program calls it at start-up, after the settings, before the first
// view.
void InstallChartUnits();
