// The user and vipdoc folders (normal and shared installations), the data folder trees, and the
// files an update left in the program or user folder, installed at start-up.
#pragma once

// The first 12 characters of the machine's network-card text (per-machine user folders).
extern char g_szMachineStr[13];

// Sets the vipdoc folder, the user folder and the machine string from winyyb.cfg [YYB], creates
// the user folder and, in shared mode, copies the default user files there once (RunOnce). Also
// points the registry store at the user folder.
void SetupUserDirs();
// Creates the data folder tree under the user folder and the history tree under the vipdoc folder.
void CreateDataDirs();
// Installs a pending updater program and moves settings files of older installations from the
// program folder to the user folder.
void InstallPendingUpdaters();
// Installs a resource library (and the ribbon resource library) that an update downloaded into
// the user folder over the program folder's copy.
void InstallPendingResDll();
