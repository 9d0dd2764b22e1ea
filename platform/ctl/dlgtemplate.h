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
