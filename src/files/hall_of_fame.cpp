#include "files/hall_of_fame.h"

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/options.h"
#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/game_dirs.h"
#include "platform/keys.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "world/table.h"
#include "world/window.h"
#include "world/world.h"

namespace {

constexpr const char* HallOfFameFile = "scor";
// Twenty short lines; anything much larger is no hall of fame and is not read into memory.
constexpr std::size_t HallOfFameLimit = 64 * 1024;
constexpr int HallOfFamePlaces = 10;
// A name is kept to the seven letters the table has room for.
constexpr std::size_t NameLength = 7;
// The prompt and the name typed below it, with its cursor, from x 100.
constexpr int32_t NameLineX = -400;

// Names of places 1..10 and their scores, as the text of the file.
struct HallOfFameTable {
  Table<std::string, HallOfFamePlaces> Names;
  Table<std::string, HallOfFamePlaces> Scores;
};

// Runs a reading of the file.
// Mended: a table that is there but cannot be read says why; a missing one is "File not
// found", as the game always said.
template <typename Reading>
auto ReadingHallOfFame(Reading reading) {
  try {
    return reading();
  } catch (const platform::FileError& e) {
    if (e.Code == ENOENT) throw platform::Error("File not found");
    throw;
  }
}

// Mended: the file's lines, without their line breaks (either kind). A file cut short reads as
// empty lines from there on, so a missing score is reported as a bad score and nothing is lost.
HallOfFameTable ParseHallOfFame(const std::string& bytes) {
  HallOfFameTable table;
  std::size_t at = 0;
  for (int line = 1; line <= 2 * HallOfFamePlaces && at < bytes.size(); ++line) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(at, end - at);
    at = end + 1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (line <= HallOfFamePlaces)
      table.Names[line] = text;
    else
      table.Scores[line - HallOfFamePlaces] = text;
  }
  return table;
}

HallOfFameTable ReadHallOfFame() {
  // A run that cannot write keeps its table in memory.
  if (const std::string* held = platform::HeldPlayerFile(HallOfFameFile))
    return ParseHallOfFame(*held);
  return ParseHallOfFame(ReadingHallOfFame([] {
    return platform::ReadRegularFile(platform::PlayerPath(HallOfFameFile), HallOfFameLimit);
  }));
}

std::string HallOfFameBytes(const HallOfFameTable& table) {
  std::string bytes;
  for (int i = 1; i <= HallOfFamePlaces; ++i) bytes += table.Names[i] + '\n';
  for (int i = 1; i <= HallOfFamePlaces; ++i) bytes += table.Scores[i] + '\n';
  return bytes;
}

// A failed rewrite leaves the old table whole.
// Mended: every line is written with LF, whatever it was read with.
void WriteHallOfFame(platform::SharedFile& file, const HallOfFameTable& table) {
  if (!file.Replace(HallOfFameBytes(table))) throw platform::Error("Cannot create file \"scor\"");
}

// Mended: a score line is a number when it is blanks, a sign and decimal digits, within 32 bits.
int32_t ScoreValue(const std::string& line) {
  std::size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
  int64_t value = 0;
  bool digits = false;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    value = value * 10 + (line[at] - '0');
    digits = true;
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (!digits || at != line.size() || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    throw platform::Error("'" + platform::Cp1251ToUtf8(line) + "' is not a valid integer value");
  }
  return static_cast<int32_t>(value);
}

// From the tenth place up: every place the score beats takes the new entry and hands its own
// one down, so the entry settles just below the last place that scored as much or more.
void EnterScore(HallOfFameTable& table) {
  const std::string score = std::to_string(Ship.Score);
  for (int i = HallOfFamePlaces; i >= 1; --i) {
    if (ScoreValue(table.Scores[i]) >= Ship.Score) continue;
    std::string name = table.Names[i];
    std::string old_score = table.Scores[i];
    table.Scores[i] = score;
    table.Names[i] = PlayerName;
    if (i < HallOfFamePlaces) {
      table.Names[i + 1] = name;
      table.Scores[i + 1] = old_score;
    }
  }
}

