// A local composite of one member for the tests of the lists that show the composites.
#pragma once

#include <cstdio>

#include "datastore/localstkmng.h"

// Adds composite `code` named `name` (base 1000 on 2010-01-04, member 000001); 1 when added.
inline int AddTestComposite(CLocalStkMng& mng, const char* code, const char* name) {
  LocalIndexInfo x{};
  std::snprintf(x.Code, sizeof x.Code, "%s", code);
  std::snprintf(x.Name, sizeof x.Name, "%s", name);
  x.lBaseDate = 20100104;
  x.fBaseValue = 1000;
  LocalIndexMember m{};
  std::snprintf(m.Code, sizeof m.Code, "%s", "000001");
  return mng.AddIndex(x, &m, 1);
}
