// The quote host's user-rights verification (function 4070): the logged-in user's rights
// letters from the user store, or the configured letters of anonymous logins.
#include <cstdio>

#include "comm/wire/wirecodes.h"
#include "comm/wire/wireuser.h"
#include "quotehost/hostservices.h"
#include "quotehost/hostsession.h"
#include "quotehost/userstore.h"

namespace {

WORD ServeUserRights(const HostRequest& req, std::vector<BYTE>* answer) {
  wire::UserRightsRequest q;
  if (wire::DecodeUserRightsRequest(req.body, req.len, &q) != wire::Fault::None)
    return wire::kErrBadRequest;
  wire::UserRightsAnswer a;
  const HostUser* u = req.config.users ? req.config.users->Find(req.user.c_str()) : nullptr;
  if (u) {
    a.result = 1;
    std::snprintf(a.rights, sizeof a.rights, "%s", u->rights.c_str());
    std::snprintf(a.message, sizeof a.message, "%s", "验证成功");
  } else if (!req.config.users && req.config.openLogins) {
    a.result = 1;
    std::snprintf(a.rights, sizeof a.rights, "%s", req.config.openRights.c_str());
    std::snprintf(a.message, sizeof a.message, "%s", "验证成功");
  } else {
    std::snprintf(a.message, sizeof a.message, "%s", "用户未注册");
  }
  if (!wire::ValidRightsLetters(a.rights)) a.rights[0] = 0;
  wire::EncodeUserRightsAnswer(a, answer);
  return 0;
}

}  // namespace

const HostService kUserServices[] = {
    {wire::kFuncUserRights, true, false, &ServeUserRights},
    {0, false, false, nullptr},
};
