#pragma once
// The question before Esc ends a battle (irventa.cfg's ask_before_esc, off by default): Esc
// stands the battle still and asks; Enter or Esc again leaves for the menu, any other key goes
// back to the battle as it was.

void SetAskBeforeLeaving(bool ask);
bool AskBeforeLeaving();
// The question is on the screen.
bool LeaveQuestionAsked();
// Esc in a battle that may be left: asks when the option is on and returns true; false when
// Esc is to leave at once.
bool AskToLeave();
// A key while the question is asked: Enter or Esc (leave) leaves, anything else goes back.
void AnswerLeaveQuestion(bool leave);
