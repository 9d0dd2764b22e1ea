// DesEncrypt on the standard DES block function of nettle; every key enciphers, weak keys too.
#include "app/util/des.h"

#include <nettle/des.h>

#include <algorithm>
#include <cstring>

int DesEncrypt(const char* key, int keyLen, const char* data, int dataLen, unsigned char* out,
               int* outLen) {
  if (keyLen < 0 || dataLen < 0 || (outLen && *outLen < 0)) return -1;
  if (!key || !data || !out) return -3;
  size_t kLen = keyLen ? static_cast<size_t>(keyLen) : std::strlen(key);
  size_t dLen = dataLen ? static_cast<size_t>(dataLen) : std::strlen(data);
  if (kLen == 0 || dLen == 0) return -3;
  size_t need = (dLen + 7) / 8 * 8;
  if (need > 0x7FFFFFF8u) return -1;   // the rounded length would not fit an int
  if (outLen && *outLen != 0 && static_cast<size_t>(*outLen) < need) return -2;

  uint8_t block[8] = {};
  std::memcpy(block, key, std::min<size_t>(kLen, 8));
  des_ctx ctx;
  // The result only reports a weak key; the schedule is built for every key.
  des_set_key(&ctx, block);

  for (size_t off = 0; off < dLen; off += 8) {
    uint8_t in[8] = {};
    std::memcpy(in, data + off, std::min<size_t>(dLen - off, 8));
    des_encrypt(&ctx, 8, out + off, in);
  }
  if (outLen) *outLen = static_cast<int>(need);
  return 0;
}
