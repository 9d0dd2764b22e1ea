// Dialog templates: the classic and extended in-memory layouts read into one record (texts in
// code page 950), loading a template resource, and the dialog base units of a template's font.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/ctlconst.h"

struct QelDlgItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;   // dialog units
  DWORD id = 0;
  std::string className;                 // "Button", "Edit", ... (ordinals are turned into names)
  std::string text;                      // code page 950; "#123" for a resource ordinal
  std::vector<unsigned char> creationData;
};

struct QelDlgTemplateInfo {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;   // dialog units
  DWORD helpId = 0;
  std::string menu;                      // empty, a name, or "#123"
  std::string className;                 // empty: the dialog class
  std::string caption;                   // code page 950
  WORD pointSize = 0;                    // with DS_SETFONT
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string face;                      // code page 950
  std::vector<QelDlgItem> items;
};

// One control of a template made in code: a child (visible) of the class atom (0x80 button, 0x81
// edit, 0x82 static, ...), its text UTF-16.
struct QelDlgItemSpec {
  DWORD style;
  short x, y, cx, cy;
  WORD id;
  WORD atom;
  const char16_t* text;
};
// A classic DLGTEMPLATE with its font (DS_SETFONT is added), placed at 0, 0 in dialog units.
std::vector<unsigned char> QelMakeDialogTemplate(DWORD style, short cx, short cy, const char16_t* caption,
                                                 const char16_t* face, WORD points,
                                                 const std::vector<QelDlgItemSpec>& items);

// Runs such a template as a modal dialog whose controls by id show the texts given (GB) and, on
// OK, hand back what they hold (the buffer used is wiped). IDOK, IDCANCEL, or -1 when the dialog
// cannot be made.
struct QelDlgText {
  int id;
  std::string* text;
};
INT_PTR QelRunTextDialog(const std::vector<unsigned char>& tpl, HWND owner, const std::vector<QelDlgText>& texts);

// Reads a template (DLGTEMPLATE or DLGTEMPLATEEX); FALSE when it is malformed or runs past size
// (size 0: trusted to be well formed).
BOOL QelParseDialogTemplate(const void* data, size_t size, QelDlgTemplateInfo* out);

// The template resource (RT_DIALOG) of a module: its bytes and size, NULL when there is none.
LPCDLGTEMPLATE QelLoadDialogTemplate(HINSTANCE instance, LPCSTR name, DWORD* size = nullptr);

// The dialog base units of a font (average character width of the alphabet's letters, and the
// line height): a dialog unit is a quarter of the first horizontally and an eighth of the second
// vertically.
SIZE QelDialogBaseUnits(HFONT font);
// The font a template asks for (DS_SETFONT: its face, size and weight), or the default dialog face;
// *owned is set when the font was made for the template (the dialog deletes it).
HFONT QelDialogFont(const QelDlgTemplateInfo& t, bool* owned);
