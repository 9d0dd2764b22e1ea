// A bounded list of security indices that a list function fills: negative indices are skipped,
// and nothing is written past `max`.
#pragma once

struct IndexSink {
  int* out;
  int max;
  int n = 0;
  bool Full() const { return n >= max; }
  void Add(int index) {
    if (index >= 0 && !Full()) out[n++] = index;
  }
};
