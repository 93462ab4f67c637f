// The ten best scores in "scor": the insertion, the name entry, and the file going wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "files/hall_of_fame.h"
#include "menus/scor_dir.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/game_dirs.h"
#include "presentation/sprite.h"
#include "presentation/text.h"
#include "shell/inspect.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

constexpr char Enter = 13;
constexpr char Backspace = 8;

class HallOfFameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scor_ = std::make_unique<ScorDir>();
    ScorDir::Write(StartingScor());
  }
  void TearDown() override {
    scor_.reset();
    GameTest::TearDown();
  }

  // A game that has just been lost with this score, the timers still running.
  void LoseWith(int32_t score) {
    GameState = GameOver;
    Ship.Score = score;
    Form().Timer1.SetEnabled(true);
    Form().Timer2.SetEnabled(true);
    Form().Timer3.SetEnabled(true);
  }

  void Type(const std::string& keys) {
    for (char key : keys) Backend().SendChar(key);
  }

  std::string Name() const { return platform::Cp1251ToUtf8(PlayerName); }

  // Place i of the table on screen: the name from x 200, the score from x 350.
  std::string ShownName(int i) { return ScreenLine(20 * i + 110, 0, 350); }
  std::string ShownScore(int i) { return ScreenLine(20 * i + 110, 350, 500); }

  // As the event loop runs a handler: an error is reported, not thrown.
  void Update() {
    Backend().Guarded([] { UpdateHallOfFame(); });
  }

  ScorDir& Scor() { return *scor_; }

 private:
  std::unique_ptr<ScorDir> scor_;
};

// The table with Windows line breaks, as the file may come from elsewhere.
std::string WithCrLf(const std::vector<std::string>& utf8_lines) {
  std::string bytes;
  for (const std::string& line : utf8_lines) bytes += platform::Utf8To1251(line) + "\r\n";
  return bytes;
}

// The name and the score of place i in the file.
std::vector<std::string> Place(int i) {
  const std::vector<std::string> lines = ScorDir::Lines();
  return {lines.at(i - 1), lines.at(i + 9)};
}

TEST_F(HallOfFameTest, AScoreEntersBelowEveryPlaceThatScoredAsMuch) {
  // The starting table: 5000 4000 3000 2500 2000 1500 1000 800 600 500.
  const struct {
    int32_t score;
    int place;  // 0: not entered
  } cases[] = {{500, 0}, {501, 10}, {3000, 4}, {2999, 4}, {5000, 2}, {5001, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    ScorDir::Write(StartingScor());
    PlayerName = platform::Utf8To1251("ас");
    LoseWith(c.score);
    Update();
    std::vector<std::string> expected = StartingScor();
    if (c.place > 0) {
      expected.erase(expected.begin() + 19);  // the old tenth score drops out
      expected.insert(expected.begin() + 10 + c.place - 1, std::to_string(c.score));
      expected.erase(expected.begin() + 9);  // and its name
      expected.insert(expected.begin() + c.place - 1, "ас");
    }
    EXPECT_EQ(ScorDir::Lines(), expected);
    EXPECT_FALSE(NameEntryActive);
    EXPECT_EQ(ShownScore(10), expected[19]) << "the table is shown as written";
  }
  EXPECT_FALSE(Form().Timer1.Enabled());
  EXPECT_FALSE(Form().Timer2.Enabled());
  EXPECT_FALSE(Form().Timer3.Enabled());
}

TEST_F(HallOfFameTest, TheFileIsWrittenInCodePage1251) {
  PlayerName = platform::Utf8To1251("юнга");
  LoseWith(9000);
  Update();
  const std::string bytes = ScorDir::Bytes();
  EXPECT_EQ(bytes.substr(0, 5), std::string("\xFE\xED\xE3\xE0\n"));
  EXPECT_EQ(ShownName(1), "юнга");
  EXPECT_EQ(ShownScore(1), "9000");
  EXPECT_EQ(ShownName(2), "ирвента");
}

TEST_F(HallOfFameTest, ALostGameAsksForTheNameAndStoresItsFirstSevenLetters) {
  LoseWith(7000);
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, HallOfFame);
  ASSERT_TRUE(NameEntryActive);
  // The Enter that left the game over is taken as an Enter on the empty name: the prompt stays.
  EXPECT_EQ(Line(10), "введите ваше имя");
  EXPECT_EQ(Line(60), "_");
  EXPECT_EQ(ScorDir::Lines(), StartingScor()) << "nothing is written while the name is typed";

  Type("ghbdtnvbh");  // привет мир on the Russian layout, without the blank
  EXPECT_EQ(Name(), "приветмир");
  EXPECT_EQ(Line(60), "приветмир_") << "shown in full while typing";

  Backend().SendChar(Enter);
  EXPECT_FALSE(NameEntryActive);
  EXPECT_EQ(Name(), "приветм");
  EXPECT_EQ(Place(1), (std::vector<std::string>{"приветм", "7000"}));
  EXPECT_EQ(Place(2), (std::vector<std::string>{"ирвента", "5000"}));
  EXPECT_EQ(ShownName(1), "приветм");
  EXPECT_EQ(GameState, HallOfFame);

  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Menu);
}

