// The controls the trading host makes for add-in pages: lists that show job rows, mini quotes of
// option contracts, buttons, labels, radio and check boxes and secure edits, by type name.
#pragma once

#include <memory>
#include <string>

#include "extlibs/jelk/addinapi.h"

class CQuoteFeed;

class CHostControlBase : public IControl {
 public:
  virtual ~CHostControlBase() = default;
};

// A control of the type name at rect in parent, or null for an unknown type or a failed window.
// quotes serves the mini quotes (may be null: they show nothing).
std::unique_ptr<CHostControlBase> MakeHostControl(const char* type, HWND parent, const RECT& rect,
                                                  UINT id, DWORD style, const char* text,
                                                  CQuoteFeed* quotes);
