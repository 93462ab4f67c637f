// Every variable of the world is known to the sim by its own name, written and read back
// through `set`, `expect` and the dump, and back at its start value after a reset; the test
// names none of them itself, it walks the world's own lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "replay/dump.h"
#include "replay/names.h"
#include "replay/script.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "world/world.h"

namespace {

using sim::Value;

// A value of the same type as `now` that differs from it, within what `set` takes for the
// name, made from k so that no two names get the same one; as a script literal.
std::string OtherLiteral(const sim::Names& names, const std::string& name, const Value& now,
                         int k) {
  switch (now.type) {
    case Value::Type::Flag:
      return now.number != 0 ? "false" : "true";
    case Value::Type::Int: {
      const sim::Bounds b = names.BoundsOf(name).value();
      const long long low = static_cast<long long>(b.low);
      const long long span = std::min<long long>(100, static_cast<long long>(b.high) - low + 1);
      long long v = low + (1 + k) % span;
      if (v == static_cast<long long>(now.number)) v = low + (v - low + 1) % span;
      return std::to_string(v);
    }
    case Value::Type::Real:
      return std::to_string(k) + ".25";
    case Value::Type::Text:
      if (name.starts_with("MissionRows"))  // enemy types 1 ... 7
        return "\"" + std::string(1 + k % 40, static_cast<char>('1' + k % 7)) + "\"";
      return "\"проба" + std::to_string(k) + "\"";
  }
  return {};
}

// A number or a flag of the dump, as the sim's values hold it.
double Number(const nlohmann::json& j) {
  return j.is_boolean() ? (j.get<bool>() ? 1 : 0) : j.get<double>();
}

// The world's own names, from its lists: every scalar, and every field of every record and
// of every entry of every table.
std::set<std::string> WorldNames() {
  std::set<std::string> names;
#define NAME_OF_SCALAR(type, name, start) \
  if (!std::is_same_v<type, MissionTable>) names.insert(#name);
  IRVENTA_SCALARS(NAME_OF_SCALAR)
#undef NAME_OF_SCALAR
  for (int i = 0; i < MissionRowCount; ++i) names.insert("MissionRows[" + std::to_string(i) + "]");
#define FIELD_NAME(type, name) fields.push_back(#name);
#define RECORD_FIELDS(record, list)   \
  if (std::string(kind) == #record) { \
    list(FIELD_NAME)                  \
  }
  auto fields_of = [](const char* kind) {
    std::vector<std::string> fields;
    IRVENTA_RECORD_TYPES(RECORD_FIELDS)
    return fields;
  };
#define TABLE_NAMES(record, name, capacity)         \
  for (int i = 1; i <= capacity; ++i)               \
    for (const std::string& f : fields_of(#record)) \
      names.insert(std::string(#name) + "[" + std::to_string(i) + "]." + f);
#define RECORD_NAMES(record, name) \
  for (const std::string& f : fields_of(#record)) names.insert(std::string(#name) + "." + f);
  IRVENTA_TABLES(TABLE_NAMES)
  IRVENTA_RECORDS(RECORD_NAMES)
#undef TABLE_NAMES
#undef RECORD_NAMES
#undef RECORD_FIELDS
#undef FIELD_NAME
  return names;
}

// The names are made once the fixture's window exists: they hold its backend.
class SimNamesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    names_.emplace(Backend());
  }
  sim::Names& names() { return *names_; }

 private:
  std::optional<sim::Names> names_;
};

TEST_F(SimNamesTest, KnowsEveryVariableOfTheWorld) {
  const std::vector<std::string> writable = names().Writable();
  const std::set<std::string> known(writable.begin(), writable.end());
  for (const std::string& name : WorldNames()) EXPECT_TRUE(known.count(name)) << name;
}

TEST_F(SimNamesTest, EveryNameRoundTripsThroughSetAndExpect) {
  std::ostringstream script;
  int k = 0;
  for (const std::string& name : names().Writable()) {
    const auto now = names().Get(name);
    ASSERT_TRUE(now) << name;
    const std::string literal = OtherLiteral(names(), name, *now, ++k);
    script << "set " << name << " " << literal << "\nexpect " << name << " == " << literal << "\n";
  }
  std::istringstream in(script.str());
  std::ostringstream err;
  sim::Runner runner(Backend(), false);
  EXPECT_EQ(runner.Run("round-trip", in, err), sim::Done) << err.str();
}

// Every name the dump carries shows the value just set; the alive enemies show every field.
TEST_F(SimNamesTest, TheDumpShowsWhatWasSet) {
  int k = 0;
  for (const auto& [name, before] : names().Scalars()) {
    const auto value = sim::ParseLiteral(OtherLiteral(names(), name, before, ++k));
    ASSERT_FALSE(names().Set(name, *value)) << name;
    const auto dump = nlohmann::json::parse(sim::DumpState(names(), Backend()));
    ASSERT_TRUE(dump.contains(name)) << name;
    if (value->type == Value::Type::Text)
      EXPECT_EQ(dump[name].get<std::string>(), value->text) << name;
    else
      EXPECT_EQ(Number(dump[name]), value->number) << name;
  }

  for (int i = 1; i <= EnemyCapacity; ++i)
    ASSERT_FALSE(names().Set("Enemies[" + std::to_string(i) + "].Alive", Value::Flag(true)));
  std::map<std::string, double> wanted;
  for (const std::string& name : names().Writable()) {
    if (!name.starts_with("Enemies[") || name.ends_with(".Alive")) continue;
    const auto value = sim::ParseLiteral(OtherLiteral(names(), name, *names().Get(name), ++k));
    ASSERT_FALSE(names().Set(name, *value)) << name;
    wanted[name] = value->number;
  }
  const auto dump = nlohmann::json::parse(sim::DumpState(names(), Backend()));
  ASSERT_EQ(dump["enemies"].size(), static_cast<std::size_t>(EnemyCapacity));
  int seen = 0;
  for (const auto& enemy : dump["enemies"]) {
    const std::string entry = "Enemies[" + std::to_string(enemy["index"].get<int>()) + "].";
    for (const auto& [field, value] : enemy.items()) {
      if (field == "index" || field == "Alive") continue;
      EXPECT_EQ(Number(value), wanted.at(entry + field)) << entry + field;
      ++seen;
    }
  }
  EXPECT_EQ(seen, static_cast<int>(wanted.size()));
}

// The rotation counters are heard (a quick repeat falls on the next channel), so the dump
// carries them: none before the channels are opened, then each moving as its sound is asked
// for, by the game's own rule for each name.
TEST_F(SimNamesTest, TheDumpShowsTheSoundRotations) {
  auto rotations = [&] {
    return nlohmann::json::parse(sim::DumpState(names(), Backend()))["rotations"];
  };
  ResetSound();  // back to the program's start: no channel opened yet
  const auto closed = rotations();
  ASSERT_EQ(closed.size(), 7u);
  for (const auto& [name, turn] : closed.items()) EXPECT_EQ(turn, 0) << name;
  Backend().Guarded([] { OpenSoundChannels(); });
  ASSERT_TRUE(Messages().empty()) << Messages().front();
  SoundEnabled = true;
  for (const char* name : {"vystrel1", "vzryven", "vzryven", "almaz", "uluch", "uluch"})
    PlaySound(name);
  const auto heard = rotations();
  EXPECT_EQ(heard["vystrel1"], 2);
  EXPECT_EQ(heard["vzryven"], 3);
  EXPECT_EQ(heard["almaz"], 2);
  EXPECT_EQ(heard["uluch"], 1);
  EXPECT_EQ(heard["tumbler"], 1);
}

// What the tests start from: every name of the world back at its start value.
TEST_F(SimNamesTest, AResetBringsEveryVariableBackToItsStart) {
  int k = 0;
  for (const std::string& name : names().Writable())
    ASSERT_FALSE(
        names().Set(name, *sim::ParseLiteral(OtherLiteral(names(), name, *names().Get(name), ++k))))
        << name;
  ResetProgramState();
#define EXPECT_START(type, name, start)        \
  {                                            \
    const type start_value = start;            \
    EXPECT_TRUE(name == start_value) << #name; \
  }
  IRVENTA_SCALARS(EXPECT_START)
#undef EXPECT_START
  for (const std::string& name : WorldNames()) {
    const Value v = *names().Get(name);
    if (name.starts_with("MissionRows") || name.find('.') == std::string::npos) continue;
    EXPECT_TRUE(v.number == 0 && v.text.empty()) << name << " is " << v.Show();
  }
}

}  // namespace
