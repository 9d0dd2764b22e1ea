// The module object of the add-in: its add-in object and the string table, the module's start
// and end, and the pre-translation of messages for modal loops that run inside the library.
#pragma once

#include "addin/core/optionaddin.h"
#include "addin/support/resstrings.h"

class COptionAddinApp {
 public:
  COptionAddinApp();
  ~COptionAddinApp();
  void InitInstance();
  void ExitInstance();
  BOOL PreTranslateMessage(MSG* msg);

  COptionAddin* m_pAddin;
  CResStringTable m_strings;
  COptionAddin m_addin;
};

COptionAddinApp& TheApp();
// The registered message "Stock".
UINT StockMessage();
