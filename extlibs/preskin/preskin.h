// The URL-parameter module Preskin.dll: optional, loaded at start-up and freed at exit. No call of
// it beyond that is made, so it only answers its version.
#pragma once

#include "platform/sys/module.h"

// Version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int Preskin_GetVersion(float* version, char* build, int size);
QEL_EXPORT void Preskin_Exit();
