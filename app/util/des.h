// DesEncrypt: standard DES (FIPS 46) in ECB mode over a short text, zero-padded to whole blocks;
// encipherment only.
#pragma once

// keyLen 0 takes the key text's own length, dataLen 0 the data text's; only the first 8 key bytes
// count (a shorter key is padded with zeros). The output is the data length rounded up to a
// multiple of 8; it is stored in *outLen when outLen is given, and a nonzero *outLen smaller than
// that refuses the call (an outLen of NULL or 0 trusts out to be large enough).
// Returns 0 on success; -1 for a negative length or out-length; -3 for a missing key, data or out
// buffer, or an empty key or data; -2 for a given out-length that is too small.
int DesEncrypt(const char* key, int keyLen, const char* data, int dataLen, unsigned char* out,
               int* outLen);
