// The row items the extended panel's layouts build: labels with a present-or-absent value, read
// from the byte offsets of the records the layouts share.
#pragma once

#include <cstring>
#include <string>

#include "datastore/classify/names.h"
#include "platform/gdi/geometry.h"
#include "records/stockrecs.h"

namespace hqext {

constexpr float kPresent = 0.00009f;

template <class R>
float FloatAt(const R& r, int at) {
  float f;
  std::memcpy(&f, reinterpret_cast<const BYTE*>(&r) + at, 4);
  return f;
}
template <class R>
LONG IntAt(const R& r, int at) {
  LONG n;
  std::memcpy(&n, reinterpret_cast<const BYTE*>(&r) + at, 4);
  return n;
}
template <class R>
int U16At(const R& r, int at) {
  WORD n;
  std::memcpy(&n, reinterpret_cast<const BYTE*>(&r) + at, 2);
  return n;
}

inline LabelValueItem Item(const char* label, int kind, int column) {
  LabelValueItem it;
  it.Set(label, kind, column);
  return it;
}
inline LabelValueItem Separator() { return Item("", 0, 0); }
inline LabelValueItem FloatItem(const char* label, int kind, int column, bool present, float value) {
  LabelValueItem it = Item(label, kind, column);
  if (present) {
    it.SetFloat(value);
  } else {
    const DWORD mark = kNoValueMark;
    std::memcpy(it.Value, &mark, 4);
    std::memcpy(it.Value + 4, &mark, 4);
  }
  return it;
}
// A price shown when above the tolerance.
inline LabelValueItem PriceItem(const char* label, int kind, int column, float value) {
  return FloatItem(label, kind, column, value > kPresent, value);
}
inline LabelValueItem IntItem(const char* label, int kind, int column, bool present, LONG value) {
  LabelValueItem it = Item(label, kind, column);
  it.SetInt(present ? value : static_cast<LONG>(kNoValueMark));
  return it;
}
// A book price with the level's order count behind it (kind 20 or 21).
inline LabelValueItem CountedPrice(const char* label, int kind, bool present, float price, int count) {
  LabelValueItem it = FloatItem(label, kind, 0, present, price);
  it.SetInt(count);
  return it;
}
// A book volume: nonzero only, or "--  " when dashes is set.
inline LabelValueItem BookVolume(const char* label, int kind, DWORD volume, bool dashes) {
  if (volume == 0 && dashes) return IntItem(label, kind, 1, true, static_cast<LONG>(kDashValueMark));
  return IntItem(label, kind, 1, volume != 0, static_cast<LONG>(volume));
}
inline LabelValueItem TextItem(const char* label, int column, const char* text, int kind = 19) {
  LabelValueItem it = Item(label, kind, column);
  it.SetText(text);
  return it;
}

inline const char* const kSellLabels[5] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
inline const char* const kBuyLabels[5] = {"买一", "买二", "买三", "买四", "买五"};

// A hit rectangle of a book row: x 3 to half the width - 2.
inline CRect RowRect(int width, int top, int height) { return CRect(3, top, width / 2 - 2, top + height); }

}  // namespace hqext
