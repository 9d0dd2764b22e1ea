// CSafeText: the text of the secure edit held scrambled (every byte XOR a random pad made per
// control), its style, limit and selection, and the editing steps the control's keys and
// commands take: replacing the selection, deleting whole double-byte characters, moving.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// Style flags of the secure edit.
constexpr DWORD kSafeClassMask = 0x000F;   // 0 any, 1 digits, 2 letters, 3 letters and digits
constexpr DWORD kSafeReadOnly = 0x0010;
constexpr DWORD kSafePassword = 0x0020;
constexpr DWORD kSafeUpper = 0x0040;
constexpr DWORD kSafeLower = 0x0080;
constexpr DWORD kSafeContextMenu = 0x0100;
constexpr DWORD kSafeCopy = 0x0200;
constexpr DWORD kSafeCut = 0x0400;
constexpr DWORD kSafePaste = 0x0800;
constexpr DWORD kSafeBorder = 0x1000;
constexpr DWORD kSafeOwnFont = 0x2000;
constexpr DWORD kSafeDefaultStyle = 0x3F20;
constexpr int kSafeMaxLength = 255;

class CSafeText {
 public:
  CSafeText();
  ~CSafeText();
  CSafeText(const CSafeText&) = delete;
  CSafeText& operator=(const CSafeText&) = delete;

  DWORD m_dwStyle = kSafeDefaultStyle;
  bool m_bRefuseBar = false;

  int Length() const { return m_nLength; }
  int Limit() const { return m_nLimit; }
  // The limit (at most 255); the current text is applied again.
  void SetLimit(int n);
  // The plain text (the caller wipes its copy).
  std::string Plain() const;
  // Refused characters removed, case applied, cut to the limit on a character boundary; the
  // selection clamped.
  void SetText(const std::string& text);
  bool IsCharAllowed(BYTE c) const;

  // The selection between anchor and caret (character indexes).
  int m_nAnchor = 0;
  int m_nCaret = 0;
  int m_nFirstVisible = 0;
  void GetSel(int* start, int* end) const;
  // start -1 collapses to the anchor; end -1 is the length; both moved back to the first byte of
  // a double-byte character.
  void SetSel(int start, int end);
  // Replaces the selection by text when the text without the selection and the new bytes fit
  // the limit (refused characters drop out); the caret after it. False when nothing changed.
  bool ReplaceSelection(const std::string& text);
  // Inserts as much of the text as the limit leaves room for (on character boundaries).
  bool PasteText(const std::string& text);
  bool DeleteSelection();
  // Backspace: the selection or the character before the caret; Delete: at the caret.
  bool Backspace();
  bool DeleteForward();
  // Character boundaries: the start of the character at or before pos, the next one after pos,
  // the one before pos.
  int AlignBack(int pos) const;
  int NextChar(int pos) const;
  int PrevChar(int pos) const;
  // The shown text: the mask once per stored byte in password mode, else the plain text.
  std::string Shown(const std::string& mask) const;
  void Wipe();

 private:
  void Store(const std::string& plain);
  bool IsLead(int pos) const;

  BYTE m_pad[256];
  BYTE m_buf[256];
  int m_nLength = 0;
  int m_nLimit = kSafeMaxLength;
};
