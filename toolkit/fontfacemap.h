// The font face map: which installed family stands in for a face the settings name (細明體,
// "System", "Arial", "微软雅黑", ...), a setting read from fontmap.ini in the program folder.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

// Reads section [FontMap] of the file (UTF-8 text, one "face=family" a line; faces compared
// without ASCII case, a Chinese face in whatever code its settings store it). Replaces the map;
// FALSE when the file is missing (the map is then empty). path is GB, "\" accepted; NULL is the
// program folder's fontmap.ini.
BOOL LoadFontFaceMap(const char* path = nullptr);
// Adds or replaces one entry (both UTF-8); an empty family removes it.
void SetFontFaceMapping(const char* faceUtf8, const char* familyUtf8);
void ClearFontFaceMap();
// The face to create a font with: the mapped family as code page 950 bytes, or the face itself
// when the map holds none for it (the drawing layer's own table then chooses the family).
std::string MapFontFace(const char* face);
