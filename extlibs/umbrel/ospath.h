// Path conversion of the Umbrel and Glimra file routines: the system's GB path ("\" or "/",
// optional drive) to an operating-system path, through the layer's own conversion.
#pragma once

#include <string>

#include "platform/sys/files.h"

inline std::string UmbrelOsPath(const char* gbPath) { return QelOsPath(gbPath); }
