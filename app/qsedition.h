// The broker edition number of this installation: the per-broker differences of the bars and
// windows are keyed on it; this edition has number 0.
#pragma once

inline int GetQsEditionNumber() { return 0; }
