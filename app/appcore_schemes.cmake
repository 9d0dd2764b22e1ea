# The colour schemes file (scheme.dat, the scheme table and the live colour sets): part of
# qel_appcore.
include_guard(GLOBAL)
target_sources(qel_appcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings/colorscheme.cpp)
