// The comment host's frames: the answer reader of its requests (9571 fetch, 9572 post) and the
// post request of one 240-byte comment record.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

class CHqSocket;

constexpr WORD kFuncCommentPost = 9572;
constexpr int kCommentPostSize = 12 + 240 + 20;   // header, record, broker id

// One answer body (a greeting skipped) of at most maxBody bytes: its length, 0 when the socket
// timed out or the host answered an error, -1 for a malformed frame.
int ReadCommentAnswer(CHqSocket& sock, std::vector<BYTE>* body, int maxBody, DWORD timeoutMs);
// The post request: body length twice, 9572, the record and the broker id (at most 19 bytes).
void BuildCommentPost(BYTE* out, const BYTE* record240, const char* broker);
