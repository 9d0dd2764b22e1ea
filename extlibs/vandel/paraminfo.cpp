// Parameter cells of the formula records: one process-wide lock orders the forms' and the alert
// worker's writes against the calculations' reads.
#include <cmath>
#include <mutex>

#include "extlibs/vandel/engine.h"

namespace vandel {
std::mutex& ParamMutex() {
  static std::mutex mu;
  return mu;
}
}  // namespace vandel

using vandel::ParamMutex;

float VandelGetParamValue(const tag_INDEXINFO* info, int k, int period) {
  if (!info || k < 0 || k >= VANDEL_MAX_PARAMS) return NAN;
  std::lock_guard<std::mutex> lock(ParamMutex());
  const INDEXPARAM& p = info->aParam[k];
  float v;
  if (period >= 0 && period < VANDEL_PERIODS) std::memcpy(&v, &p.afValue[period], sizeof v);
  else std::memcpy(&v, &p.fDefault, sizeof v);
  return v;
}

void VandelSetParamValue(tag_INDEXINFO* info, int k, int period, float value) {
  if (!info || k < 0 || k >= VANDEL_MAX_PARAMS || period < 0 || period >= VANDEL_PERIODS) return;
  std::lock_guard<std::mutex> lock(ParamMutex());
  std::memcpy(&info->aParam[k].afValue[period], &value, sizeof value);
}
