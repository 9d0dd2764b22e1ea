// The selection domain: the range of securities the selection dialogs share, kept in user.ini
// [XGDomain] (DomainNum, Flag%02d, Which%02d, Name%02d).
#pragma once

#include <vector>

#include "datastore/classify/categorylist.h"

class CWnd;
class CProgressCtrl;

constexpr int kMaxDomainItems = 100;

// Up to max items of the file's section; entries whose kind is outside 0..13 or whose index is
// negative are skipped. The number kept.
int ReadSelectDomain(GroupRecord* items, int max, const char* iniPath);
// DomainNum and the keys of items 1..count; FALSE when a key could not be written.
BOOL WriteSelectDomain(const GroupRecord* items, int count, const char* iniPath);
// The same on the user folder's user.ini.
int ReadSelectDomain(GroupRecord* items, int max);
BOOL WriteSelectDomain(const GroupRecord* items, int count);

// What the selection windows share: the range changed with the sector chooser (at most `max`
// items kept and stored); TRUE when the user took a new one.
BOOL ChangeSelectionRange(CWnd* parent, std::vector<GroupRecord>* range, int max);
// The target sector of a run "into a sector", and whether it is cleared first; FALSE when the
// user cancelled.
BOOL ChooseSelectionTarget(CWnd* parent, int* sectorCode, BOOL* overwrite);
// The start of a run's feedback: the number of securities, "0" selected, the progress bar over
// 0..count in steps of one; the bar (null when the window has none).
CProgressCtrl* ShowSelectionStart(CWnd* dlg, int count, int countId, int hitsId, int progressId);
