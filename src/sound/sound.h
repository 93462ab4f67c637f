#pragma once
// Every sound is asked for by name through PlaySound.
#include <string>
#include <string_view>

extern bool SoundEnabled;  // the settings file said "musik1" at start-up
extern bool MusicOn, EffectsOn;

void PlaySound(std::string_view name);
void OpenSoundChannels();
void CloseSoundChannels();
void StopMusic();