struct LetterKey {
  char Key;
  std::string_view Letter;
};

// The Russian typewriter layout on the Latin keys; "q" gives "и" as "b" does.
constexpr LetterKey LetterKeys[] = {
    {'q', "и"_cp}, {'w', "ц"_cp}, {'e', "у"_cp}, {'r', "к"_cp}, {'t', "е"_cp}, {'y', "н"_cp},
    {'u', "г"_cp}, {'i', "ш"_cp}, {'o', "щ"_cp}, {'p', "з"_cp}, {'[', "х"_cp}, {'a', "ф"_cp},
    {'s', "ы"_cp}, {'d', "в"_cp}, {'f', "а"_cp}, {'g', "п"_cp}, {'h', "р"_cp}, {'j', "о"_cp},
    {'k', "л"_cp}, {'l', "д"_cp}, {';', "ж"_cp}, {'z', "я"_cp}, {'x', "ч"_cp}, {'c', "с"_cp},
    {'v', "м"_cp}, {'b', "и"_cp}, {'n', "т"_cp}, {'m', "ь"_cp}, {',', "б"_cp}, {'.', "ю"_cp},
};

// In English a Latin letter is taken as typed, a capital as its small letter (the glyphs hold
// small letters only).
std::string_view LetterOfKey(char key) {
  if (CurrentLanguage() == Language::English) {
    static constexpr std::string_view Latin = "abcdefghijklmnopqrstuvwxyz";
    const char small = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
    const size_t at = Latin.find(small);
    if (at != std::string_view::npos) return Latin.substr(at, 1);
    return {};
  }
  for (const LetterKey& entry : LetterKeys) {
    if (entry.Key == key) return entry.Letter;
  }
  return {};
}

void FinishName() {
  if (PlayerName.size() > NameLength) PlayerName.resize(NameLength);
  NameEntryActive = false;
  TextGeneration += 1;
  UpdateHallOfFame();
}

}  // namespace

std::optional<std::string> HallOfFameText() {
  if (const std::string* held = platform::HeldPlayerFile(HallOfFameFile)) return *held;
  try {
    return platform::ReadRegularFile(platform::PlayerPath(HallOfFameFile), HallOfFameLimit);
  } catch (const platform::Error&) {
    return std::nullopt;
  }
}

void ReplaceHallOfFame(const std::string& text) {
  const HallOfFameTable table = ParseHallOfFame(text);
  if (std::string* held = platform::HeldPlayerFile(HallOfFameFile)) {
    *held = HallOfFameBytes(table);
    return;
  }
  auto file = ReadingHallOfFame(
      [] { return std::make_unique<platform::SharedFile>(platform::PlayerPath(HallOfFameFile)); });
  WriteHallOfFame(*file, table);
}

void RemoveInterruptedWrites() {
  if (platform::HeldPlayerFile(HallOfFameFile)) return;  // a run that writes nothing
  platform::RemoveInterruptedRewrites(platform::PlayerPath(HallOfFameFile), HallOfFameLimit);
  platform::RemoveInterruptedRewrites(platform::PlayerPath(OptionsFile), OptionsLimit);
}

void ShowHallOfFame() {
  TextGeneration += 1;
  const HallOfFameTable table = ReadHallOfFame();
  // Kept: read before the battle timers stop.
  StopBattleTimers();
  SpawnSprite("slava1", 1);
  // The scores are drawn as the file holds them, numbers or not.
  for (int i = 1; i <= HallOfFamePlaces; ++i) {
    DrawTextLine(-300, 20 * i + 100, table.Names[i]);
    DrawTextLine(-150, 20 * i + 100, table.Scores[i]);
  }
}

