#include "files/settings.h"

std::string ReadSettings() { return {}; }
void LoadImageLists() {}
