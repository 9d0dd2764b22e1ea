// The edits of the custom-sector list: the checks of the sector name dialog and the creation,
// renaming and deletion of a custom sector with its member file, as the sector manager page and
// the sector chooser run them. No window: each refusal comes back as its message.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// Who edits: the manager page compares names ignoring ASCII case, the chooser exactly; a few
// messages differ too.
enum BlockEditCaller { kBlockEditPage = 0, kBlockEditChooser = 1 };

// The name dialog's checks on the trimmed texts: null when both pass, else the message and in
// *field the control at fault (0 the name, 1 the short name).
const char* CheckBlockNameTexts(const std::string& name, const std::string& stem, int* field);
// Null when one more custom sector fits in the list, else the refusal.
const char* CanCreateCustomBlock();

// Each returns TRUE when done; else *message (when not null) is the refusal to show (warning
// icon). Texts are trimmed first. The list file itself is not written: the caller saves it.
// Creation appends the sector (its index is g_nBlockNum - 1 afterwards) with an emptied file.
BOOL CreateCustomBlock(const std::string& name, const std::string& stem, int caller,
                       const char** message);
BOOL RenameCustomBlock(int index, const std::string& name, const std::string& stem, int caller,
                       const char** message);
// The question asked before a deletion: the sector's short name in double quotes.
std::string DeleteBlockQuestion(int index);
BOOL DeleteCustomBlock(int index, const char** message);
