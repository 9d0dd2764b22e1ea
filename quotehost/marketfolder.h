// CMarketFolder: the market the quote host serves, read once from a market folder (code tables,
// base data, ex-rights, notice, texts of the login answers, the file folder); and the demo market.
#pragma once

#include <unordered_map>
#include <string>
#include <vector>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wiredata.h"

// One security of the market: its code-table record and what the login's data requests ask.
struct MarketSecurity {
  wire::CodeTableRec rec = {};
  bool hasBase = false;
  wire::BaseRecord base;
  std::vector<wire::ExRightsEvent> events;   // ascending dates
};

class CMarketFolder {
 public:
  // Reads the folder (layout in docs/quotehost.md). False with *error naming the file and line.
  bool Load(const std::string& folder, std::string* error);

  const std::string& Folder() const { return m_folder; }
  // Securities of market 0 (Shenzhen) or 1 (Shanghai) in code-table order.
  const std::vector<MarketSecurity>& Securities(int market) const { return m_sec[market & 1]; }
  const MarketSecurity* Find(int market, const char* code) const;

  // The texts and switches of the login answers.
  const std::string& HostName() const { return m_hostName; }
  const std::string& HostName2() const { return m_hostName2; }
  // The code-table date and time stamps of a market; a date of 0 means the host's current date.
  LONG CodeDate(int market) const { return m_codeDate[market & 1]; }
  LONG CodeTime(int market) const { return m_codeTime[market & 1]; }
  const wire::SessionPair* Sessions(int market) const { return m_sessions[market & 1]; }
  BYTE ClosedDay() const { return m_closedDay; }
  BYTE SnapshotTime() const { return m_snapshotTime; }
  const BYTE* Features() const { return m_features; }
  // The rights, option, futures-account, option-account and margin-account bytes of an accepted
  // login answer.
  const BYTE* LoginRights() const { return m_loginRights; }
  const BYTE* SessionBytes() const { return m_sessionBytes; }
  const std::string& NoLimitCodes() const { return m_noLimit; }
  const std::string& HiddenFinanceCodes() const { return m_hiddenFinance; }
  const std::vector<std::string>& RemoteMessages() const { return m_remoteMsgs; }
  const std::string& Notice() const { return m_notice; }
  DWORD NoticeStamp() const { return m_noticeStamp; }
  // The version answer (result 1, message empty) as the folder describes the current release.
  const wire::UserVerifyAnswer& VersionAnswer() const { return m_version; }
  // Host entries handed out with the login answer.
  const std::vector<wire::HostEntry>& HostEntries() const { return m_hostEntries; }
  // The user file of the folder ("users"), empty when there is none.
  std::string UsersFile() const;

  // A file of the file folder by its name: plain names, or plain names joined by "/" (e.g.
  // "xml/morl_qs.xml"); a name with "\", an empty, "." or ".." part, a leading "/" or a control
  // character is refused, and so is a path that leaves the folder through a link. The operating
  // system path, or "" when refused or missing. "vipdoc/<market>/lday/<file>.day" names a day
  // file of the history (vipdoc/ of the market folder) under the same rules, read-only.
  std::string FilePath(const std::string& name) const;

 private:
  MarketSecurity* FindMutable(int market, const char* code);

  std::string m_folder;
  std::vector<MarketSecurity> m_sec[2];
  std::unordered_map<std::string, size_t> m_index[2];   // by code: every request looks up here
  std::string m_hostName = "Qel quote host";
  std::string m_hostName2;
  LONG m_codeDate[2] = {};
  LONG m_codeTime[2] = {};
  wire::SessionPair m_sessions[2][wire::kSessionPairs];
  BYTE m_closedDay = 0;
  BYTE m_snapshotTime = 1;
  BYTE m_features[wire::kFeatureBytes] = {};
  BYTE m_loginRights[5] = {};
  BYTE m_sessionBytes[2] = {};
  std::string m_noLimit;
  std::string m_hiddenFinance;
  std::vector<std::string> m_remoteMsgs;
  std::string m_notice;
  DWORD m_noticeStamp = 0;
  wire::UserVerifyAnswer m_version;
  std::vector<wire::HostEntry> m_hostEntries;
};

// Writes the demo market into folder (created when missing): two hundred Shenzhen and two hundred
// Shanghai securities (shares of every board, a few ST names, indices, funds, bonds) with names,
// base data, a few ex-rights events, a notice, two files, the information package files/zhb.zip
// (the option lists of the extended demo) and the vipdoc day history (from January three years
// back) with a few days of 1- and 5-minute history. The same bytes for the
// same seed and day. False with *error when a file cannot be written.
// The demo's default day: the history ends on the weekday before it, the option months follow it.
constexpr LONG kDemoToday = 20261228;
bool BuildDemoMarket(const std::string& folder, std::string* error);   // seed 1, kDemoToday
// The history ends on the last weekday before `today`. `perMarket` securities a market (the
// demo's own 200 by default; more for the host's benchmarks, at most 9000).
constexpr int kDemoPerMarket = 200;
bool BuildDemoMarket(const std::string& folder, std::string* error, unsigned long long seed,
                     LONG today, int perMarket = kDemoPerMarket);
// MD5 of a file as 32 lower-case hexadecimal characters; false when it cannot be read.
bool FileMd5(const std::string& path, char out[33], long long* length);