TEST_F(HallOfFameTest, TheSecondGameOfARunIsEnteredUnderTheSameName) {
  LoseWith(7000);
  Backend().SendChar(Enter);
  Type("ujhjl");
  Backend().SendChar(Enter);
  ASSERT_EQ(Name(), "город");
  Backend().SendChar(Enter);
  ASSERT_EQ(GameState, Menu);

  LoseWith(4500);
  Backend().SendChar(Enter);
  EXPECT_FALSE(NameEntryActive);
  EXPECT_EQ(GameState, HallOfFame);
  EXPECT_EQ(Place(3), (std::vector<std::string>{"город", "4500"}));
  EXPECT_EQ(Place(1), (std::vector<std::string>{"город", "7000"}));
}

TEST_F(HallOfFameTest, TheKeyThatLeavesVictoryIsTheNamesFirstLetter) {
  GameState = Victory;
  Ship.Score = 6000;
  Backend().SendChar('f');
  EXPECT_EQ(GameState, HallOfFame);
  ASSERT_TRUE(NameEntryActive);
  EXPECT_EQ(Name(), "а");
  EXPECT_EQ(Line(60), "а_");
}

TEST_F(HallOfFameTest, TheLetterKeysOfTheRussianLayout) {
  LoseWith(7000);
  Backend().SendChar(Enter);
  ASSERT_TRUE(NameEntryActive);
  // Upper case, digits, the blank and other punctuation type nothing.
  Type("qwertyuiop[asdfghjkl;zxcvbnm,.QA1 -'");
  EXPECT_EQ(Name(), "ицукенгшщзхфывапролджячсмитьбю");
}

