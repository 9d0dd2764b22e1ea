// The add-in's built-in string table.
#pragma once

#include "addin/support/resstrings.h"

extern const ResStringEntry kPelvarStrings[];
extern const size_t kPelvarStringCount;
