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

// The sound switches, the rotation counters and the request counts back to program start.
void ResetSound();
// PlaySound calls for that name since program start, heard or not.
int SoundRequests(std::string_view name);
// The sound name a file under "sounds/" is played for ("sounds/vzryven2.wav" is "vzryven"),
// or empty for a file the game does not use.
std::string_view SoundNameOfFile(std::string_view path);
