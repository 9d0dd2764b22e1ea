// A module that loads but has none of the entries the loaders require: only version entries.
#include "platform/sys/module.h"

QEL_EXPORT int Gosmer_GetVersion(float* version, char* build, int size) { return 1; }
QEL_EXPORT int Jelk_GetVersion(float* version, char* build) { return 1; }
QEL_EXPORT void Preskin_Exit() {}
