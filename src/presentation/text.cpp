#include "presentation/text.h"

int32_t TextGeneration;
void DrawTextLine(int32_t x, int32_t y, std::string_view text) { (void)x; (void)y; (void)text;}
void UpdateStatusPanel() {}
