// Test module: two entries found by name through GetProcAddress.
#include "platform/sys/module.h"

QEL_EXPORT int QelTestAdd(int a, int b) { return a + b; }
QEL_EXPORT const char* QelTestName() { return "QelTestMod"; }
