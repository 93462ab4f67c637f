#include "missions/debriefing.h"

#include <string>
#include <string_view>

#include "presentation/text.h"
#include "sound/sound.h"
#include "world/random.h"
#include "world/world.h"

namespace {

// The count stays where Enter can still see it, however long the player reads.
constexpr int32_t DebriefStepLimit = 100;

// More escapes than this in one mission and the pilot is relieved of duty.
constexpr int32_t DismissalEscapes = 30;

// Every line lands with a small explosion.
void DrawDebriefLine(int32_t x, int32_t y, std::string_view text) {
  DrawTextLine(x, y, text);
  PlaySound("vzryvsn");
}

// Steps 2 .. 5, the mission's figures: the labels are padded so the numbers stand in one
// column.
struct ResultLine {
  int32_t Y;
  LineText Label;
  const int32_t& Value;
};
const ResultLine ResultLines[] = {
    {100, LineText::DebriefHits, HitCount},
    {130, LineText::DebriefMisses, MissCount},
    {160, LineText::DebriefKills, KillCount},
    {190, LineText::DebriefEscapes, EscapedCount},
};

void DrawResultLine(const ResultLine& line) {
  DrawDebriefLine(-400, line.Y, std::string(Text(line.Label)) + std::to_string(line.Value));
}

std::string_view CentreOpinion(int32_t escaped) {
  if (escaped == 0) return Text(LineText::VerdictExcellent);
  if (escaped <= 4) return Text(LineText::VerdictGood);
  if (escaped <= 9) return Text(LineText::VerdictFair);
  if (escaped <= 19) return Text(LineText::VerdictWeak);
  return Text(LineText::VerdictPoor);
}

// Few escapes earn a premium; the centre is generous up to eleven and then less and less so.
// No draw at all is made from twenty escapes on.
void GiveAward() {
  if (!(EscapedCount < 20 && Random(EscapedCount) <= 10)) return;
  // Kept: the award goes into the stocks at once; the panel shows it at the base.
  if (Random(3) == 1) {
    DrawTextLine(-400, 250, Text(LineText::AwardMissiles));
    Ship.MissileCount += 20;
  } else {
    DrawTextLine(-400, 250, Text(LineText::AwardTorpedoes));
    Ship.TorpedoCount += 10;
  }
  PlaySound("vzryvsn");
}

}  // namespace

void EnterDebriefing() {
  DebriefStep = 0;
  GameState = Debriefing;
}

void DebriefingStep() {
  if (DebriefStep < DebriefStepLimit) DebriefStep += 1;
  switch (DebriefStep) {
    case 1:
      DrawDebriefLine(-360, 50, Text(LineText::DebriefHeading));
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      DrawResultLine(ResultLines[DebriefStep - 2]);
      break;
    case 6:
      DrawDebriefLine(-400, 220, CentreOpinion(EscapedCount));
      break;
    case 7:
      GiveAward();
      // The lines stay on screen; Enter then leads to the dismissal instead of the base.
      if (EscapedCount > DismissalEscapes) GameState = DismissalPending;
      break;
    default:
      break;
  }
}
