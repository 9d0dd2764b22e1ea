// The custom T-quote columns: the catalogue of 21 figures, the process-wide list of at most
// eight of them, its setting in qqdata\QQConfig.ini and the editing rules of its dialog.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

constexpr int kTGridDiyCatalogue = 21;
constexpr int kTGridDiyMaxItems = 8;
constexpr int kTGridDiyNameSize = 21;

// The names as stored ("%%" stands for one "%"; the board uses them as formats).
extern const char kTGridDiyNames[kTGridDiyCatalogue][kTGridDiyNameSize];
// A catalogue name as shown: "%%" replaced by "%" (GB).
std::string TGridDiyShownName(int item);

struct TGridDiyList {
  int count = 8;
  int items[kTGridDiyMaxItems] = {0, 1, 2, 3, 4, 5, 6, 7};
};
// The list every option board reads at its page 3; the default until a setting is read.
extern TGridDiyList g_TGridDiyList;

// Reads "ITEM" of [TGRIDDIYITEM] of qqdata\QQConfig.ini: up to eight comma-separated numbers,
// empty parts skipped, each clamped to 0..20 (text that is no number reads 0); no parts keep the
// list as it is.
void LoadQQConfig();
// The setting text of a list ("8,2").
std::string TGridDiyText(const TGridDiyList& list);
// Writes the list as the setting; FALSE when the file cannot be written.
BOOL SaveTGridDiyList(const TGridDiyList& list);

// The dialog's working list: the refusals come back as the texts the dialog shows (GB), empty
// when the change was made.
class CTGridDiyEdit {
 public:
  explicit CTGridDiyEdit(const TGridDiyList& from) : m_list(from) {}
  const TGridDiyList& List() const { return m_list; }
  // Appends a catalogue item: "自定义栏目最多支持8个!" when eight are there,
  // "此栏目在自定义栏目中已经存在!" when it is one of them.
  std::string Add(int item);
  // Removes the item at the position (nothing outside the list).
  void Remove(int pos);
  // Exchanges the item with the one before (after); FALSE at the first (last) or outside.
  BOOL MoveUp(int pos);
  BOOL MoveDown(int pos);
  // "请至少添加一个自定义栏目!" for an empty list, else empty: the list may be taken.
  std::string CheckOk() const;

 private:
  TGridDiyList m_list;
};
