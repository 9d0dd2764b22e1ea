// Wave sounds: a wave file plays where there is an audio output and is quiet where there is none;
// what is not a wave file is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/wnd/sound.h"
#include "tests/common/testfolders.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// A 0.1 s mono 8 kHz 8-bit wave file of silence.
void WriteWave(const std::string& path) {
  const uint32_t samples = 800;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + samples);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(samples);
  f.write(std::string(samples, '\x80').data(), samples);
}

TEST(Sound, WaveFilesPlayWhereThereIsAnAudioOutput) {
  EnsureQApp();
  const std::string root = MakeTestRoot("sound");
  const std::string wave = root + "/hit.wav", text = root + "/note.txt";
  WriteWave(wave);
  std::ofstream(text) << "not a sound";
  EXPECT_FALSE(PlaySound((root + "/missing.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_FALSE(PlaySound(text.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_FALSE(PlaySound(wave.c_str(), nullptr, SND_ASYNC));   // only files are sounds
  // Quiet without an audio device, playing with one.
  EXPECT_EQ(QelAudioOutputCount() > 0, PlaySound(wave.c_str(), nullptr, SND_FILENAME | SND_ASYNC) != 0);
  EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));   // stops what plays
}

}  // namespace
