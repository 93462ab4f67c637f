#include "replay/names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "menus/leave_question.h"
#include "platform/cp1251.h"
#include "platform/keymap.h"
#include "platform/real_text.h"
#include "shell/form.h"
#include "shell/inspect.h"
#include "sound/sound.h"
#include "world/enemy_kinds.h"
#include "world/kinds.h"
#include "world/world.h"

namespace sim {

namespace {

using Pairs = std::vector<std::pair<std::string, Value>>;

// One variable of the game: how to read it and, unless it is read-only, how to write it.
struct Ref {
  std::function<Value()> get;
  std::function<std::optional<std::string>(const Value&)> set;
  // What the variable's type holds, for a whole number.
  Bounds range{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
};

bool Numeric(const Value& v) {
  return v.type != Value::Type::Text;
}

Value Of(double v) {
  return Value::Real(v);
}
Value Of(bool v) {
  return Value::Flag(v);
}
template <typename I>
requires std::is_integral_v<I> Value Of(I v) {
  return Value::Int(static_cast<double>(v));
}
Value Of(const std::string& v) {
  return Value::Text(platform::Cp1251ToUtf8(v));
}

std::optional<std::string> Assign(double& to, const Value& v) {
  if (!Numeric(v)) return "a number is needed";
  to = v.number;
  return std::nullopt;
}
std::optional<std::string> Assign(bool& to, const Value& v) {
  if (!Numeric(v) || (v.number != 0 && v.number != 1)) return "a flag needs true, false, 0 or 1";
  to = v.number != 0;
  return std::nullopt;
}
// Mended: the top of the range is max() + 1, a power of two and exact as a double, where max()
// itself rounds up to it for 64 bits and would let 2^63 through to an overflowing conversion.
template <typename I>
bool FitsWhole(double v) {
  const double above = std::ldexp(1.0, std::numeric_limits<I>::digits);
  return v == std::floor(v) && v >= static_cast<double>(std::numeric_limits<I>::min()) && v < above;
}

template <typename I>
requires std::is_integral_v<I> std::optional<std::string> Assign(I& to, const Value& v) {
  if (!Numeric(v) || !FitsWhole<I>(v.number))
    return "a whole number in the range of the variable is needed";
  to = static_cast<I>(v.number);
  return std::nullopt;
}
std::optional<std::string> Assign(std::string& to, const Value& v) {
  if (v.type != Value::Type::Text) return "a text in double quotes is needed";
  to = platform::Utf8To1251(v.text);
  return std::nullopt;
}

template <typename M>
Ref Var(M& m) {
  Ref ref{[&m] { return Of(m); }, [&m](const Value& v) { return Assign(m, v); }};
  if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>)
    ref.range = {static_cast<double>(std::numeric_limits<M>::min()),
                 static_cast<double>(std::numeric_limits<M>::max())};
  return ref;
}

// The fields of a record shape, by name, over any record of that shape.
template <typename T>
using Fields = std::vector<std::pair<std::string, std::function<Ref(T&)>>>;

template <typename T, typename M>
std::pair<std::string, std::function<Ref(T&)>> F(const char* name, M T::*m) {
  return {name, [m](T& r) { return Var(r.*m); }};
}

// Each record's fields, made from the world's list of them.
template <typename T>
const Fields<T>& FieldsOf();
#define SIM_FIELD(type, name) F(#name, &Record::name),
#define SIM_RECORD_FIELDS(record, fields)                \
  template <>                                            \
  const Fields<record>& FieldsOf<record>() {             \
    using Record = record;                               \
    static const Fields<Record> f = {fields(SIM_FIELD)}; \
    return f;                                            \
  }
IRVENTA_RECORD_TYPES(SIM_RECORD_FIELDS)
#undef SIM_RECORD_FIELDS
#undef SIM_FIELD

// A table (entries first .. last) or a single record (first = last = 0).
struct Records {
  int first = 0, last = 0;
  // The entry's fields, or empty when the index is outside the table.
  std::function<std::optional<std::vector<std::pair<std::string, Ref>>>(int index)> entry;
};

template <typename T>
std::vector<std::pair<std::string, Ref>> Bind(T& r, const Fields<T>& fields) {
  std::vector<std::pair<std::string, Ref>> out;
  for (const auto& [name, make] : fields) out.emplace_back(name, make(r));
  return out;
}

template <typename T, int N>
Records TableOf(Table<T, N>& t, const Fields<T>& fields) {
  return {1, N, [&t, &fields](int i) -> std::optional<std::vector<std::pair<std::string, Ref>>> {
            if (i < 1 || i > N) return std::nullopt;
            return Bind(t[i], fields);
          }};
}

template <typename T>
Records RecordOf(T& r, const Fields<T>& fields) {
  return {0, 0, [&r, &fields](int i) -> std::optional<std::vector<std::pair<std::string, Ref>>> {
            if (i != 0) return std::nullopt;
            return Bind(r, fields);
          }};
}

const std::map<std::string, Records>& AllRecords() {
#define SIM_TABLE(record, name, capacity) {#name, TableOf(name, FieldsOf<record>())},
#define SIM_RECORD(record, name) {#name, RecordOf(name, FieldsOf<record>())},
  static const std::map<std::string, Records> r = {IRVENTA_TABLES(SIM_TABLE)
                                                       IRVENTA_RECORDS(SIM_RECORD)};
#undef SIM_TABLE
#undef SIM_RECORD
  return r;
}

Ref TimerRef(platform::Timer TForm1::*timer) {
  return {[timer] { return Value::Flag(Form1 && (Form1->*timer).Enabled()); },
          [timer](const Value& v) -> std::optional<std::string> {
            bool on = false;
            if (auto e = Assign(on, v)) return e;
            if (!Form1) return "there is no window";
            (Form1->*timer).SetEnabled(on);
            return std::nullopt;
          }};
}

// A flag of the window (irventa.cfg's autopause), settable before or during a game.
Ref FormFlag(bool TForm1::*flag) {
  return {[flag] { return Value::Flag(Form1 && Form1->*flag); },
          [flag](const Value& v) -> std::optional<std::string> {
            if (!Form1) return "there is no window";
            return Assign(Form1->*flag, v);
          }};
}

using NamedRefs = std::vector<std::pair<std::string, Ref>>;

void AddScalar(NamedRefs& out, const char* name, auto& variable) {
  out.emplace_back(name, Var(variable));
}
// The mission rows are read and written one row at a time, MissionRows[i].
void AddScalar(NamedRefs&, const char*, MissionTable&) {}

// The world's scalars in the order the dump lists them, then the ship's stocks under their
// short names and the window's timers.
const NamedRefs& AllScalars() {
  static const NamedRefs s = [] {
    NamedRefs out;
#define SIM_SCALAR(type, name, start) AddScalar(out, #name, name);
    IRVENTA_SCALARS(SIM_SCALAR)
#undef SIM_SCALAR
    out.emplace_back("MissileCount", Var(Ship.MissileCount));
    out.emplace_back("TorpedoCount", Var(Ship.TorpedoCount));
    out.emplace_back("ShellCount", Var(Ship.ShellCount));
    out.emplace_back("DiamondCount", Var(Ship.DiamondCount));
    out.emplace_back("DXTimer1", TimerRef(&TForm1::DXTimer1));
    out.emplace_back("Timer1", TimerRef(&TForm1::Timer1));
    out.emplace_back("Timer2", TimerRef(&TForm1::Timer2));
    out.emplace_back("Timer3", TimerRef(&TForm1::Timer3));
    out.emplace_back("Timer4", TimerRef(&TForm1::Timer4));
    out.emplace_back("AutoPause", FormFlag(&TForm1::AutoPause));
    return out;
  }();
  return s;
}

std::optional<int> ParseIndex(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A name as the scripts write an entry's or a record's: TABLE[INDEX].FIELD, TABLE[INDEX] or
// RECORD.FIELD, each part letters, digits and '_'.
struct NameParts {
  std::string table, field;
  std::optional<int> index;  // empty for a record's field
};

bool IsWord(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::optional<NameParts> SplitName(const std::string& name) {
  NameParts p;
  const std::size_t open = name.find('[');
  std::size_t dot = name.find('.');
  if (open != std::string::npos) {
    const std::size_t close = name.find(']', open);
    if (close == std::string::npos || (close + 1 < name.size() && name[close + 1] != '.'))
      return std::nullopt;
    p.index = ParseIndex(name.substr(open + 1, close - open - 1));
    if (!p.index) return std::nullopt;
    p.table = name.substr(0, open);
    dot = close + 1 < name.size() ? close + 1 : std::string::npos;
  } else {
    if (dot == std::string::npos) return std::nullopt;
    p.table = name.substr(0, dot);
  }
  if (dot != std::string::npos) {
    p.field = name.substr(dot + 1);
    if (!IsWord(p.field)) return std::nullopt;
  }
  if (!IsWord(p.table)) return std::nullopt;
  return p;
}

// The variable a name denotes, or empty when there is none.
std::optional<Ref> Find(const std::string& name) {
  for (const auto& [n, ref] : AllScalars())
    if (n == name) return ref;
  // Options of the run and the question before leaving, which the dump leaves out, so a dump
  // reads as it always has.
  if (name == "AskBeforeEsc")
    return Ref{[] { return Value::Flag(AskBeforeLeaving()); },
               [](const Value& v) -> std::optional<std::string> {
                 bool on = AskBeforeLeaving();
                 std::optional<std::string> wrong = Assign(on, v);
                 if (!wrong) SetAskBeforeLeaving(on);
                 return wrong;
               }};
  if (name == "LeaveQuestion")
    return Ref{
        [] { return Value::Flag(LeaveQuestionAsked()); },
        [](const Value&) -> std::optional<std::string> { return "LeaveQuestion is read only"; }};
  if (name == "KeysByPosition")
    return Ref{[] { return Value::Flag(platform::KeysByPosition()); },
               [](const Value& v) -> std::optional<std::string> {
                 bool on = platform::KeysByPosition();
                 std::optional<std::string> wrong = Assign(on, v);
                 if (!wrong) platform::SetKeysByPosition(on);
                 return wrong;
               }};
  const std::optional<NameParts> parts = SplitName(name);
  if (!parts) return std::nullopt;
  const int index = parts->index.value_or(0);
  if (parts->index) {
    if (parts->table == "MissionRows" && parts->field.empty()) {
      if (index < 0 || index >= MissionRowCount) return std::nullopt;
      return Var(MissionRows[index]);
    }
    if (index == 0) return std::nullopt;
  }
  auto t = AllRecords().find(parts->table);
  if (t == AllRecords().end() || parts->field.empty()) return std::nullopt;
  auto fields = t->second.entry(index);
  if (!fields) return std::nullopt;
  for (auto& [n, ref] : *fields)
    if (n == parts->field) return ref;
  return std::nullopt;
}

// The name with its entry's number taken out: "Enemies[3].Type" is "Enemies.Type".
std::string Shape(const std::string& name) {
  const std::optional<NameParts> parts = SplitName(name);
  if (!parts || !parts->index) return name;
  return parts->field.empty() ? parts->table : parts->table + "." + parts->field;
}

// A number a script may write stays where the game's own play keeps it: the sizes within their
// tables, the kinds and pictures among those there are, and every other number far from where
// a sum or a conversion to a whole number could overflow.
constexpr Bounds AnyWhole{-1e9, 1e9};
constexpr Bounds AnyReal{-1e6, 1e6};

const std::map<std::string, Bounds>& KnownBounds() {
  constexpr double Many = AnyWhole.high;
  static const std::map<std::string, Bounds> b = {
      {"GameState", {0, Dismissed}},
      // The cursors, the weapons and the kinds stay within their tables.
      {"MenuItem", {1, MenuEntries.size()}},
      {"ShopCursor", {0, ShopEntries.size() - 1}},
      {"HeavyWeapon", {0, PlayerWeapons.size() - 1}},
      {"EnemySlots", {0, EnemyCapacity}},
      {"StarCount", {0, StarCapacity}},
      {"ShellLimit", {0, PlayerShellCapacity}},
      {"EnemyShellLimit", {0, EnemyShellCapacity}},
      {"EnemyShell2Limit", {0, EnemyShell2Capacity}},
      {"EnemyShell3Limit", {0, EnemyShell3Capacity}},
      {"Ship.Energy", {-1000, 1000}},
      {"Ship.EnergyPending", {0, 1000}},
      // The panel writes these as digits.
      {"Ship.Score", {0, Many}},
      {"Ship.MissileCount", {0, Many}},
      {"Ship.TorpedoCount", {0, Many}},
      {"Ship.ShellCount", {0, Many}},
      {"Ship.DiamondCount", {0, Many}},
      {"MissileCount", {0, Many}},
      {"TorpedoCount", {0, Many}},
      {"ShellCount", {0, Many}},
      {"DiamondCount", {0, Many}},
      {"Enemies.ScoreValue", {0, Many}},
      // The kinds and the pictures there are.
      {"Enemies.Type", {1, StockEnemyKinds.size()}},
      {"AlertBanner.Frame", {0, 15}},
      {"PauseBanner.Frame", {0, 10}},
  };
  return b;
}

// A mission row is the types of the wave's enemies, one digit each.
std::optional<std::string> CheckMissionRow(const Value& v) {
  if (v.type != Value::Type::Text) return std::nullopt;
  if (v.text.size() > static_cast<std::size_t>(EnemyCapacity))
    return "a mission row holds at most " + std::to_string(EnemyCapacity) + " digits";
  if (v.text.find_first_not_of("1234567") != std::string::npos)
    return "a mission row holds only the enemy types 1 ... 7";
  return std::nullopt;
}

// Mended: `set` gives a variable only what the game's own play can hold (KnownBounds), so no
// table is indexed past its end and no sum or conversion of the game's overflows.
// Empty when the value may be written to the name, else why not.
std::optional<std::string> CheckValue(const std::string& name, const Value& now, const Value& v,
                                      const std::optional<Bounds>& bounds) {
  if (name.starts_with("MissionRows[")) return CheckMissionRow(v);
  if (v.type == Value::Type::Text && now.type == Value::Type::Text && v.text.size() > NameTextLimit)
    return "a text of at most " + std::to_string(NameTextLimit) + " bytes is needed";
  if (!bounds || !Numeric(v) || now.type == Value::Type::Flag) return std::nullopt;
  if (v.number < bounds->low || v.number > bounds->high)
    return "a number " + Value::Int(bounds->low).Show() + " ... " +
           Value::Int(bounds->high).Show() + " is needed";
  return std::nullopt;
}

int Played(const platform::DrivenBackend& backend, const std::string& name) {
  int n = 0;
  for (const platform::SoundEvent& e : backend.SoundLog())
    if ((e.What == "play" || e.What == "resume") && SoundNameOfFile(e.Path) == name) ++n;
  return n;
}

// Entries of a table (or a single record) in play: Active set, or Alive for enemies, whose
// count covers the wave's own entries 1 .. EnemySlots as every scan over enemies does.
std::optional<int> AliveCount(const std::string& table) {
  auto t = AllRecords().find(table);
  if (t == AllRecords().end()) return std::nullopt;
  const Records& records = t->second;
  const int last = table == "Enemies" ? std::min<int>(EnemySlots, records.last) : records.last;
  int n = 0;
  for (int i = records.first; i <= last; ++i) {
    const auto fields = records.entry(i);
    for (const auto& [field, ref] : *fields)
      if ((field == "Active" || field == "Alive") && ref.get().number != 0) ++n;
  }
  return n;
}

}  // namespace

std::string Value::Show() const {
  switch (type) {
    case Type::Flag:
      return number != 0 ? "true" : "false";
    case Type::Int:
      return std::to_string(static_cast<long long>(number));
    case Type::Real:
      return platform::ShowReal(number);
    case Type::Text:
      return "\"" + text + "\"";
  }
  return {};
}

std::optional<Value> ParseLiteral(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
    return Value::Text(s.substr(1, s.size() - 2));
  if (s == "true") return Value::Flag(true);
  if (s == "false") return Value::Flag(false);
  double v = 0;
  const std::string_view number = std::string_view(s).substr(s.starts_with('+') ? 1 : 0);
  if (s.empty() || !platform::ReadReal(number, v) || !std::isfinite(v)) return std::nullopt;
  if (s.find_first_of(".eE") == std::string::npos) return Value::Int(v);
  return Value::Real(v);
}

std::optional<Value> Names::ReadOnly(const std::string& family, const std::string& key) const {
  if (family == "sprites") return Value::Int(CountSprites(platform::Utf8To1251(key)));
  if (family == "played")
    return backend_ ? std::optional(Value::Int(Played(*backend_, key))) : std::nullopt;
  if (family == "requested") return Value::Int(SoundRequests(key));
  if (family == "alive") {
    if (auto n = AliveCount(key)) return Value::Int(*n);
    return std::nullopt;
  }
  auto y = ParseIndex(key);
  if (!y) return std::nullopt;
  if (family == "line") return Value::Text(ScreenLine(*y));
  if (family == "field") return Value::Text(ScreenLine(*y, -1000000, 500));
  if (family == "panel") return Value::Text(ScreenLine(*y, 500, 1000000));
  return std::nullopt;
}

std::optional<Value> Names::Get(const std::string& name) const {
  if (backend_ && name == "messages")
    return Value::Int(static_cast<double>(backend_->Messages().size()));
  if (backend_ && name == "closed") return Value::Flag(backend_->Closed());
  if (auto ref = Find(name)) return ref->get();
  if (auto dot = name.find('.'); dot != std::string::npos)
    return ReadOnly(name.substr(0, dot), name.substr(dot + 1));
  return std::nullopt;
}

std::optional<std::string> Names::Set(const std::string& name, const Value& value) const {
  if (auto ref = Find(name)) {
    if (auto refused = CheckValue(name, ref->get(), value, BoundsOf(name))) return refused;
    return ref->set(value);
  }
  if (Get(name)) return "'" + name + "' is read-only";
  return "unknown name '" + name + "'";
}

std::optional<Bounds> Names::BoundsOf(const std::string& name) const {
  const auto ref = Find(name);
  if (!ref) return std::nullopt;
  const Value now = ref->get();
  if (now.type == Value::Type::Text || now.type == Value::Type::Flag) return std::nullopt;
  const auto known = KnownBounds().find(Shape(name));
  Bounds b = known != KnownBounds().end()   ? known->second
             : now.type == Value::Type::Int ? AnyWhole
                                            : AnyReal;
  return Bounds{std::max(b.low, ref->range.low), std::min(b.high, ref->range.high)};
}

std::vector<std::pair<std::string, Value>> Names::Scalars() const {
  Pairs out;
  for (const auto& [name, ref] : AllScalars()) out.emplace_back(name, ref.get());
  const auto ship = AllRecords().at("Ship").entry(0);
  for (const auto& [name, ref] : *ship) out.emplace_back("Ship." + name, ref.get());
  return out;
}

std::vector<std::string> Names::Writable() const {
  std::vector<std::string> out;
  for (const auto& [name, ref] : AllScalars()) out.push_back(name);
  for (int i = 0; i < MissionRowCount; ++i) out.push_back("MissionRows[" + std::to_string(i) + "]");
  for (const auto& [table, records] : AllRecords()) {
    for (int i = records.first; i <= records.last; ++i) {
      const std::string entry = records.first == 0 ? table : table + "[" + std::to_string(i) + "]";
      const auto fields = records.entry(i);
      for (const auto& [field, ref] : *fields) out.push_back(entry + "." + field);
    }
  }
  return out;
}

std::vector<std::pair<std::string, Value>> EntryFields(const std::string& table, int index) {
  Pairs out;
  auto t = AllRecords().find(table);
  if (t == AllRecords().end()) return out;
  if (auto fields = t->second.entry(index))
    for (const auto& [name, ref] : *fields) out.emplace_back(name, ref.get());
  return out;
}

}  // namespace sim
