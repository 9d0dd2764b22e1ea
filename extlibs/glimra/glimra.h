// Glimra: the control library's fast INI reader, XML reader, INI section helper, ZIP extractor and
// the reader of the grid presets.
// Texts in and out are GB-coded.
#pragma once

#include "extlibs/glimra/fastini.h"
#include "extlibs/glimra/inifile.h"
#include "extlibs/glimra/markup.h"
#include "extlibs/glimra/morlinfo.h"
#include "extlibs/glimra/unzip.h"
