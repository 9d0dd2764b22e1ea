// The main tool bar's button tables (see toolbarsets.h).
#include "frame/toolbarsets.h"

#include <algorithm>
#include <iterator>

const UINT kToolBarBaseButtons[kToolBarBaseCount] = {4439,  6001,  6002, 645, 33039, 33040, 33041, 33065,
                                                     622,   605,   570,  33029, 33031, 33188, 0};

const UINT kToolBarAltButtons[27] = {646,   6001,  6002,  0,    33039, 33065, 582,   31702, 9061,
                                     0,     9279,  33031, 9002, 0,     33235, 4869,  33293, 33292,
                                     4104,  0,     5091,  5111, 0,     33040, 33041, 622,   605};

namespace {

const UINT kImageList[] = {33669, 33235, 4104,  33187, 33234, 33082, 33083, 33084, 33199, 32963, 31700,
                           33768, 33066, 33068, 33067, 33070, 33078, 33077, 31701, 31702, 31703, 32792,
                           33228, 4002,  4869,  33274, 33263, 33292, 33293, 33181, 33299, 33310, 33311,
                           33312, 33313, 57667, 33061, 9279,  32958, 34393, 33654, 4207,  4200,  4201,
                           4202,  4203,  4208,  4204,  4205,  4206,  4209,  4210,  4211};
static_assert(std::size(kImageList) == 53);

const std::vector<UINT> kSet0 = {31701, 31702, 31703, 33669, 32792, 9279, 32958};
const std::vector<UINT> kSet1 = {33235, 33187, 4869, 33234, 4104, 0,    33299, 33292, 4207, 4200,
                                 4201,  4202,  4203, 4204,  4205, 4206, 4208,  4209,  4210, 4211};
const std::vector<UINT> kSet5 = {33082, 33083, 33084, 33199};

std::vector<UINT> Plus(std::vector<UINT> head, std::initializer_list<UINT> tail) {
  head.insert(head.end(), tail);
  return head;
}

}  // namespace

std::vector<UINT> ToolBarSetButtons(int set) {
  switch (set) {
    case 0: return kSet0;
    case 1: return kSet1;
    case 2: {
      std::vector<UINT> v = kSet1;
      v[1] = 33274, v[2] = 33293, v[3] = 33263;
      return v;
    }
    case 3: return {33235, 33299};
    case 4: case 9: case 10: case 11: return {32958};
    case 5: return kSet5;
    case 6: return Plus(kSet5, {0, 31701, 33066, 33078});
    case 7: return Plus(kSet5, {0, 31701, 33077});
    case 8: return Plus(kSet5, {0, 31701, 33070});
    case 12: return {34393, 33654, 0, 33235, 33292, 32792, 4104};
    case 13: return {0};
    default: return {};
  }
}

int ToolBarSetImage(UINT id) {
  const UINT* at = std::find(std::begin(kImageList), std::end(kImageList), id);
  if (at == std::end(kImageList)) return -1;
  // The base buttons' images: one per button that is not a separator.
  const int base = static_cast<int>(kToolBarBaseCount - std::count(std::begin(kToolBarBaseButtons), std::end(kToolBarBaseButtons), 0u));
  return base + static_cast<int>(at - std::begin(kImageList));
}

bool ToolBarSetHasArrow(UINT id) {
  for (UINT a : {33188u, 4869u, 31701u, 31702u, 31703u, 33199u, 33292u, 33293u})
    if (a == id) return true;
  return false;
}

bool ToolBarAltHasArrow(UINT id) {
  for (UINT a : {582u, 4869u, 31702u, 33292u, 33293u})
    if (a == id) return true;
  return false;
}
