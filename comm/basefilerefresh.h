// BaseFileRefreshThread: fetches the extended markets' base files from the extended host into
// hq_cache\ over a connection of its own, then has the UI thread run CHqDataMgr::LoadExtBaseData.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

// Posted to the main window when the thread has ended (wparam: the files fetched); the frame
// answers it with OnExtBaseFilesFetched.
constexpr UINT kMsgExtBaseFilesFetched = 4165;

// The base files asked of the extended host, in this order; a file it has not got is passed over.
extern const char* const kExtBaseFiles[];
extern const int kExtBaseFileCount;

// The thread's routine (address and port of the extended host, read when it was started). Logs
// in with the keys of the program's login (9201), takes each file through 9304/9305, writes it
// beside its place and renames it over the old one; a file whose length or MD5 does not match
// what the host announced is dropped. Posts kMsgExtBaseFilesFetched at the end, then clears its
// handle slot. The files written.
int BaseFileRefreshThread(std::string address, int port);
// Starts the thread for the extended connection's host unless it runs (its handle is held):
// 1 started, 2 already running, 0 not started (no host).
int StartBaseFileRefresh();
// TRUE while the thread's handle is held. WaitBaseFileRefresh waits at most dwMs for it to end.
BOOL IsBaseFileRefreshRunning();
BOOL WaitBaseFileRefresh(DWORD dwMs);
// The frame's answer to kMsgExtBaseFilesFetched: CHqDataMgr::LoadExtBaseData.
void OnExtBaseFilesFetched();

// The MD5 of the bytes as 32 lower-case hexadecimal characters (the hosts' file answers).
void Md5Text(const std::vector<BYTE>& data, char out[33]);

// Set by InstallBaseFileRefresh: the store's loader of the extended markets starts the thread
// through it (defined in datastore/hqextstocks.cpp).
extern int (*g_pfnStartBaseFileRefresh)();
void InstallBaseFileRefresh();
