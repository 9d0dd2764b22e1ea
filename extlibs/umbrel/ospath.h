// Path conversion of the Umbrel and Glimra file routines: the system's GB path ("\" or "/",
// optional drive) to an operating-system path, through the layer's own conversion.
#pragma once

#include <string>

#include "platform/sys/files.h"

inline std::string UmbrelOsPath(const char* gbPath) { return QelOsPath(gbPath); }

// The whole content of a file given by its GB path; false when it cannot be read.
bool UmbrelReadWholeFile(const char* gbPath, std::string& data);
