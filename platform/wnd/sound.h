// Wave sounds on Qt Multimedia in place of the platform's PlaySound: a wave file played
// asynchronously on the default audio output; quiet (FALSE) where there is no audio device.
#pragma once

#include "platform/win/wintypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;

// Plays the wave file (GB path; `\` accepted) with SND_FILENAME, asynchronously: the call returns
// at once and a new sound replaces the one playing. A null name or SND_PURGE stops the sound.
// FALSE when the file is missing or not a wave file, when there is no audio output, or off the
// UI thread; the module argument is not used (sounds come from files only).
BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

// The number of audio outputs the layer sees (0 on a machine without sound).
int QelAudioOutputCount();
