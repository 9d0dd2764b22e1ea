// Output buffers of 6n + 1 floats (array j of a line at j n, the line's code at 6 n) that read as
// the invalid value wherever nothing was written since they were made or reset. A large buffer
// costs memory and time only where it is written: its first array, which every line writes, is
// filled at once; the rest maps, copy on write, pages of invalid values the process holds once.
#pragma once

namespace vandel {

// Null for n < 0 or without memory.
float* MakeOutBuffer(int n);
// A buffer made by MakeOutBuffer; null allowed.
void DropOutBuffer(float* p);
// The n a buffer was made for.
int OutBufferBars(const float* p);
// Every value invalid again (what was written is given back to the system where it can be).
void ResetOutBuffer(float* p);

}  // namespace vandel
