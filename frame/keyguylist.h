// The keyboard wizard's list: the rows shown for a searched text (at most 200, joined with their
// type label in the big wizard), the recent results of the run and the type names of row kinds.
#pragma once

#include <string>
#include <vector>

#include "frame/keyguymatch.h"

constexpr int kKeyGuyShownRows = 200;
constexpr int kKeyGuyRecentMax = 50;

// One shown row: its text (display form) and the position of its code and record.
struct KeyGuyShownRow {
  std::string text;
  int colour = 0;
  int position = 0;
};

// The result arrays of the program (rebuilt on every search).
struct KeyGuyResults {
  int codes[kKeyGuyMaxCodes];
  KeyGuyRow rows[kKeyGuyMaxCodes];
  int count = 0;
};
KeyGuyResults& KeyGuyResultArrays();

// The recent results, most recent first.
const std::vector<int>& KeyGuyRecent();
// Code 25000 never enters; an entry already there moves to the front; at most 50 are kept.
void PushKeyGuyRecent(int code);
void ClearKeyGuyRecent();

// The searched text as the wizard takes it: the first 19 characters (never half a double-byte
// character), blanks trimmed at both ends, each full-width "。" made ".".
std::string NormalizeKeyGuyText(const std::string& text);

// The type name of a row kind ("" for none) and the type label of a row (GB).
const char* KeyGuyTypeName(int kind);
std::string GetKeyGuyTypeLabel(int kind, const char* code);

// Searches the normalised text into the result arrays and returns the rows to show: in full mode
// an empty text or "." gives the recent results.
std::vector<KeyGuyShownRow> BuildKeyGuyRows(const KeyGuySource& src, const std::string& text,
                                            int fullMode, int marketKind, int indicatorOnly,
                                            int bigWizard);
