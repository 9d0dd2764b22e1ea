// The user-rights verification of the user-communication module (function 4070): the verified
// user's rights letters and type, asked on a logged-in connection of its own.
#pragma once

#include <vector>

#include "comm/wire/wireformat.h"

namespace wire {

constexpr WORD kFuncUserRights = 4070;
constexpr size_t kProductField = 32;
constexpr size_t kRightsField = 33;       // at most 32 letters
constexpr size_t kRightsMessageField = 50;

struct UserRightsRequest {
  float clientVersion = 0;
  char product[kProductField] = {};       // the level-2 product name
  BYTE advanced = 0;                      // 1: advanced-quote product
  BYTE hongKong = 0;                      // 1: Hong Kong product
  BYTE mode = 0;                          // 1: the account is the trade account
  BYTE option = 0;                        // the configured verification option
};
void EncodeUserRightsRequest(const UserRightsRequest& r, std::vector<BYTE>* body);
Fault DecodeUserRightsRequest(const BYTE* p, size_t n, UserRightsRequest* out);

struct UserRightsAnswer {
  BYTE result = 0;                        // 1 verified, 0 refused
  LONG userType = 0;
  char rights[kRightsField] = {};         // capital letters A..Z
  char message[kRightsMessageField] = {};
};
void EncodeUserRightsAnswer(const UserRightsAnswer& a, std::vector<BYTE>* body);
// Refuses a result above 1 and rights that are not capital letters.
Fault DecodeUserRightsAnswer(const BYTE* p, size_t n, UserRightsAnswer* out);
// True for a text of at most 32 capital letters A..Z.
bool ValidRightsLetters(const char* s);

// The personal data files of a verified user kept by the host: the list (4072), a piece put
// (4073; offset 0 starts the file again, the last piece makes it whole) and a piece got (4074).
constexpr WORD kFuncUserFileList = 4072, kFuncUserFilePut = 4073, kFuncUserFileGet = 4074;
constexpr size_t kUserFileNameField = 100;    // relative to the user folder, at most 99
constexpr size_t kUserFileLabelField = 50;    // the display name, at most 49
constexpr DWORD kMaxUserFileSize = 1u << 20;  // 1 MiB
constexpr DWORD kUserFilePiece = 32768;
constexpr size_t kMaxUserFiles = 20;

struct UserFileEntry {
  char label[kUserFileLabelField] = {};
  char file[kUserFileNameField] = {};
  DWORD size = 0;
};
void EncodeUserFileList(const std::vector<UserFileEntry>& files, std::vector<BYTE>* body);
// Refuses more than kMaxUserFiles entries and sizes above the bound.
Fault DecodeUserFileList(const BYTE* p, size_t n, std::vector<UserFileEntry>* out);

struct UserFilePut {
  char file[kUserFileNameField] = {};
  char label[kUserFileLabelField] = {};
  DWORD offset = 0, total = 0;
  std::vector<BYTE> data;
};
void EncodeUserFilePut(const UserFilePut& r, std::vector<BYTE>* body);
// Refuses a piece above kUserFilePiece or reaching past total, and total above the bound.
Fault DecodeUserFilePut(const BYTE* p, size_t n, UserFilePut* out);

struct UserFileGet {
  char file[kUserFileNameField] = {};
  DWORD offset = 0;
};
void EncodeUserFileGet(const UserFileGet& r, std::vector<BYTE>* body);
Fault DecodeUserFileGet(const BYTE* p, size_t n, UserFileGet* out);
// Answer of 4074: the file's size, then the piece at the offset asked.
struct UserFilePiece {
  DWORD total = 0;
  std::vector<BYTE> data;
};
void EncodeUserFilePiece(const UserFilePiece& a, std::vector<BYTE>* body);
Fault DecodeUserFilePiece(const BYTE* p, size_t n, UserFilePiece* out);
// A name the host and the module take: "name" or "blocknew\name", the name of letters, digits,
// '_', '-' and '.', not beginning with '.', at most 99 bytes in all.
bool ValidUserFileName(const char* file);

}  // namespace wire
