// The outside-account sign-in: request, engine call, head clean-up, the record filter and the two
// cloud flags.
#include "login/thirdlogin.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "trade/optmodules.h"

// Signs a user in through the trading-platform engine with an account of another party and leaves
// the result in the program-wide head and record list. The run binds the engine entries, builds a
// fixed-size request and lets the engine fill the head; if the following check accepts the
// account, the engine delivers the full head with its records. That result is then tidied:
// identity fields restored, count and index brought into range, two flags fetched from the cloud
// service and some records removed. The head is treated as raw bytes at fixed offsets, so the
// order of these steps and the offsets have to stay together.
ThirdLoginEntries g_ThirdLoginEntries;

namespace {

constexpr size_t kHeadNumberOffset = 257;
constexpr size_t kHeadExtraOffset = 325, kHeadExtraSize = 511;
// The index is two bytes wide and fills 1467 and 1468, directly before the flag at 1469; the
// two-byte count follows at 1470.
constexpr size_t kHeadSimulateOffset = 1466, kHeadIndexOffset = 1467, kHeadRealOffset = 1469;
constexpr size_t kHeadCountOffset = 1470;
constexpr int kPlatformKinds = 300;
constexpr size_t kMaxCloudAnswer = 1023;

BYTE* Bytes(UnifiedAccountHead* head) { return reinterpret_cast<BYTE*>(head); }

int DefaultCheck(HWND owner, int kind, const char* extra) {
  // Only the extra text is passed on; the other text arguments are empty.
  return CheckTPLogin(owner, kind, "", "", "", extra, "");
}

}  // namespace

// Copies the bytes because fields such as the one at 257 lie on odd addresses, where a direct WORD
// read is not portable. The offset is not checked: it and the byte after it must lie inside the
// head.
WORD HeadWord(const UnifiedAccountHead& head, size_t offset) {
  WORD v = 0;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&head) + offset, sizeof v);
  return v;
}

void SetHeadWord(UnifiedAccountHead* head, size_t offset, WORD value) {
  std::memcpy(Bytes(head) + offset, &value, sizeof value);
}

BYTE HeadByte(const UnifiedAccountHead& head, size_t offset) {
  return reinterpret_cast<const BYTE*>(&head)[offset];
}

// Fills only entries that are still null, so repeated calls are cheap and an entry set beforehand
// is kept. An engine entry that could not be found is looked up again on the next call.
void ThirdLoginBindEntries() {
  ThirdLoginEntries& e = g_ThirdLoginEntries;
  if (!e.synCall && StartOptModule(kOptTPEngine, 0))
    e.synCall = reinterpret_cast<decltype(e.synCall)>(OptModuleEntry(kOptTPEngine, "TPAddin_SynCall"));
  // The engine hands out the checked result itself.
  if (!e.getCheckResult && StartOptModule(kOptTPEngine, 0))
    e.getCheckResult = reinterpret_cast<decltype(e.getCheckResult)>(OptModuleEntry(kOptTPEngine, "GetCheckResult"));
  if (!e.checkLogin) e.checkLogin = DefaultCheck;
}

std::vector<BYTE> BuildThirdLoginRequest(int number) {
  std::vector<BYTE> r(kThirdLoginRequestSize, 0);
  const WORD n = static_cast<WORD>(number & 0xFFFF);
  // The kind is chosen from the full number, while the field keeps its low 16 bits. Number 2 gives
  // kind 320, so on a little-endian machine the request starts with bytes 02 00 40 01.
  const WORD kind = number == 1 ? 311 : number == 2 ? 320 : 0;
  std::memcpy(r.data(), &n, 2);
  std::memcpy(r.data() + 2, &kind, 2);
  return r;
}

void TidyThirdLoginHead(UnifiedAccountHead* head, std::vector<SubAccountRecord>* records, int number,
                        const char* userId) {
  BYTE* b = Bytes(head);
  // The id is cleared before it is written, so userId must not point into the head. At most 62
  // characters fit before the terminator.
  std::memset(b + kHeadUserIdOffset, 0, kHeadUserIdSize);
  std::snprintf(reinterpret_cast<char*>(b + kHeadUserIdOffset), kHeadUserIdSize, "%s", userId ? userId : "");
  SetHeadWord(head, kHeadNumberOffset, static_cast<WORD>(number & 0xFFFF));
  // 836 is 325 + 511 and 932 is 869 + 63, the bytes right after the extra text and the user id;
  // zeros there end both texts. 324 and 868 are the bytes right before those fields.
  for (size_t at : {size_t{324}, size_t{836}, size_t{868}, size_t{932}}) b[at] = 0;
  // The count as a signed field: negative and above 100 are both out of range.
  const short count = static_cast<short>(HeadWord(*head, kHeadCountOffset));
  // A stored 0xFFFF reads as -1 and becomes 0, and 150 becomes 100. The next line also limits the
  // count to the records really present.
  WORD n = count < 0 ? 0 : count > kMaxSubAccounts ? kMaxSubAccounts : static_cast<WORD>(count);
  if (records->size() < n) n = static_cast<WORD>(records->size());
  const short index = static_cast<short>(HeadWord(*head, kHeadIndexOffset));
  if (index < 0 || index >= kMaxSubAccounts) SetHeadWord(head, kHeadIndexOffset, 0);
  QueryAldroskFlags(head);
  records->resize(n);
  size_t kept = 0;
  // Compacts in place and keeps the order: kinds 32, 311, 34 leave 32 and 34, and the count
  // written back is 2.
  for (size_t i = 0; i < records->size(); ++i)
    if ((*records)[i].wKind < kPlatformKinds) (*records)[kept++] = (*records)[i];
  records->resize(kept);
  SetHeadWord(head, kHeadCountOffset, static_cast<WORD>(kept));
}

