# The analysis-period table: its files live with the K-line chart (kline/), but the settings
# loader and the store's and the formula engine's period readers below the chart ask it, so it is
# part of qel_appcore.
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE ${CMAKE_SOURCE_DIR}/kline/periodtable.cpp)
