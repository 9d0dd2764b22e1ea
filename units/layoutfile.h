// The layout files (".sp" INI files): their paths by kind and group, the header and step keys as
// read with their defaults and corrections, the security texts, and the writer that saves a
// whole layout through a temporary copy and a rename.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

inline constexpr char kLayoutHeaderSection[] = "DEAFULTGP";
constexpr int kLayoutGroupCount = 20;

// The file of a layout: system (kind 1) "funcs\", cloud (2) "cloud_pad\", group 3 the
// cloud-calculation folder, group 2 the trading-plugin folder, else the user's "pad\"; the
// temporary stem ("tmp" or empty) reads "pad\tmp.spo" when forRead.
std::string LayoutFilePath(int kind, int group, const char* stem, BOOL forRead);
BOOL IsTempLayoutStem(const char* stem);

struct LayoutHeader {
  char name[50] = {};
  char showName[50] = {};
  int cmdNum = 0;
  int showShortCut = 1;
  int keyGuyToExtern = 0, unsizeMode = 0, autoFitMode = 0, userPadFlag = 0, relType = 0;
  int autoSize = 0, fixMode = 0;
  int unitNum = 3;
};
void ReadLayoutHeader(const char* file, const char* stem, LayoutHeader* out);

// The keys of one "STEP%d" section that build the unit and its place, corrected.
struct LayoutStepKeys {
  int splitWhich = -1;
  char unitStr[40] = {};
  int isCurrent = 0;
  int type = -1;
  int style = -1;
  int howToSplit = 1;
  float splitRatio = 50.0f;
  int showGpNo = 1;
  int isLocked = 0;
};
void ReadLayoutStepKeys(const char* file, int n, LayoutStepKeys* out);
// The corrections, each on its own (the reader applies them).
int CorrectSplitWhich(int value, int n);
int CorrectHowToSplit(int value);
float ParseSplitRatio(const char* text);

// The area keys of a step section; fixed sizes are -1 when the key is absent.
struct LayoutAreaKeys {
  int fixedWidth = -1, fixedHeight = -1;
  int oneCanShowSwitch = 0, switchBarPos = 0, switchBarStyle = 0;
};
void ReadLayoutAreaKeys(const char* file, int n, LayoutAreaKeys* out);

std::string StepSection(int n);
// "market_code": FALSE when there is no underscore. The code keeps at most 22 bytes.
BOOL ParseLayoutSecurity(const char* text, int* market, char code[23]);
// The default of group i (1..20): "1_6008%02d" of i - 1.
std::string DefaultGroupSecurityText(int i);
// Index of (market, code): markets 0 and 1 in their code tables (Shanghai after Shenzhen), the
// extended markets 2..125 when the edition has the extended host, else by code; -1 when none.
int ResolveLayoutSecurity(int market, const char* code);
int GetProfileIntKey(const char* file, const char* section, const char* key, int def);
std::string GetProfileText(const char* file, const char* section, const char* key,
                           const char* def, size_t maxLen);

// Writes the keys of one layout into a copy of its file and puts the copy in place at Commit;
// keys it does not write keep their old values. Without Commit the old file stays as it was.
class CLayoutFileWriter {
 public:
  explicit CLayoutFileWriter(std::string file);
  ~CLayoutFileWriter();
  CLayoutFileWriter(const CLayoutFileWriter&) = delete;
  CLayoutFileWriter& operator=(const CLayoutFileWriter&) = delete;
  BOOL IsOpen() const { return m_open; }
  void Write(const char* section, const char* key, const char* value);
  void WriteInt(const char* section, const char* key, int value);
  BOOL Commit();
  const std::string& TempPath() const { return m_temp; }

 private:
  std::string m_file, m_temp;
  BOOL m_open = FALSE;
  BOOL m_failed = FALSE;
};