std::string Repeated(const std::string& utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

// The letters of every generation still held by the engine, the current one's included.
int HeldLetters() {
  int n = 0;
  for (const spr* s : LiveSprites()) n += s->SpriteKind.size() == 1;
  return n;
}

// A name is shown in full while it fits: the prompt takes letters until the name and its cursor
// fill the line (x 100 .. 640), and however many keys come before the next frame, only the one
// prompt on screen is held.
TEST_F(HallOfFameTest, ThePromptTakesLettersWhileTheLineHoldsThem) {
  LoseWith(7000);
  Backend().SendChar(Enter);
  ASSERT_TRUE(NameEntryActive);
  Type(std::string(34, 'f'));
  EXPECT_EQ(Line(60), Repeated("а", 34) + "_");
  Type(std::string(4000, 'd'));
  EXPECT_EQ(PlayerName.size(), 35u);
  EXPECT_EQ(Name().substr(34 * 2), "в");
  EXPECT_EQ(HeldLetters(), 16 + 36) << "the prompts of the keys before are gone";
  Backend().SendChar(Backspace);
  Type("l");
  EXPECT_EQ(Name().substr(34 * 2), "д") << "a letter is taken again after Backspace";
  Backend().SendChar(Enter);
  EXPECT_EQ(Place(1), (std::vector<std::string>{"ааааааа", "7000"}));
}

// A name of hundreds of thousands of letters in the file is stored as it is and drawn only as far
// as the screen reaches.
TEST_F(HallOfFameTest, AVeryLongNameInTheFileIsDrawnToTheScreensEdge) {
  std::vector<std::string> lines = StartingScor();
  lines[0] = Repeated("а", 60000);
  ScorDir::Write(lines);
  const std::string stored = ScorDir::Bytes();
  GameState = Menu;
  MenuItem = 3;
  Backend().SendChar(Enter);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ScreenLine(130, 0, 350), Repeated("а", 10));
  int first_row = 0;
  for (const spr* s : LiveSprites()) first_row += s->Y == 130;
  EXPECT_EQ(first_row, 30 + 4) << "the name to x 635, over the score 5000";
  EXPECT_LT(HeldLetters(), 300);
  EXPECT_EQ(ScorDir::Bytes(), stored);
}

// The address space this process holds now, in bytes.
rlim_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs `input` in a forked copy of the game allowed 300 MB more than it holds; the copy's exit
// status, 0 when the input ran through with no report.
template <typename Input>
int RunLimited(Input input, const std::vector<std::string>& messages) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlim_t allowed = AddressSpace() + (rlim_t{300} << 20);
    const rlimit limit{allowed, allowed};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    try {
      input();
    } catch (...) {
      _exit(4);
    }
    _exit(messages.empty() ? 0 : 5);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Inputs that made one sprite per letter or per unit, and so swamped memory, in a copy of the
// game held to a few hundred megabytes more than it already uses.
TEST_F(HallOfFameTest, NoInputMakesASpriteForEachOfMillionsOfLetters) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit";
#endif
  const struct {
    const char* what;
    void (*input)(platform::HeadlessBackend&);
  } cases[] = {
      // Each key drew the whole prompt anew while the prompts before it waited for the frame.
      {"4000 letters typed at the name prompt",
       [](platform::HeadlessBackend& window) {
         GameState = GameOver;
         Ship.Score = 7000;
         window.SendChar(Enter);
         for (int i = 0; i < 4000; ++i) window.SendChar('f');
       }},
      {"a name of 5 M letters in the hall of fame held in memory",
       [](platform::HeadlessBackend& window) {
         platform::HoldPlayerFiles();
         std::string table = std::string(5000000, platform::Utf8To1251("а")[0]) + "\n";
         for (int i = 2; i <= 10; ++i) table += "\n";
         for (int i = 1; i <= 10; ++i) table += "0\n";
         *platform::HeldPlayerFile("scor") = table;
         GameState = Menu;
         MenuItem = 3;
         window.SendChar(Enter);
       }},
      {"energy of 10 000 000",
       [](platform::HeadlessBackend&) {
         Ship.Energy = 10000000;
         UpdateStatusPanel();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunLimited([&] { c.input(Backend()); }, Messages()), 0);
  }
}

TEST_F(HallOfFameTest, BackspaceRemovesTheLastLetterAndNothingOnAnEmptyName) {
  LoseWith(7000);
  Backend().SendChar(Enter);
  Type("fd");
  Backend().SendChar(Backspace);
  EXPECT_EQ(Name(), "а");
  Backend().SendChar(Backspace);
  const int32_t generation = TextGeneration;
  Backend().SendChar(Backspace);
  EXPECT_EQ(Name(), "");
  EXPECT_TRUE(NameEntryActive);
  EXPECT_EQ(TextGeneration, generation + 1) << "the prompt is drawn again";
  EXPECT_EQ(Line(10), "введите ваше имя");
  EXPECT_EQ(Line(60), "_");
}

