#include "shell/keys.h"

bool LeftHeld, RightHeld, FireHeld, HeavyFireHeld, SelfDestructHeld;
int16_t MenuItem;
int16_t ShopCursor;

#include "shell/form.h"

void TForm1::FormKeyDown(int key) { (void)key; }
void TForm1::FormKeyUp(int key) { (void)key; }
