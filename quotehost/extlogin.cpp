// The extended host's login (9201): the proof checked as the session's other logins are, and
// the answer with the host's protocol version, Hong Kong grant and main-force flag.
#include <cstdio>
#include <cstring>

#include "comm/wire/wireext.h"
#include "quotehost/extmarket.h"
#include "quotehost/hostsession.h"

// Without an extended market, or with a body that does not decode, the reply is an error. A login
// whose proof is refused gets a normal answer instead, with result 0 and the message TryLogin
// chose.
void CHostSession::OnDsLogin(const wire::RequestHead& h, WORD function, const BYTE* body,
                             size_t len, std::vector<BYTE>* out) {
  if (!m_config.ext || !m_config.ext->market) {
    Error(h, function, wire::kErrNotServed, out);
    return;
  }
  wire::DsLoginRequest q;
  if (wire::DecodeDsLoginRequest(body, len, &q) != wire::Fault::None) {
    Log("malformed extended login request");
    Error(h, function, wire::kErrBadRequest, out);
    return;
  }
  const char* message = nullptr;
  wire::DsLoginAnswer a;
  LONG date = 0, time = 0;
  // TryLogin works straight on the answer: it is handed the signature field itself, besides the
  // message and the clock values used below.
  bool accepted =
      TryLogin(function, q.user, q.clientNonce, q.proof, a.signature, &message, &date, &time);
  if (RefuseFull(h, function, out)) return;
  Log(std::string("extended login of ") + q.user + (accepted ? " accepted" : " refused"));
  a.result = accepted ? 1 : 0;
  std::snprintf(a.message, sizeof a.message, "%s", message);
  a.version = m_config.ext->version;
  if (accepted) {
    a.hkGrant = m_config.ext->hkGrant;
    a.mainForce = m_config.ext->mainForce;
    int n60 = 0;
    for (const ExtSecurity& s : m_config.ext->market->Securities())
      if (s.rec.nMarket == 60) ++n60;
    a.market60 = (WORD)n60;
  } else {
    // A refusal clears whatever is in the signature before the answer is encoded.
    std::memset(a.signature, 0, sizeof a.signature);
  }
  a.hostDate = date;
  // The clock's hhmmss becomes seconds of the day: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
  a.hostSeconds = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
  std::vector<BYTE> answer;
  wire::EncodeDsLoginAnswer(a, &answer);
  Answer(h, function, answer, out);
}