// Mended: the table stays locked from its reading to its rewrite: another copy of the game in the
// same directory waits, and then enters its score into the table this one wrote.
void UpdateHallOfFame() {
  // A run that cannot write enters the score into the table it holds in memory.
  std::string* held = platform::HeldPlayerFile(HallOfFameFile);
  std::unique_ptr<platform::SharedFile> file;
  if (!held) {
    file = ReadingHallOfFame([] {
      return std::make_unique<platform::SharedFile>(platform::PlayerPath(HallOfFameFile));
    });
  }
  HallOfFameTable table = ParseHallOfFame(
      held ? *held : ReadingHallOfFame([&] { return file->Read(HallOfFameLimit); }));
  // Kept: the table is read before the battle timers stop, so one that cannot be read leaves
  // them as they were.
  StopBattleTimers();
  const bool qualifies = ScoreValue(table.Scores[HallOfFamePlaces]) < Ship.Score;
  if (qualifies && PlayerName.empty()) AskPlayerName();
  if (qualifies && !PlayerName.empty()) EnterScore(table);
  // While the name is being typed the table waits; the name's Enter comes back here.
  if (!NameEntryActive) {
    if (held)
      *held = HallOfFameBytes(table);
    else
      WriteHallOfFame(*file, table);
    ShowHallOfFame();
  }
}

namespace {

// The letter picker of a pad: the place in the alphabet of the letter shown under the cursor,
// or -1 before the first pick.
int PickedLetter = -1;

// The letters a pad picks from, in the glyphs' order.
std::string_view PickerAlphabet() {
  if (CurrentLanguage() == Language::English) return "abcdefghijklmnopqrstuvwxyz";
  return "абвгдежзиклмнопрстуфхцчшщыьюя"_cp;
}

bool LetterFits() {
  return PlayerName.size() + 2 <= static_cast<std::size_t>(LettersThatFit(NameLineX));
}

void RedrawNamePrompt() {
  TextGeneration += 1;
  ReleaseOldLetters();
  DrawTextLine(NameLineX, 0, Text(LineText::NamePrompt));
  DrawTextLine(NameLineX, 50, PlayerName + std::string(Text(LineText::NameCursor)));
  // The picked letter stands under the cursor, where it goes when taken.
  if (PickedLetter >= 0)
    DrawTextLine(NameLineX + 15 * static_cast<int32_t>(PlayerName.size()), 80,
                 PickerAlphabet().substr(static_cast<std::size_t>(PickedLetter), 1));
}

}  // namespace

void AskPlayerName() {
  PickedLetter = -1;
  NameEntryActive = true;
  StopBattleTimers();
  DrawTextLine(NameLineX, 0, Text(LineText::NamePromptFirst));
  DrawTextLine(NameLineX, 50, Text(LineText::NameCursorFirst));
}

// Mended: a letter is taken only while the name and its cursor still fit on the screen, and the
// prompt drawn at the key before is destroyed at once: typing, however long, costs no more than
// the one prompt on screen.
void NameEntryKey(char key) {
  if (std::string_view letter = LetterOfKey(key); !letter.empty()) {
    if (LetterFits()) PlayerName += letter;
  } else if (key == platform::BackspaceKey) {
    if (!PlayerName.empty()) PlayerName.pop_back();
  } else if (key == platform::EnterKey) {
    FinishName();
  }
  if (NameEntryActive) RedrawNamePrompt();
}

void NameEntryPick(int step) {
  if (!NameEntryActive) return;
  const int count = static_cast<int>(PickerAlphabet().size());
  if (PickedLetter < 0)
    PickedLetter = step > 0 ? 0 : count - 1;
  else
    PickedLetter = (PickedLetter + step + count) % count;
  RedrawNamePrompt();
}

void NameEntryTake() {
  if (!NameEntryActive || PickedLetter < 0) return;
  if (LetterFits()) PlayerName += PickerAlphabet()[static_cast<std::size_t>(PickedLetter)];
  RedrawNamePrompt();
}
