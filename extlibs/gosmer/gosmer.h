// The encryption module Gosmer.dll: T_Encode enciphers a text into a printable text and back
// (AES-256-GCM under the key of the installation, carried in Base64; see docs/modules.md).
#pragma once

#include "platform/sys/module.h"

// mode 1: encipher text (len bytes; len < 0: up to its zero) into out as Base64.
// mode 0: decipher such a text (trailing "=" tolerated) back into out.
// out gets a terminating zero; returns the bytes written before it, or -1 (out emptied when it
// has room) for a bad mode or text, a text that fails its check, no key, or too small a buffer.
QEL_EXPORT int T_Encode(const char* text, int len, char* out, int size, int mode);
// The module's version and build text (at most size-1 bytes and a zero). Returns 1.
QEL_EXPORT int Gosmer_GetVersion(float* version, char* build, int size);

// The key setting: this file in the module's folder, 64 hexadecimal digits (32 bytes).
#define GOSMER_KEY_FILE "Gosmer.key"
