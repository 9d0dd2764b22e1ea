// Downloading an address into memory: https anywhere, http only from this machine or the quote
// host the program is connected to; bounded in size and time.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kFetchUrlMaxBytes = 8u << 20;
constexpr long kFetchUrlTimeoutMs = 15000;

// TRUE when the address may be fetched: https, or http to 127.0.0.1, localhost or localHost
// (the connected quote host's address; empty: none).
bool FetchUrlAllowed(const std::string& url, const std::string& localHost);

// Downloads the address into a new buffer (*buf, freed by the caller with delete[]; a zero byte
// follows the *len bytes). 1 on success; 0 on failure (not allowed, no answer, a status outside
// 200..299, a body above the bound) with *buf null and *len 0.
int FetchUrlToBuffer(const char* url, char** buf, int* len);
