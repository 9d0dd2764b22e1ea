// Test support of the control layer: answers for modal dialogs, property sheets, message boxes and
// the common dialogs, so that code which opens them runs to completion headless, and a record of
// every one shown; the notification-area icons and clicks on them.
#pragma once

#include <Qt>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/wingdi.h"
#include "platform/wnd/wnd.h"

struct QelTrayIconInfo {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;            // code page 950
  bool hidden = false;
  std::string balloonTitle;   // code page 950
  std::string balloonText;
};

namespace QelCtlTest {

enum class Kind { MessageBox, Dialog, PropertySheet, FileOpen, FileSave, Folder, Color, Font };

struct Shown {
  Kind kind = Kind::MessageBox;
  UINT id = 0;            // a dialog's template id
  std::string caption;    // UTF-8
  std::string text;       // UTF-8: a message box's text
  UINT type = 0;          // a message box's MB_* style
  int result = 0;         // the button pressed, or the dialog's result
  bool answered = false;  // an answer the test gave took it (else the default)
  bool leftOpen = false;  // the answer did not end the dialog: it was ended with IDCANCEL
};

// The answer to a dialog or sheet: it may set controls, press buttons or keys, and should end the
// dialog (a dialog it leaves open is ended with IDCANCEL).
using DialogAnswer = std::function<void(CWnd* dialog)>;

// While a Scope lives, every modal dialog, property sheet, message box and common dialog is
// answered instead of waiting for a user, and recorded. Without an answer: a message box gets its
// default button, a dialog or sheet ends with IDCANCEL once initialised, a common dialog is
// cancelled. One Scope at a time; message boxes go through QelSetMessageBoxHook, which the Scope
// owns while it lives.
class Scope {
public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Message boxes whose text contains the part (UTF-8, as shown: traditional characters);
  // times -1: every such box.
  void AnswerBox(const char8_t* textPart, int button, int times = -1);
  // The next boxes in turn, whatever their text (before the text rules).
  void AnswerNextBox(int button);
  // Dialogs by template id, or by caption (UTF-8, the whole caption): a button pressed (through
  // the dialog's own handlers, as a click does), or an answer run.
  void AnswerDialog(UINT templateId, int buttonId);
  void AnswerDialog(UINT templateId, DialogAnswer answer);
  // Drops the answers given for a template id (an answer whose captures are gone).
  void ForgetDialog(UINT templateId);
  void AnswerDialogCaption(const char8_t* caption, int buttonId);
  void AnswerDialogCaption(const char8_t* caption, DialogAnswer answer);
  // Common dialogs, in turn: the files chosen (GB paths; none: cancelled), the folder, the colour,
  // the font.
  void AnswerFiles(std::vector<std::string> gbPaths);
  void AnswerFolder(std::string gbPath);
  void AnswerColor(COLORREF color);
  void AnswerFont(const LOGFONTA& font);
  void CancelNextCommonDialog();

  const std::vector<Shown>& Log() const { return m_log; }
  int Count(Kind kind) const;
  // The last one shown of a kind (NULL when none).
  const Shown* Last(Kind kind) const;

  struct Impl;

private:
  friend struct Impl;
  std::vector<Shown> m_log;
  Impl* m_impl;
};

// ---- Helpers for answers.
// Presses a dialog's button: BM_CLICK on it (nothing when it is disabled), or WM_COMMAND with the
// id when the dialog has no such button.
void Press(CWnd* dialog, int buttonId);
// A key to the dialog's focused control through the platform's input path (so the dialog keys,
// Enter, Escape, Tab and the arrows, work as a user's).
void Key(CWnd* dialog, UINT vk, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types text (UTF-8) into the focused control through the platform's input.
void Type(CWnd* dialog, const char* utf8);

// The notification-area icons the program has put up.
std::vector<QelTrayIconInfo> TrayIcons();
// A click on an icon as the platform reports it (mouseMessage WM_LBUTTONUP, WM_LBUTTONDBLCLK,
// WM_RBUTTONUP, ...): posted to the icon's window.
BOOL ClickTrayIcon(HWND hWnd, UINT id, UINT mouseMessage);

}  // namespace QelCtlTest