TEST_F(HallOfFameTest, DismissedGoesStraightToTheMenuWhenNoNameIsAsked) {
  GameState = Dismissed;
  Ship.Score = 100;
  std::ofstream("scor", std::ios::binary | std::ios::trunc) << WithCrLf(StartingScor());
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Menu);
  EXPECT_FALSE(NameEntryActive);
  EXPECT_EQ(ScorDir::Bytes().find('\r'), std::string::npos) << "the table is still rewritten";
  EXPECT_EQ(ScorDir::Lines(), StartingScor());
}

TEST_F(HallOfFameTest, DismissedStaysOnThePromptWhenTheScoreQualifies) {
  GameState = Dismissed;
  Ship.Score = 800;
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, HallOfFame);
  EXPECT_TRUE(NameEntryActive);
  EXPECT_EQ(Line(10), "введите ваше имя");
}

TEST_F(HallOfFameTest, AMissingFileIsReportedAndTheNextEnterReturnsToTheMenu) {
  std::filesystem::remove("scor");
  LoseWith(7000);
  Backend().SendChar(Enter);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "File not found");
  EXPECT_EQ(GameState, HallOfFame);
  EXPECT_FALSE(NameEntryActive);
  EXPECT_FALSE(std::filesystem::exists("scor")) << "the game never creates the file";
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, Menu);

  // From the menu the game stays in the menu.
  MenuItem = 3;
  Backend().SendChar(Enter);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(GameState, Menu);
  EXPECT_EQ(CountSprites("slava1"), 0);
}

TEST_F(HallOfFameTest, ABadScoreLineIsReportedAndTheFileKept) {
  std::vector<std::string> lines = StartingScor();
  lines[14] = "много";  // the score of place 5
  ScorDir::Write(lines);
  const std::string stored = ScorDir::Bytes();
  PlayerName = platform::Utf8To1251("ас");
  LoseWith(1800);
  Update();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "'много' is not a valid integer value");
  EXPECT_EQ(ScorDir::Bytes(), stored);

  // Shown from the menu, the line is drawn as it stands.
  GameState = Menu;
  MenuItem = 3;
  Backend().SendChar(Enter);
  EXPECT_EQ(GameState, InfoScreen);
  EXPECT_EQ(ShownScore(5), "много");
  EXPECT_EQ(ShownName(5), "стрелок");
}

// A table cut short reads as empty lines from the cut on: the missing tenth score is a bad
// score, reported, and the names that are there stay in the file.
TEST_F(HallOfFameTest, AShortFileIsReportedAndKept) {
  std::vector<std::string> lines = StartingScor();
  lines.resize(15);
  ScorDir::Write(lines);
  const std::string stored = ScorDir::Bytes();
  LoseWith(7000);
  Backend().SendChar(Enter);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "'' is not a valid integer value");
  EXPECT_EQ(ScorDir::Bytes(), stored);

  GameState = Menu;
  MenuItem = 3;
  Backend().SendChar(Enter);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(ShownScore(5), "2000");
  EXPECT_EQ(ShownScore(6), "");
}

rlimit saved_file_size;

