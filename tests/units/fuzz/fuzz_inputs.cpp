// Fuzz target of the outside inputs of the views and the frame that come as raw values: the
// "Command=ChangeCode" data block of other programs (0 to 4 KB, with or without a NUL), the value
// of an area switch bar's item (message 2240) and the frames of the local link other programs
// send (decoded as a stream: every frame taken must encode back to the bytes it took).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/framewndproc.h"
#include "platform/net/outsidewire.h"
#include "units/layouttree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  // The block exactly as it came: a copy of its own size, so that any read past it is caught.
  std::vector<uint8_t> block(data, data + size);
  char code[7];
  std::memset(code, 'x', sizeof code);
  const int command = ParseChangeCodeBlock(block.empty() ? nullptr : block.data(), block.size(), code);
  if (command) {
    if (std::strlen(code) > 6) std::abort();
  }
  long long value = 0;
  std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
  int slot = -1, position = -1;
  if (DecodeAreaSwitch(value, &slot, &position) &&
      (slot < 0 || slot >= kLayoutSlots || position < 0 || position >= kAreaMaxUnits))
    std::abort();
  size_t at = 0;
  while (at < block.size()) {
    OutsideFrame frame;
    size_t used = 0;
    const OutsideDecode d = DecodeOutsideFrame(block.data() + at, block.size() - at, &frame, &used);
    if (d != OutsideDecode::kFrame) break;
    if (used == 0 || used > block.size() - at) std::abort();
    const std::vector<uint8_t> again = EncodeOutsideFrame(frame);
    if (again.size() != used || std::memcmp(again.data(), block.data() + at, used) != 0) std::abort();
    at += used;
  }
  return 0;
}
