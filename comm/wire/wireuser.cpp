// The user-rights request and answer (function 4070).
#include "comm/wire/wireuser.h"

#include <cstring>

#include "comm/wire/wirebuf.h"
#include "comm/wire/wireparts.h"

namespace wire {

void EncodeUserRightsRequest(const UserRightsRequest& r, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncUserRights);
  w.F32(r.clientVersion);
  w.Text(r.product, kProductField);
  w.U8(r.advanced);
  w.U8(r.hongKong);
  w.U8(r.mode);
  w.U8(r.option);
}

Fault DecodeUserRightsRequest(const BYTE* p, size_t n, UserRightsRequest* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncUserRights)) return Fault::BadBody;
  out->clientVersion = r.F32();
  r.Text(out->product, sizeof out->product, kProductField);
  out->advanced = r.U8();
  out->hongKong = r.U8();
  out->mode = r.U8();
  out->option = r.U8();
  return Finish(r);
}

bool ValidRightsLetters(const char* s) {
  size_t n = s ? std::strlen(s) : 0;
  if (n > kRightsField - 1) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < 'A' || s[i] > 'Z') return false;
  }
  return true;
}

void EncodeUserRightsAnswer(const UserRightsAnswer& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U8(a.result);
  w.I32(a.userType);
  w.Text(a.rights, kRightsField);
  w.Text(a.message, kRightsMessageField);
}

Fault DecodeUserRightsAnswer(const BYTE* p, size_t n, UserRightsAnswer* out) {
  Reader r(p, n);
  out->result = r.U8();
  out->userType = r.I32();
  r.Text(out->rights, sizeof out->rights, kRightsField);
  r.Text(out->message, sizeof out->message, kRightsMessageField);
  if (Finish(r) != Fault::None || out->result > 1 || !ValidRightsLetters(out->rights))
    return Fault::BadBody;
  return Fault::None;
}

void EncodeUserFileList(const std::vector<UserFileEntry>& files, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16((WORD)files.size());
  for (const UserFileEntry& e : files) {
    w.Text(e.label, kUserFileLabelField);
    w.Text(e.file, kUserFileNameField);
    w.U32(e.size);
  }
}

Fault DecodeUserFileList(const BYTE* p, size_t n, std::vector<UserFileEntry>* out) {
  Reader r(p, n);
  const WORD count = r.U16();
  out->clear();
  if (count > kMaxUserFiles || !r.Need(count, kUserFileLabelField + kUserFileNameField + 4)) return Fault::BadBody;
  for (WORD i = 0; i < count; ++i) {
    UserFileEntry e;
    r.Text(e.label, sizeof e.label, kUserFileLabelField);
    r.Text(e.file, sizeof e.file, kUserFileNameField);
    e.size = r.U32();
    if (e.size > kMaxUserFileSize) return Fault::BadBody;
    out->push_back(e);
  }
  return Finish(r);
}

void EncodeUserFilePut(const UserFilePut& q, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncUserFilePut);
  w.Text(q.file, kUserFileNameField);
  w.Text(q.label, kUserFileLabelField);
  w.U32(q.offset);
  w.U32(q.total);
  w.U32((DWORD)q.data.size());
  w.Bytes(q.data.data(), q.data.size());
}

Fault DecodeUserFilePut(const BYTE* p, size_t n, UserFilePut* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncUserFilePut)) return Fault::BadBody;
  r.Text(out->file, sizeof out->file, kUserFileNameField);
  r.Text(out->label, sizeof out->label, kUserFileLabelField);
  out->offset = r.U32();
  out->total = r.U32();
  const DWORD len = r.U32();
  if (!r.ok() || len > kUserFilePiece || out->total > kMaxUserFileSize || out->offset > out->total ||
      len > out->total - out->offset || !r.Need(1, len))
    return Fault::BadBody;
  out->data.resize(len);
  r.Bytes(out->data.data(), len);
  return Finish(r);
}

void EncodeUserFileGet(const UserFileGet& q, std::vector<BYTE>* body) {
  Writer w(body);
  w.U16(kFuncUserFileGet);
  w.Text(q.file, kUserFileNameField);
  w.U32(q.offset);
}

Fault DecodeUserFileGet(const BYTE* p, size_t n, UserFileGet* out) {
  Reader r(p, n);
  if (!CheckCode(r, kFuncUserFileGet)) return Fault::BadBody;
  r.Text(out->file, sizeof out->file, kUserFileNameField);
  out->offset = r.U32();
  return Finish(r);
}

void EncodeUserFilePiece(const UserFilePiece& a, std::vector<BYTE>* body) {
  Writer w(body);
  w.U32(a.total);
  w.U32((DWORD)a.data.size());
  w.Bytes(a.data.data(), a.data.size());
}

Fault DecodeUserFilePiece(const BYTE* p, size_t n, UserFilePiece* out) {
  Reader r(p, n);
  out->total = r.U32();
  const DWORD len = r.U32();
  if (!r.ok() || out->total > kMaxUserFileSize || len > kUserFilePiece || !r.Need(1, len)) return Fault::BadBody;
  out->data.resize(len);
  r.Bytes(out->data.data(), len);
  return Finish(r);
}

bool ValidUserFileName(const char* file) {
  if (!file) return false;
  const size_t n = std::strlen(file);
  if (n == 0 || n > kUserFileNameField - 1) return false;
  const char* name = file;
  if (std::strncmp(file, "blocknew\\", 9) == 0) name = file + 9;
  if (!*name || *name == '.') return false;
  for (const char* c = name; *c; ++c) {
    const bool ok = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
                    *c == '_' || *c == '-' || *c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace wire
