// Rules of the login windows' account rows that need no window: the security-method chooser's
// rows, the labels that follow the account kind, and the filling of short account numbers.
#pragma once

#include <string>

#include "platform/sys/cstring.h"

class CComboBox;

// The account kinds of the trading definition by name; the branches by name, the drop-down as
// wide as the longest name (8.5 pixels a byte).
void FillKindChooser(CComboBox* chooser);
void FillBranchChooser(CComboBox* chooser);
// The methods the trading definition enables, in listing order, each with its code as item data.
void FillSecurityMethodChooser(CComboBox* chooser);
// The label of an account kind by its code: DescSHHYName for kind 8 and DescKHWTName for kinds 9
// and 27 when set, else the kind's name.
CString AccountKindLabel(short kind);
// The password label of a kind and security method: "用户密码" for the user-account codes,
// "员工密码" or "服务密码" for kind 29, else "登录密码" in method 103, "密码" in the Hong Kong
// edition, otherwise "交易密码".
const char* PasswordLabelText(short kind, int method);
// Kinds 8 and 9 with a fill length N: a shorter text becomes N characters, '0's before it, or the
// branch's prefix (its id when it has none), '0's and the text. Unchanged for other kinds, without
// N, for a branch with the no-filling flag or when prefix and text are already longer than N.
// branch: index into the definition's branches, -1 for none.
std::string PadAccountText(const std::string& text, short kind, int branch);
