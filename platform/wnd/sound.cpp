// PlaySound on Qt Multimedia's sound effect: one effect at a time, on the UI thread.
#include "platform/wnd/sound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sys/files.h"
#include "platform/wnd/winapi.h"

namespace {

std::unique_ptr<QSoundEffect> g_effect;

// A RIFF file of the WAVE form: what the effect can play.
bool IsWaveFile(const std::string& osPath) {
  FILE* f = std::fopen(osPath.c_str(), "rb");
  if (!f) return false;
  char head[12] = {};
  const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head &&
                  std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

int QelAudioOutputCount() { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

BOOL PlaySound(LPCSTR pszSound, HMODULE, DWORD fdwSound) {
  if (!QelIsUiThread()) return FALSE;
  if (!pszSound || (fdwSound & SND_PURGE)) {
    if (g_effect) g_effect->stop();
    return TRUE;
  }
  if (!(fdwSound & SND_FILENAME) || !*pszSound) return FALSE;
  const std::string path = QelOsPath(pszSound);
  if (!IsWaveFile(path)) return FALSE;
  if (QelAudioOutputCount() == 0) return FALSE;   // no sound here: quiet
  if (!g_effect) g_effect = std::make_unique<QSoundEffect>();
  g_effect->stop();
  g_effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  g_effect->play();
  return TRUE;
}
