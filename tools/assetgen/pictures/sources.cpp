// Readers of the text sources in assets/pictures. A malformed line stops the build with the
// file and line named, rather than drawing a wrong picture.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "art.h"

namespace art {

namespace {

// Blank lines are kept, so an index into the result plus one is the line number in the file; Fail
// relies on this.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SourceError{"cannot open " + path};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Files with CRLF endings leave a carriage return after getline, which Trim would not remove
    // because it strips only spaces and tabs.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A string of only blanks gives npos for both searches and yields an empty string, so callers can
// test for blank lines with empty().
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

[[noreturn]] void Fail(const std::string& path, size_t line, const std::string& what) {
  throw SourceError{path + ":" + std::to_string(line + 1) + ": " + what};
}

}  // namespace

void Palette::Load(const std::string& path) {
  const auto lines = ReadLines(path);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = Trim(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hex;
    fields >> name >> hex;
    if (hex.size() != 7 || hex[0] != '#') Fail(path, n, "expected: name #rrggbb");
    unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    // Shifts one byte down and scales it to 0..1. For #ff8000, channel(16) is 255/255 = 1.0,
    // channel(8) is 128/255, about 0.502, and channel(0) is 0.
    const auto channel = [v](int shift) {
      return static_cast<double>((v >> shift) & 0xFF) / 255.0;
    };
    colours_[name] = {channel(16), channel(8), channel(0)};
  }
}

Rgb Palette::operator[](const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) throw SourceError{"the palette has no colour \"" + name + "\""};
  return it->second;
}

void Texts::Load(const std::string& path) {
  file_ = std::filesystem::path(path).filename().string();
  const auto lines = ReadLines(path);
  std::vector<std::string>* block = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // Tested on the untrimmed line, so an indented # is text here, unlike in the palette and shape
    // files.
    if (!line.empty() && line[0] == '#') continue;
    std::string t = Trim(line);
    if (t.size() > 2 && t.front() == '[' && t.back() == ']') {
      // A heading seen before reopens its block, and the new text is appended to what is there.
      block = &blocks_[t.substr(1, t.size() - 2)];
      continue;
    }
    // Leading blanks are dropped and a run of them collapses to one empty entry: a, blank, blank,
    // b is stored as a, "", b.
    if (t.empty()) {
      // A blank line inside a block separates paragraphs.
      if (block && !block->empty() && !block->back().empty()) block->push_back("");
      continue;
    }
    if (!block) Fail(path, n, "text outside a [block]");
    block->push_back(t);
  }
  // A separator with no paragraph after it is removed, so a block never ends in an empty line.
  for (auto& [key, text] : blocks_)
    while (!text.empty() && text.back().empty()) text.pop_back();
}

// A heading with no text under it counts as missing, so the returned list has at least one entry,
// which Line needs for front().
const std::vector<std::string>& Texts::Lines(const std::string& key) const {
  auto it = blocks_.find(key);
  if (it == blocks_.end() || it->second.empty())
    throw SourceError{file_ + " has no text [" + key + "]"};
  return it->second;
}

const std::string& Texts::Line(const std::string& key) const {
  return Lines(key).front();
}

std::map<std::string, std::string> Texts::LetterLines() const {
  std::map<std::string, std::string> texts;
  for (const std::string& line : Lines("lines")) {
    // The first space-quote pair opens the text and the last quote closes it, so quotes inside the
    // text survive. For ab "Hi", open is 2 and close is 6: the key is ab and the text is the 2
    // characters from index 4. When close equals open + 1, both searches found the same lone
    // quote.
    const size_t open = line.find(" \""), close = line.rfind('"');
    if (open == std::string::npos || close != line.size() - 1 || close <= open + 1)
      throw SourceError{file_ + ": [lines]: expected key \"text\" in: " + line};
    texts[line.substr(0, open)] = line.substr(open + 2, close - open - 2);
  }
  return texts;
}

namespace {

// The characters of a UTF-8 text, each as its own UTF-8 bytes.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    // Continuation bytes have the form 10xxxxxx, so they join the byte before them: C3 A9 becomes
    // one character of length 2. Since len starts at 1, the loop advances even on a stray
    // continuation byte.
    while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80)
      ++len;
    out.push_back(utf8.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

void CheckLetterLines(const Texts& texts, const Pictures& glyphs) {
  std::set<std::string> drawn;
  // A glyph's name is the very character it draws, so names compare directly with the output of
  // Characters. A space in a text needs a glyph too.
  for (const platform::Picture& p : glyphs) drawn.insert(p.Name);
  for (const auto& [key, text] : texts.LetterLines())
    for (const std::string& c : Characters(text))
      if (!drawn.count(c))
        throw SourceError{texts.File() + ": the text " + key + " needs the letter \"" + c +
                          "\", which no glyph draws"};
}

void Shapes::Load(const std::string& path) {
  const auto lines = ReadLines(path);
  Shape* shape = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = Trim(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string::npos) Fail(path, n, "expected: [name] width height");
      std::istringstream size(line.substr(close + 1));
      Shape s;
      if (!(size >> s.width >> s.height)) Fail(path, n, "expected: [name] width height");
      // Assignment replaces an earlier shape of the same name together with its layers. The
      // pointer refers to the stored copy, so the layer lines that follow are added there.
      shape = &(shapes_[line.substr(1, close - 1)] = s);
      continue;
    }
    if (!shape) Fail(path, n, "a layer before the first [shape]");
    ShapeLayer layer;
    std::string paint;
    fields >> paint >> layer.kind;
    // For red:glow the colour is red and the style glow. Without a colon, substr up to npos takes
    // the whole word as colour and the style falls back to shade.
    size_t colon = paint.find(':');
    layer.colour = paint.substr(0, colon);
    layer.style = colon == std::string::npos ? "shade" : paint.substr(colon + 1);
    if (layer.style != "shade" && layer.style != "flat" && layer.style != "glow" &&
        layer.style != "line" && layer.style != "soft")
      Fail(path, n, "unknown style \"" + layer.style + "\"");
    if (layer.kind == "path") {
      // Path data may contain spaces, so the rest of the line is taken whole instead of field by
      // field.
      std::getline(fields, layer.path);
      layer.path = Trim(layer.path);
      if (layer.path.empty()) Fail(path, n, "a path without data");
    } else if (layer.kind == "circle") {
      if (!(fields >> layer.a >> layer.b >> layer.c)) Fail(path, n, "expected: circle cx cy r");
    } else if (layer.kind == "ellipse") {
      if (!(fields >> layer.a >> layer.b >> layer.c >> layer.d))
        Fail(path, n, "expected: ellipse cx cy rx ry");
    } else {
      Fail(path, n, "expected path, circle or ellipse");
    }
    // Layers keep the order of the file, and one is added only after its style and geometry have
    // passed the checks above.
    shape->layers.push_back(layer);
  }
}

const Shape& Shapes::operator[](const std::string& name) const {
  auto it = shapes_.find(name);
  if (it == shapes_.end()) throw SourceError{"shapes.txt has no shape [" + name + "]"};
  return it->second;
}

}  // namespace art