std::string AldroskFlagRequest(const char* unifiedId, const char* group, const char* key) {
  Json::Value item(Json::objectValue);
  // Only the id may be null and then becomes an empty text; group and key must be valid strings.
  item["QELID"] = unifiedId ? unifiedId : "";
  item["GroupName"] = group;
  item["KeyName"] = key;
  Json::Value list(Json::arrayValue);
  list.append(item);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, list);
}

BOOL ParseAldroskFlag(const std::string& answer, BYTE* flag) {
  // Longer answers are cut here, and an array still open at the cut does not parse, which gives
  // FALSE.
  const std::string text = answer.substr(0, kMaxCloudAnswer);
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return FALSE;
  auto cell = [&](Json::ArrayIndex row, Json::ArrayIndex column, const Json::Value** out) {
    // Checks row and column before indexing, so a short or differently shaped answer is refused.
    if (!root.isArray() || root.size() <= row || !root[row].isArray() || root[row].size() <= column) return false;
    *out = &root[row][column];
    return true;
  };
  const Json::Value* first = nullptr;
  const Json::Value* value = nullptr;
  if (!cell(0, 0, &first) || !cell(3, 0, &value)) return FALSE;
  // Accepts a number or a text that is a decimal number to its end: "1" gives 1, while "" and "1x"
  // are refused.
  auto asInt = [](const Json::Value& v, int* out) {
    if (v.isIntegral()) return *out = v.asInt(), true;
    if (!v.isString()) return false;
    const std::string s = v.asString();
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    return *out = static_cast<int>(n), true;
  };
  int status = -1, n = 0;
  // [[0],[],[],["1"]] has status 0 and gives flag 1. On every FALSE return *flag is left
  // untouched.
  if (!asInt(*first, &status) || status != 0 || !asInt(*value, &n)) return FALSE;
  *flag = static_cast<BYTE>(n);
  return TRUE;
}

void QueryAldroskFlags(UnifiedAccountHead* head) {
  const struct {
    const char* group;
    const char* key;
    size_t offset;
  } kFlags[] = {{"aldroskR", "realFlag", kHeadRealOffset}, {"aldroskS", "simulateFlag", kHeadSimulateOffset}};
  for (const auto& f : kFlags) {
    const std::string answer =
        SynCallTQL("ZXG.CLOUD_MESSAGE_QUERY", AldroskFlagRequest(head->szUnifiedId, f.group, f.key).c_str());
    BYTE flag = 0;
    // Without a valid answer the head keeps the byte it already had, so a failed query does not
    // reset a flag.
    if (ParseAldroskFlag(answer, &flag)) Bytes(head)[f.offset] = flag;
  }
}

int RunThirdLogin(HWND owner, int number) {
  ThirdLoginBindEntries();
  const ThirdLoginEntries& e = g_ThirdLoginEntries;
  // Waits for the trading-platform engine: its host configuration (Connect.cfg TPSYS TPHostNum) and
  // its first CheckTPLogin (kind -1) with the trade module's client text.
  const std::vector<BYTE> request = BuildThirdLoginRequest(number);
  const WORD kind = static_cast<WORD>(request[2] | (request[3] << 8));
  // Each sign-in starts afresh: the earlier head and records are dropped.
  OneAccountRelease();
  std::memset(&g_OneAccountHead, 0, sizeof g_OneAccountHead);
  std::vector<SubAccountRecord>& records = OneAccountRecords();
  // The list gets its full length up front because the engine's whole array is copied into it
  // further down.
  records.assign(kMaxSubAccounts, SubAccountRecord{});
  // Tested after the clearing, so a missing engine also leaves no data of an earlier sign-in.
  if (!e.synCall) return 0;
  int headLen = static_cast<int>(kUnifiedHeadSize);
  e.synCall("TPAddinLoginQEL", 2, request.data(), static_cast<int>(request.size()), &g_OneAccountHead,
            &headLen, 0);
  const int status = g_OneAccountHead.wStatus;
  if (status == 0) return 0;
  // Both copies have one byte more than their field, so they are terminated even when the field is
  // full. The user id is saved here because the head is replaced below.
  char userId[kHeadUserIdSize + 1] = {};
  std::memcpy(userId, reinterpret_cast<const BYTE*>(&g_OneAccountHead) + kHeadUserIdOffset, kHeadUserIdSize);
  char extra[kHeadExtraSize + 1] = {};
  std::memcpy(extra, reinterpret_cast<const BYTE*>(&g_OneAccountHead) + kHeadExtraOffset, kHeadExtraSize);
  if (e.checkLogin && e.checkLogin(owner, static_cast<short>(kind), extra) == 0 && e.getCheckResult) {
    // The record array sits beside the head; the engine reads its address from the head's 4-byte
    // field only where pointers are 4 bytes, so the head is passed with the array right after.
    std::vector<BYTE> image(kUnifiedHeadSize + kMaxSubAccounts * kSubAccountSize, 0);
    std::memcpy(image.data(), &g_OneAccountHead, kUnifiedHeadSize);
    e.getCheckResult(0, 0, 0, image.data(), static_cast<int>(kUnifiedHeadSize));
    std::memcpy(&g_OneAccountHead, image.data(), kUnifiedHeadSize);
    // Copies the records as raw bytes, so SubAccountRecord must be exactly kSubAccountSize bytes
    // long.
    std::memcpy(records.data(), image.data() + kUnifiedHeadSize, kMaxSubAccounts * kSubAccountSize);
    TidyThirdLoginHead(&g_OneAccountHead, &records, number, userId);
  }
  // Read again from the head, since the engine's second call may have replaced the status tested
  // earlier.
  return g_OneAccountHead.wStatus;
}
