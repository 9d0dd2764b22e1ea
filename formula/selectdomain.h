// The selection domain: the range of securities the selection dialogs share, kept in user.ini
// [XGDomain] (DomainNum, Flag%02d, Which%02d, Name%02d).
#pragma once

#include "datastore/classify/categorylist.h"

constexpr int kMaxDomainItems = 100;

// Up to max items of the file's section; entries whose kind is outside 0..13 or whose index is
// negative are skipped. The number kept.
int ReadSelectDomain(GroupRecord* items, int max, const char* iniPath);
// DomainNum and the keys of items 1..count; FALSE when a key could not be written.
BOOL WriteSelectDomain(const GroupRecord* items, int count, const char* iniPath);
// The same on the user folder's user.ini.
int ReadSelectDomain(GroupRecord* items, int max);
BOOL WriteSelectDomain(const GroupRecord* items, int count);
