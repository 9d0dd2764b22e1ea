// The result text of a pre-login service job (kFnPreLoginService): a JSON array whose first
// element is [status, text], in ASCII whatever the text (its characters escaped).
#pragma once

#include <string>

namespace jobwire {
std::string ServiceResult(int status, const std::string& gbText);
}  // namespace jobwire
