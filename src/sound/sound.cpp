#include "sound/sound.h"

bool SoundEnabled;
bool MusicOn, EffectsOn;
void PlaySound(std::string_view name) { (void)name;}
void OpenSoundChannels() {}
void CloseSoundChannels() {}
void StopMusic() {}
