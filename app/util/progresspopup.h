// The progress pop-up over long work on the UI thread, for the layers below the toolkit: the
// program installs the window that shows it; without one the work runs with nothing shown.
#pragma once

#include <memory>

#include "platform/win/wintypes.h"

class CProgressPopup {
 public:
  virtual ~CProgressPopup() = default;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetText(const char* gb) = 0;
  virtual void StepIt() = 0;
  // Delivers what is pending; TRUE once the user has cancelled.
  virtual BOOL Pump() = 0;
};

// Opens the pop-up with its text and title (GB) over the owner's window, modal; with cancelButton
// FALSE it has no cancel button. Null when it cannot be shown.
using ProgressPopupMaker = std::unique_ptr<CProgressPopup> (*)(HWND owner, const char* text,
                                                                const char* title, BOOL cancelButton);
void SetProgressPopupMaker(ProgressPopupMaker maker);
// The installed maker's pop-up; null without a maker. Closed when released.
std::unique_ptr<CProgressPopup> OpenProgressPopup(HWND owner, const char* text, const char* title,
                                                  BOOL cancelButton);
