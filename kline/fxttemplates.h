// The indicator templates and the security bindings: PriPack.dat and PriBand.dat in the user
// folder, loaded once at start-up into the program-wide tables and rewritten at every change.
#pragma once

#include "kline/fxtchart.h"
#include "units/chartshared.h"

constexpr int kMaxIndexTemplates = 50;

// Removes leading and trailing blanks, tabs, carriage returns and line feeds in place; the new
// length.
int TrimBlanksInPlace(char* text);

// Fills g_FxtTemplates from PriPack.dat (made from PriPack_def.dat when missing), the clean
// records only, and rewrites the file; the count.
int LoadIndexTemplates();
// Fills g_TemplateBindings from PriBand.dat, dropping bindings of unknown templates, and rewrites
// the file; the count. Needs the templates loaded.
int LoadTemplateBindings();
// Write the tables whole (the period raised by 1 in the file); FALSE when the file cannot be
// written, the old one kept.
BOOL SaveIndexTemplates();
BOOL SaveTemplateBindings();

// The template of a name (letter case ignored), or -1.
int FindIndexTemplate(const char* name);
// The security's first binding (exact market and code), or null.
const TemplateBinding* FindTemplateBinding(short market, const char* code);
// The template the security is bound to by its first binding, or -1.
int FindBoundTemplate(short market, const char* code);
