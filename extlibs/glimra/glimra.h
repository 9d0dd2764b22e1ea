// Glimra: the control library's fast INI reader, XML reader, INI section helper and ZIP extractor.
// Texts in and out are GB-coded.
#pragma once

#include "extlibs/glimra/fastini.h"
#include "extlibs/glimra/inifile.h"
#include "extlibs/glimra/markup.h"
#include "extlibs/glimra/unzip.h"
