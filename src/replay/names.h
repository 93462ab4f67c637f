#pragma once
// Every variable of the game a script may read or write, by the name the game gives it:
// GameState, Ship.X, Enemies[3].Alive, Timer1, and the read-only sprites.KIND, played.NAME,
// requested.NAME, alive.TABLE, messages, line.Y, field.Y, panel.Y, closed.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace sim {

struct Value {
  enum class Type { Int, Real, Flag, Text };
  Type type = Type::Int;
  double number = 0;  // Int, Real, Flag (0 or 1)
  std::string text;   // Text, UTF-8

  static Value Int(double v) { return {Type::Int, v, {}}; }
  static Value Real(double v) { return {Type::Real, v, {}}; }
  static Value Flag(bool v) { return {Type::Flag, v ? 1.0 : 0.0, {}}; }
  static Value Text(std::string v) { return {Type::Text, 0, std::move(v)}; }
  std::string Show() const;
};

// A script literal: a number, true/false, or a text in double quotes. Empty when malformed.
std::optional<Value> ParseLiteral(const std::string& literal);

// The numbers `set` may give a variable, both ends included.
struct Bounds {
  double low = 0, high = 0;
};

// The longest text `set` gives a text of the game (PlayerName); a mission row holds at most one
// digit for each entry of Enemies.
constexpr std::size_t NameTextLimit = 64;

class Names {
 public:
  explicit Names(platform::DrivenBackend& backend) : backend_(&backend) {}
  // Without a driven backend (a recorded window): messages, played.NAME and closed are unknown.
  Names() = default;

  // Empty when the name is unknown (or its index is outside its table).
  std::optional<Value> Get(const std::string& name) const;
  // An error text when the name is unknown, read-only, or the value does not fit it.
  std::optional<std::string> Set(const std::string& name, const Value& value) const;
  // The numbers a writable number may take; empty for a flag, a text or an unknown name.
  std::optional<Bounds> BoundsOf(const std::string& name) const;

  // Every name a script may write: the scalars, the timers, every field of the ship, of the
  // single records and of every entry of every table, and the mission rows.
  std::vector<std::string> Writable() const;

  // The scalars of the world, the ship and the shell, for the dump: name and value.
  std::vector<std::pair<std::string, Value>> Scalars() const;

 private:
  std::optional<Value> ReadOnly(const std::string& family, const std::string& key) const;
  platform::DrivenBackend* backend_ = nullptr;
};

// Every field of one entry of a table or of a single record, for the dump.
std::vector<std::pair<std::string, Value>> EntryFields(const std::string& table, int index);

}  // namespace sim
