#pragma once
// Every sound is asked for by name through PlaySound.
#include <string>
#include <string_view>

void PlaySound(std::string_view name);
void OpenSoundChannels();
void CloseSoundChannels();
void StopMusic();

// The rotation counters and the request counts back to program start (the switches are the
// world's and ResetWorld's).
void ResetSound();
// PlaySound calls for that name since program start, heard or not.
int SoundRequests(std::string_view name);
// The sound name a file under "sounds/" is played for ("sounds/vzryven2.wav" is "vzryven"),
// named as the game opens it (platform::DataPath), or empty for a file the game does not use.
std::string_view SoundNameOfFile(std::string_view path);
