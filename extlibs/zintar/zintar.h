// The XML grid library Zintar.dll: a grid window over the rows of a cached XML file, each row a
// security (market and code) with its cells. The quote grid shows it in its XML grid mode.
//
// The file: <grid> holds <col title="..." width="pixels" align="left|right"/> entries, then
// <row market="n" code="..."> entries whose <c> children are the cells in column order. Texts
// are UTF-8. A cell with up="1" or down="1" is drawn in the scheme's up or down colour.
#pragma once

#include "extlibs/vandel/vandel.h"
#include "platform/sys/module.h"
#include "platform/win/wintypes.h"

// Colours of the grid, from the program's scheme.
struct XmlGridScheme {
  COLORREF back, text, line, headerBack, headerText, cursorBack, up, down;
};

// The object that NewXMLFunc makes. Notifications go to the owner window as the message given
// to NewXMLFunc: wparam 1 asks for the context menu (after a right click, the clicked row being
// current); wparam 2 tells the first shown row (lparam) after the grid scrolled itself.
class IXmlFunc {
 public:
  // Places the grid in the owner's client coordinates; an empty rectangle hides it.
  virtual void SetRect(const RECT& rect) = 0;
  // Reads the file (GB path; a bare file name is of the user folder's "xml_cache\" once
  // XMLFunc_Init has run); FALSE, with no rows, when it cannot be read or is no grid file.
  virtual BOOL LoadFile(const char* path) = 0;
  virtual int GetRowCount() const = 0;
  // The current row's market and code (at most size - 1 bytes); FALSE without rows.
  virtual BOOL GetCurrentRow(int* market, char* code, int size) const = 0;
  virtual void SetScheme(const XmlGridScheme& scheme) = 0;
  // Repaints (full 1: the layout is measured again).
  virtual void Update(int full) = 0;
  virtual void Activate(BOOL active) = 0;
  // Reads the file again when it changed on disk since it was loaded.
  virtual void Refresh() = 0;
  virtual void SetFirstRow(int row) = 0;
  virtual int GetFirstRow() const = 0;

 protected:
  virtual ~IXmlFunc() = default;
};

// The grid as a hidden child of the owner; NULL when the window cannot be made.
QEL_EXPORT IXmlFunc* NewXMLFunc(HWND owner, UINT notifyMessage);
// Destroys the grid and its window; NULL is a no-op.
QEL_EXPORT void DelXMLFunc(IXmlFunc* grid);
QEL_EXPORT int Zintar_GetVersion(float* version, char* build, int size);

// The module's start: the program folder, the user folder (both ending in "\"), the Connect.cfg
// path and a flag (0). 1, or 0 without a user folder.
QEL_EXPORT int XMLFunc_Init(const char* programDir, const char* userDir, const char* connectCfg, int flag);
// The program's data and command callbacks (CalcDataCallBack, CalcCmdCallBack), kept for the
// module's grids.
QEL_EXPORT void XMLFunc_RegisterCallBack(CalcDataCallBackFunc dataCallBack, CalcCmdCallBackFunc cmdCallBack);
