// The unit factory table of the custom layout view: what each unit type code makes there, the
// class it names and, for a class not built, what the slot waits for.
#pragma once

enum LayoutMake {
  kLayNothing,      // the type creates nothing in this view
  kLayChart,        // the program's chart maker, by chart kind
  kLayGrid,         // the quote-grid maker
  kLayOption,       // the option-unit maker
  kLayRank,         // the composite ranking maker
  kLayHost,         // CHostUnit, empty component name (the host picks by type)
  kLayFeatureHost,  // CHostUnit named by the layout's feature-id text
  kLayPlugin,       // CHostUnit of the plug-in module registered under the type
  kLayWeb,          // WEB_UNIT
  kLayPage,         // the page units with their page settings
  kLayEmpty,        // the empty placeholder cell (type -1 with style -1)
  kLayRelated,      // the related-quotes list maker (GLHQ_UNIT, list kind 0)
  kLayWarrants,     // the Hong Kong warrant list maker
  kLayRadar,        // the radar unit maker (RADAR_UNIT)
  kLayWaits,        // its class is not built: the slot stays empty
};

struct LayoutFactoryRow {
  LayoutMake make;
  int chartKind;          // kLayChart: the chart maker's kind (FactoryCase)
  const char* unitClass;  // the class the type names
  const char* waitsFor;   // kLayWaits: what the slot waits for
};

// The row of a type code; kLayNothing for codes without one.
const LayoutFactoryRow& GetLayoutFactoryRow(int type);
