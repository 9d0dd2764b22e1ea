// Yarrin, the user-communication module: the object that verifies a user of the quote service
// (advanced-quote, Hong Kong and terminal accounts) and hands the user's rights letters to the
// program; made and freed by GenUserCommModule and DelUserCommModule.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// The fields of the program's login state the module writes (six, given at initialisation).
struct UserCommLoginState {
  char* rightLetters = nullptr;     // the server's rights letters
  size_t rightLettersSize = 0;
  BYTE* accountMngRight = nullptr;  // the account-management byte of the start-up
  int* userType = nullptr;          // the verified user's type
  char* userName = nullptr;         // the verified user's name
  size_t userNameSize = 0;
};

class IUserComm {
 public:
  virtual ~IUserComm() = default;
  // The program folder (Connect.cfg there gives [UserHost] UserHostAddr and UserHostPort, else
  // the current host of [HQHOST]), the login state and the new-trading flag. FALSE for bad
  // arguments.
  virtual BOOL Init(const char* programDir, const UserCommLoginState* state, int newTrading) = 0;
  // Closes the module's connection (safe when none is open).
  virtual void Close() = 0;
  // The proxy switch and the two backup ports of the communication settings (-1 none).
  virtual void SetProxy(int useProxy, int backupPort1, int backupPort2, int reserved) = 0;
  virtual void SetProduct(const char* productName, int advanced, int hongKong) = 0;
  // Verifies the user with its password on a connection of its own and asks the user's rights:
  // TRUE when the exchange took place, *result 1 when the user was verified (its rights letters
  // then in `rights` and in the login state), else 0 with the reason in GetLastErrorText. FALSE
  // (no result) when the host could not be reached or answered badly.
  virtual BOOL VerifyUser(const char* user, const char* password, const char* clientVersion,
                          int* result, char* rights, size_t rightsSize, int mode, int option) = 0;
  // Delivers one 240-byte comment record (id 0) with the edition's broker id to the comment host
  // (the current cooperating host): nonzero with *newId the host's number for it, else 0 with the
  // reason in GetLastErrorText.
  virtual int SendBulletComment(const BYTE* record, const char* broker, LONG* newId, int reserved) = 0;
  // The personal data files of the verified user (functions 4072-4074), on a connection of its
  // own logged in with the keys of this process's last verified login (VerifyUser keeps the
  // derived keys in memory, never the password). FALSE with the reason: no verified login, the
  // host unreachable or refusing.
  virtual BOOL ConnectHost() = 0;
  virtual void Disconnect() = 0;
  // The host's list into out as entries "name$$file$$size$#$" (at most 20, out cut on whole
  // entries): the count, or -1 with the reason.
  virtual int ListUserFiles(char* out, size_t outSize) = 0;
  // The local file (1 byte to 1 MiB) read whole and its first piece sent: the bytes sent, or
  // below 1 with the reason. PutFileNext sends the piece at offset of the same file.
  virtual int PutFileFirst(const char* file, const char* localPath, const char* name) = 0;
  virtual int PutFileNext(const char* file, const char* name, DWORD offset) = 0;
  // The piece of the host's file at offset written at that offset of localPath + ".part", which
  // the last piece renames over localPath (the host's total in *total): the bytes got, or below
  // 1 with the reason. Only names of wire::ValidUserFileName are asked.
  virtual int GetFilePart(const char* file, const char* localPath, DWORD offset, DWORD* total) = 0;
  // The text of the last refusal or failure (GB).
  virtual const char* GetLastErrorText() = 0;
};

IUserComm* GenUserCommModule();
void DelUserCommModule(IUserComm* module);
