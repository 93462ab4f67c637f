#include "menus/screen_flow.h"

#include "shell/form.h"

void ShowMissionOrder() {}
void ShowBaseScreen() {}
void BackToMenu() {}
void TForm1::FormKeyPress(char key) { (void)key; }