TEST_F(HallOfFameTest, AFailedWriteLeavesTheOldTableWholeAndIsReported) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    void (*block)();
    void (*unblock)();
  } cases[] = {
      // As a full disk: not a byte more may be written.
      {"the disk takes nothing more",
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         getrlimit(RLIMIT_FSIZE, &saved_file_size);
         rlimit none = saved_file_size;
         none.rlim_cur = 0;
         setrlimit(RLIMIT_FSIZE, &none);
       },
       [] { setrlimit(RLIMIT_FSIZE, &saved_file_size); }},
      {"the table is read-only",
       [] {
         fs::permissions("scor",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       [] { fs::permissions("scor", fs::perms::owner_write, fs::perm_options::add); }},
  };
  PlayerName = platform::Utf8To1251("ас");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScorDir::Write(StartingScor());
    const std::string stored = ScorDir::Bytes();
    const std::size_t reported = Messages().size();
    c.block();
    LoseWith(7000);
    Backend().SendChar(Enter);
    ASSERT_EQ(Messages().size(), reported + 1);
    EXPECT_EQ(Messages().back(), "Cannot create file \"scor\"");
    EXPECT_EQ(ScorDir::Bytes(), stored);
    EXPECT_EQ(CountSprites("slava1"), 0) << "the table is not shown";
    Backend().SendChar(Enter);
    EXPECT_EQ(GameState, Menu);
    c.unblock();
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "no new table is left behind beside pics, sounds and scor";
  }
}

// The new table takes the old one's place with the old one's permissions: a table shared by
// a group stays writable for the group.
TEST_F(HallOfFameTest, TheRewrittenFileKeepsItsPermissions) {
  namespace fs = std::filesystem;
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write;
  fs::permissions("scor", shared);
  PlayerName = platform::Utf8To1251("ас");
  LoseWith(7000);
  Update();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Place(1), (std::vector<std::string>{"ас", "7000"}));
  EXPECT_EQ(fs::status("scor").permissions(), shared);
}

TEST_F(HallOfFameTest, LinesEndedTheWindowsWayAreReadToo) {
  std::ofstream("scor", std::ios::binary | std::ios::trunc) << WithCrLf(StartingScor());
  PlayerName = platform::Utf8To1251("ас");
  LoseWith(501);
  Update();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Place(10), (std::vector<std::string>{"ас", "501"}));
}

namespace fs = std::filesystem;

// A copy of the game of its own: a forked process that enters one score into the table and
// exits 0 when that went without a report.
// With a start pipe it goes when the pipe is closed.
pid_t EnterInAnotherProcess(const char* name, int32_t score, const int* start, bool as_nobody) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  char go;
  if (start) {
    close(start[1]);
    if (read(start[0], &go, 1) < 0) _exit(3);
  }
  // A player who is not the directory's owner: root would write anywhere.
  if (as_nobody && getuid() == 0 &&
      (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
    _exit(4);
  // Whatever happens, the copy ends here: the test's own clean-up is the parent's.
  try {
    PlayerName = platform::Utf8To1251(name);
    GameState = GameOver;
    Ship.Score = score;
    UpdateHallOfFame();
  } catch (const std::exception& e) {
    std::cerr << "the other copy of the game: " << e.what() << '\n';
    _exit(5);
  }
  _exit(NameEntryActive ? 2 : 0);
}

int ExitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two copies of the game in one directory enter their scores at the same moment: the second
// waits for the first and inserts into the table the first one wrote, so both stay.
TEST_F(HallOfFameTest, TwoCopiesWritingAtOnceKeepBothEntries) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ScorDir::Write(StartingScor());
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t first = EnterInAnotherProcess("ас", 7000, start, false);
    const pid_t second = EnterInAnotherProcess("юнга", 6000, start, false);
    close(start[0]);
    close(start[1]);  // both go
    EXPECT_EQ(ExitStatus(first), 0);
    EXPECT_EQ(ExitStatus(second), 0);
    EXPECT_EQ(Place(1), (std::vector<std::string>{"ас", "7000"}));
    EXPECT_EQ(Place(2), (std::vector<std::string>{"юнга", "6000"}));
    EXPECT_EQ(Place(3), (std::vector<std::string>{"ирвента", "5000"}));
    ASSERT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "a new table was left behind";
  }
}

