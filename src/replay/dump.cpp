/*
 * Gathers the state of the game and of the driven backend into one indented JSON text. DumpState
 * writes the named scalars first and then a section from each helper. The JSON type keeps
 * insertion order, so the order of the statements is the order of the output.
 */
#include "replay/dump.h"

#include <nlohmann/json.hpp>

#include "platform/cp1251.h"
#include "presentation/sprite.h"
#include "shell/inspect.h"
#include "sound/sound.h"
#include "world/world.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const Value& v) {
  switch (v.type) {
    case Value::Type::Flag:
      return v.number != 0;
    case Value::Type::Int:
      // Flag, Int and Real share one number field; the cast makes an Int print as 3, where a Real
      // prints as 3.0.
      return static_cast<long long>(v.number);
    case Value::Type::Real:
      return v.number;
    case Value::Type::Text:
      return v.text;
  }
  return nullptr;
}

Json Sprites() {
  // Starting from an array makes an empty list print as [] and not as null.
  Json out = Json::array();
  // Kinds and image names are held in code page 1251, while JSON text must be UTF-8; a sprite
  // without an image gets an empty name.
  for (const spr* s : LiveSprites())
    out.push_back({{"kind", platform::Cp1251ToUtf8(s->SpriteKind)},
                   {"index", s->TableIndex},
                   {"x", s->X},
                   {"y", s->Y},
                   {"z", s->Z()},
                   {"image", s->Image ? platform::Cp1251ToUtf8(s->Image->Name) : ""},
                   {"width", s->Width},
                   {"height", s->Height},
                   {"rotation", s->Rotation}});
  return out;
}

Json Enemies() {
  Json out = Json::array();
  // Slots count from 1, and dead ones are skipped, so each object carries its slot: with only 2
  // and 5 alive, the indexes read 2 and 5.
  for (int i = 1; i <= EnemyCapacity; ++i) {
    // The leading :: reaches the world's table, which this function's own name hides.
    if (!::Enemies[i].Alive) continue;
    Json e = {{"index", i}};
    for (const auto& [name, value] : EntryFields("Enemies", i)) e[name] = ToJson(value);
    out.push_back(e);
  }
  return out;
}

Json Lines() {
  Json out = Json::array();
  // Each row is split at x 500, the panel's left edge; the million on either side stands for no
  // limit.
  for (int y : ScreenLineRows())
    out.push_back({{"y", y},
                   {"field", ScreenLine(y, -1000000, 500)},
                   {"panel", ScreenLine(y, 500, 1000000)}});
  return out;
}

Json Sounds(const platform::DrivenBackend& backend) {
  Json out = Json::array();
  for (const platform::SoundEvent& e : backend.SoundLog())
    out.push_back({{"time", e.TimeMs},
                   {"file", e.Path},
                   {"sound", std::string(SoundNameOfFile(e.Path))},
                   {"what", e.What}});
  return out;
}

Json Rotations() {
  Json out = Json::object();
  for (const auto& [name, turn] : SoundRotations()) out[std::string(name)] = turn;
  return out;
}

}  // namespace

std::string DumpState(const Names& names, const platform::DrivenBackend& backend) {
  Json state;
  // A scalar named like a section below would be overwritten by it.
  for (const auto& [name, value] : names.Scalars()) state[name] = ToJson(value);
  state["closed"] = backend.Closed();
  state["enemies"] = Enemies();
  state["sprites"] = Sprites();
  state["lines"] = Lines();
  state["sounds"] = Sounds(backend);
  state["rotations"] = Rotations();
  state["messages"] = backend.Messages();
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw.
  return state.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace sim
