// Internal command URLs on the pseudo-host "treeid": the dispatcher of the five URL forms, the
// executor of one command with its word table, the named-function table, and the state the
// command families leave for the views and the frame (pending texts, the page pools, the
// restart flag).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "info/views/pendingpages.h"
#include "platform/win/wintypes.h"

class CView;
struct InfoF10FuncRec;

constexpr char kInnerUrlPrefix[] = "http://www.treeid/";

// 1 when the URL was an internal one (whether or not its command did anything), 0 for an
// ordinary URL the caller opens itself.
int DispatchInnerUrl(const char* url);
// The rest of an attachment URL: its first eight characters the id, the rest the file name
// (empty when the text is shorter). FALSE when the id is not a number.
BOOL ParseAttachmentUrl(const char* rest, int* id, std::string* name);
// The information library's F10 record of an "f10fun_" command (its parameter split at the last
// "." at position 1 or later) or of a "fixfile_" command (the name with ".pdf" and an empty second
// text). FALSE for other commands and for an "f10fun_" parameter without such a ".".
BOOL MakeF10FuncRecord(const char* command, InfoF10FuncRec* rec);
// Runs one command (the text after the pseudo-host). With the right-bound functions switch on, a
// command the function right list binds to a contract code the user does not hold is refused
// (with MetaRightFromZXCookie) with the rights text 1022 (guest login kind 1) or 1002.
void ExecInnerUrlCmd(const char* command);

// The module configuration's list of contract-bound functions: the right code as decimal text
// and the function's internal URL.
#pragma pack(push, 1)
struct FuncRightEntry {
  char code[42];
  char url[303];
};
#pragma pack(pop)
static_assert(sizeof(FuncRightEntry) == 345, "a function right entry is 345 bytes");
class CFuncRightList {
 public:
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // The first entry whose URL equals the text without regard to case, or null.
  const FuncRightEntry* FindByUrl(const char* url) const;
  // Appends an entry (code and URL cut to their fields).
  void Add(const char* code, const char* url);
  void Clear() { m_entries.clear(); }

 private:
  std::vector<FuncRightEntry> m_entries;
};
extern CFuncRightList g_FuncRightList;
// The edition switch for right-bound functions (off by default).
extern int g_bRightBoundFuncs;

// The last step of the executor: a command looked up whole in the named-function table. TRUE
// when the name was found (whatever its kind did).
BOOL ExecNamedFunction(const char* name);
// The table's entry of a name (case-insensitive), or null.
struct NamedFunction {
  char name[20];
  int32_t kind;
  int32_t value;
};
static_assert(sizeof(NamedFunction) == 28, "a named function is 28 bytes");
const NamedFunction* FindNamedFunction(const char* name);

// The pending parameter texts the command families fill for the views they start.
using PendingPageTexts = PendingPageParams;

// The program's restart flag ("reenter" 1, "quitall" 0) and the closing-by-command flag.
extern int g_bRestartProgram;
extern int g_bCloseByCommand;

// A pool of script pages. The ribbon pool: at most 10 entries; the counter rises for each new
// page; the eleventh different page reuses the entry with the smallest sequence number. The
// special pool (unbounded, unnumbered): every different page gets a view of its own.
class CRibbonPool {
 public:
  explicit CRibbonPool(bool special = false) : m_bSpecial(special) {}
  struct Entry {
    CView* view;
    int sequence;
    std::string url;
  };
  static constexpr int kMaxEntries = 10;
  // Opens a script view (null when none opens) and loads a page into a view (URL and title).
  std::function<CView*()> openView;
  std::function<void(CView*, const std::string&, const std::string&)> loadPage;
  std::function<void(CView*)> activate;
  // The seconds since midnight of a view's last load (-1 unknown) and the clock in the same
  // seconds; an open page loaded more than 600 s before is loaded again.
  std::function<int(CView*)> lastLoad;
  std::function<int()> now;
  // The page: an entry with the same URL is activated; else a new view, or the oldest entry's.
  void Show(const std::string& url, const std::string& title);
  // The entry of a sequence number, or null.
  Entry* Find(int sequence);
  void Remove(CView* view);
  const std::vector<Entry>& Entries() const { return m_entries; }
  int Counter() const { return m_counter; }

 private:
  std::vector<Entry> m_entries;
  int m_counter = 0;
  bool m_bSpecial = false;
};
CRibbonPool& RibbonPool();
CRibbonPool& SpecialPool();

// The text of a chat request that the messaging module may take (at most 1000 characters).
constexpr size_t kMaxChatText = 1000;