// What a kill during a rewrite leaves behind: a copy of the game that held the lock, made its new
// table and died before the rename.
// (Its name is given, so that it surely holds a digit, as all but one in two hundred do.)
void DieWhileWriting(const char* file, const char* temp_suffix) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::SharedFile held(file);
    const std::string temp = std::string(file) + "." + temp_suffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || write(fd, "half", 4) != 4) _exit(3);
    raise(SIGKILL);
  }
  EXPECT_EQ(ExitStatus(pid), 128 + SIGKILL);
}

std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// At start-up the temporaries of rewrites cut short are removed, and nothing else: not the
// player's own "scor.backup", a link, a folder or a large file, and not the temporary of a
// copy of the game that is writing now (it holds the lock).
TEST_F(HallOfFameTest, TheStartUpRemovesOnlyTheTemporariesOfRewritesCutShort) {
  std::ofstream("irventa.cfg") << "scale = 2\n";
  DieWhileWriting("scor", "k1LLed");
  DieWhileWriting("scor", "9ZAsdf");
  DieWhileWriting("irventa.cfg", "x0x0x0");
  const std::vector<std::string> kept = Entries();
  for (const char* mine : {"scor.backup", "scor.Q1w2e", "scor.Q1w2e3x", "xscor.Q1w2e3"})
    std::ofstream(mine) << "mine\n";
  fs::create_symlink("scor", "scor.L1nk3d");
  fs::create_directory("scor.D1rect");
  std::ofstream("scor.B1gger") << std::string(70000, 'x');
  const std::vector<std::string> others = Entries();
  ASSERT_EQ(others.size(), kept.size() + 7);
  {
    // Another copy writing: its temporary is not touched.
    platform::SharedFile writing("scor");
    RemoveInterruptedWrites();
    EXPECT_EQ(Entries().size(), others.size() - 1) << "irventa.cfg's temporary is removed";
  }
  RemoveInterruptedWrites();
  std::vector<std::string> expected = {"irventa.cfg", "pics",        "scor",        "scor.B1gger",
                                       "scor.D1rect", "scor.L1nk3d", "scor.Q1w2e",  "scor.Q1w2e3x",
                                       "scor.backup", "sounds",      "xscor.Q1w2e3"};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(ScorDir::Lines(), StartingScor());
}

// The table behind a link is rewritten, and the link stays a link. A table with a second name
// (a hard link) is rewritten in place, so both names still show it.
TEST_F(HallOfFameTest, ATableBehindALinkIsWrittenWhereItLies) {
  fs::create_directory("tables");
  fs::rename("scor", "tables/scor");
  fs::create_symlink("tables/scor", "scor");
  fs::create_hard_link("tables/scor", "tables/scor-too");
  PlayerName = platform::Utf8To1251("ас");
  LoseWith(7000);
  Update();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(fs::is_symlink("scor"));
  EXPECT_EQ(Place(1), (std::vector<std::string>{"ас", "7000"}));
  EXPECT_EQ(fs::hard_link_count("tables/scor"), 2u);
  std::ifstream too("tables/scor-too", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(too), {}), ScorDir::Bytes());

  fs::remove("tables/scor-too");
  LoseWith(6000);
  Update();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(fs::is_symlink("scor"));
  EXPECT_EQ(Place(2), (std::vector<std::string>{"ас", "6000"}));
  EXPECT_EQ(std::distance(fs::directory_iterator("tables"), fs::directory_iterator()), 1)
      << "nothing is left beside the table";
}

// A shared install: the player may write the table but not its directory. The table is
// rewritten in place.
TEST_F(HallOfFameTest, AWritableTableInADirectoryThePlayerCannotWriteTakesTheScore) {
  Scor().CopyTheData();
  fs::permissions("scor", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                             fs::perms::others_exec));
  const fs::perms directory = fs::status(".").permissions();
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t player = EnterInAnotherProcess("ас", 7000, nullptr, true);
  EXPECT_EQ(ExitStatus(player), 0);
  fs::permissions(".", directory);
  EXPECT_EQ(Place(1), (std::vector<std::string>{"ас", "7000"}));
}

}  // namespace
