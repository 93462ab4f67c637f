#include "menus/leave_question.h"

#include "menus/screen_flow.h"
#include "platform/timer.h"
#include "presentation/text.h"
#include "world/window.h"
#include "world/world.h"

namespace {

bool Ask = false;
bool Asked = false;
// The logic ran when the question came, so going back runs it again; a battle paused by "p"
// stays paused.
bool WasRunning = false;

}  // namespace

void SetAskBeforeLeaving(bool ask) {
  Ask = ask;
}

bool AskBeforeLeaving() {
  return Ask;
}

bool LeaveQuestionAsked() {
  return Asked;
}

bool AskToLeave() {
  if (!Ask) return false;
  if (Asked) return true;
  Asked = true;
  platform::Timer& logic = Window->Timer(1);
  WasRunning = logic.Enabled();
  logic.SetEnabled(false);
  // The question's letters join the panel's generation, so the panel stays beside them.
  UpdateStatusPanel();
  DrawTextLine(-362, 190, Text(LineText::LeaveQuestion));
  DrawTextLine(-422, 230, Text(LineText::LeaveAnswer));
  return true;
}

void AnswerLeaveQuestion(bool leave) {
  if (!Asked) return;
  Asked = false;
  if (leave) {
    BackToMenu();
    return;
  }
  if (WasRunning) Window->Timer(1).SetEnabled(true);
  UpdateStatusPanel();  // a new generation: the question's letters go
}
