// The toolkit's painters of the store's values: the ratio colour, the label-and-value list
// (datastore/classify/names.h), the quote box, the zoom animation and the security mark.
#pragma once

#include <string>

#include "datastore/classify/names.h"
#include "platform/gdi/geometry.h"
#include "platform/win/wintypes.h"

struct StockInfo;
struct CurrQuote;
class CDC;
class CWnd;

COLORREF GetRatioColor(float ratio);
int DrawLabelValueList(CDC* dc, int width, int bottom, int y, int count,
                       const LabelValueItem* items, int decimals, float reference,
                       int rowHeight, int sepHeight, BOOL compact);
void DrawQuoteBox(CDC* dc, int x, int y, int rowHeight, int width, int decimals,
                  const CurrQuote* quote);
void DrawZoomRect(CWnd* window, const RECT& from, const RECT& to);
// Draws the mark at (x, y); the size drawn (0 by 0 for no mark), at least 12 wide otherwise.
CSize DrawGpMark(CDC* dc, const StockInfo* info, int x, int y, int dx, int dy, CWnd* owner);
// The hover text of a security's region: the note of its text mark (the hover tip's source).
BOOL GpMarkHoverText(const StockInfo* info, std::string* out);
