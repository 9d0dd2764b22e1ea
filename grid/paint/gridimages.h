// The grids' image lists of the resource library: the name cells' marks (3), the help icon (5),
// the cell and header marks (9) and the alert and lock marks (10), each a strip of the resource
// module's bitmap IDB_GRIDLIST<n> masked by pure green.
#pragma once

#include "platform/ctl/imagelist.h"
#include "platform/gdi/dc.h"

// The list n, loaded from the current resource module on first use; null when the module holds
// no such bitmap or n is no list of the grids.
HIMAGELIST GetGridImageList(int list);
// Image `image` of list n drawn masked with its top-left corner at (x, y); FALSE without it.
BOOL DrawGridImage(CDC* dc, int list, int image, int x, int y);
// Frees the loaded lists (the next use loads them again).
void FreeGridImageLists();
