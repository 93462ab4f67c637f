// The character keys: the screen flow in menus/ decides what each one does on each screen.
#include "files/hall_of_fame.h"
#include "menus/leave_question.h"
#include "menus/screen_flow.h"
#include "platform/keys.h"
#include "shell/form.h"
#include "world/world.h"

void TForm1::FormKeyPress(char key) {
  // While the question before leaving a battle stands, a key answers it and does nothing else.
  if (LeaveQuestionAsked()) {
    AnswerLeaveQuestion(key == platform::EnterKey || key == platform::EscKey);
    return;
  }
  bool handled = LeaveVictory();
  // On the way home every character key is ignored.
  if (!handled && GameState != ReturnToBase) {
    if (key == platform::EnterKey) EnterPressed(handled);
    if (key == platform::EscKey) EscPressed();
  }
  if (GameState == Battle) BattleKeyPressed(key);
  // Kept: the same key that opened the name prompt is already its first key.
  if (NameEntryActive) NameEntryKey(key);
}
