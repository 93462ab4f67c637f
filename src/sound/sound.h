#pragma once
// Every sound is asked for by name through PlaySound.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

void PlaySound(std::string_view name);
void OpenSoundChannels();
void CloseSoundChannels();
void StopMusic();

// The rotation counters and the request counts back to program start (the switches are the
// world's and ResetWorld's).
void ResetSound();
// PlaySound calls for that name since program start, heard or not.
int SoundRequests(std::string_view name);
// The rotation counter of each name spread over several channels, in the order of the effects:
// audible state, since it decides which channel a quick repeat falls on. 0 until the channels
// are opened.
std::vector<std::pair<std::string_view, int>> SoundRotations();
// The sound name a file under "sounds/" is played for ("sounds/vzryven2.wav" is "vzryven"),
// named as the game opens it (platform::DataPath), or empty for a file the game does not use.
std::string_view SoundNameOfFile(std::string_view path);
