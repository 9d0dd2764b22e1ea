// The product and function manifests Products.xml and Funcs.xml of the program folder, loaded
// after each login into two tables; HasProduct answers whether the user holds a product.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct ProductEntry {
  int id;
  char name[50];       // at most 49 characters
  char link[255];      // at most 254
  char icon[30];       // at most 29
  float newVer;
  float leastVer;
  float frameVer;
  float tradeVer;
  float kernelVer;     // PruvVer
  BYTE hasFiles;
  BYTE enabled;        // 0 on loading
};
#pragma pack(pop)
static_assert(sizeof(ProductEntry) == 4 + 50 + 255 + 30 + 20 + 2);

extern std::vector<ProductEntry> g_ProductList;
extern std::vector<ProductEntry> g_FuncList;

// Empties the table and appends one entry per Func (functions) or Product element under the
// root, in document order; a product whose id is already there is skipped. A file that cannot be
// loaded leaves the table empty; nothing is shown.
void LoadProductList(std::vector<ProductEntry>& table, const char* path, BOOL functions);
// The function ids of the installed packages: Packages.xml of the program folder, the Package
// elements under its root with their Funcs attribute (ids separated by commas), at most 10000 ids
// in document order. A file that cannot be loaded leaves the list empty.
constexpr size_t kMaxPackageFuncs = 10000;
extern std::vector<int> g_PackageFuncs;
void LoadPackageList(const char* path);
// Both manifests of the program folder, as the login loads them, and the package list when the
// product-package switch (Connect.cfg [Other] ProductPackage, 0 by default) and the function or
// application store of the edition are on (else the list is emptied).
void LoadManifests();
// The product list is in use while the product-package switch is on (as the last LoadManifests
// read it); the product predicates of the rights test the products only then.
extern int g_bProductListInUse;
const ProductEntry* FindProduct(int id);
// The product-rights switch is off in this edition: no product grants anything.
BOOL HasProduct(int id);
