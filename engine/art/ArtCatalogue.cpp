/*
 * Turns the texts of the art files into a lookup from name to picture, and reports what it could
 * not use as lines of text. Load keeps the SVG files first, then reads the JSON files in path
 * order with a fresh Reader for each entry, and checks what the pictures refer to last. Those
 * checks call Find and Svg on the catalogue being built, so they must stay after the loops that
 * fill it. Find prefers a picture's own entry; otherwise Pieces and MatchFrom try the patterns,
 * and FillIn puts the matched words into the copy that is returned.
 */
#include "engine/art/ArtCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

namespace engine::art {

namespace {

using nlohmann::json;

// Reads one entry. A problem does not stop the reading at once, so one load can report several
// mistakes of the same entry; `ok` remembers that there was one.
struct Reader {
  std::string where;  // "frame.json: \"button\""
  std::vector<std::string>& problems;
  bool ok = true;

  // Once `ok` is false nothing sets it back, and ReadPicture then refuses the whole picture,
  // however small the mistake.
  void Problem(const std::string& what) {
    problems.push_back(where + ": " + what);
    ok = false;
  }

  // On failure `out` keeps its old value, as in Pair, so a field that could not be read stays at
  // its default.
  bool Number(const json& v, const char* what, float& out) {
    if (!v.is_number()) {
      Problem(std::string(what) + " is not a number");
      return false;
    }
    out = v.get<float>();
    return true;
  }

  bool Pair(const json& v, const char* what, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Problem(std::string(what) + " is not a pair of numbers");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  bool Colour(const json& v, Color& out) {
    // The match is against the whole text, so three-digit colours and colour names are refused. A
    // value that is not a string becomes an empty text and fails here too.
    static const std::regex hex("#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?");
    std::smatch m;
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    if (!std::regex_match(text, m, hex)) {
      Problem("tint is not \"#rrggbb\" or \"#rrggbbaa\"");
      return false;
    }
    // The six digits are read as one number and cut into bytes: "#ff8000" gives 0xff8000, so red
    // 255/255 = 1, green 128/255 = about 0.5 and blue 0. Without the last two digits alpha is 255,
    // which is opaque.
    const unsigned long rgb = std::strtoul(m[1].str().c_str(), nullptr, 16);
    const unsigned long a = m[2].matched ? std::strtoul(m[2].str().c_str(), nullptr, 16) : 255ul;
    out = {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
           static_cast<float>(rgb & 0xff) / 255.0f, static_cast<float>(a) / 255.0f};
    return true;
  }

  // One layer: a glyph's text, or an object with one source and its placing.
  bool ReadLayer(const json& v, Layer& layer) {
    if (v.is_string()) {
      layer.source = Layer::Source::Glyph;
      layer.value = v.get<std::string>();
      if (layer.value.empty()) Problem("an empty glyph");
      return !layer.value.empty();
    }
    if (!v.is_object()) {
      Problem("a layer is neither a glyph's text nor an object");
      return false;
    }
    // Counts the source fields, including those with a bad value, so that a bad value is not also
    // reported as a missing source.
    int sources = 0;
    for (const auto& [key, value] : v.items()) {
      if (key == "glyph" || key == "svg" || key == "picture") {
        ++sources;
        if (!value.is_string() || value.get<std::string>().empty()) {
          Problem("\"" + key + "\" is not a text");
          continue;
        }
        layer.source = key == "glyph" ? Layer::Source::Glyph : key == "svg" ? Layer::Source::Svg : Layer::Source::Picture;
        layer.value = value.get<std::string>();
      } else if (key == "offset") {
        Pair(value, "offset", layer.offset);
      } else if (key == "scale") {
        // A single number scales both axes alike: 0.5 becomes {0.5, 0.5}.
        if (value.is_number()) layer.scale = {value.get<float>(), value.get<float>()};
        else Pair(value, "scale", layer.scale);
      } else if (key == "rotate") {
        Number(value, "rotate", layer.rotate);
      } else if (key == "tint") {
        Colour(value, layer.tint);
      } else if (key == "flip") {
        // A value that is not a string becomes an empty text, which gets the same message as a
        // wrong one.
        const std::string f = value.is_string() ? value.get<std::string>() : std::string();
        if (f != "x" && f != "y" && f != "xy") Problem("flip is not \"x\", \"y\" or \"xy\"");
        layer.flipX = f.find('x') != std::string::npos;
        layer.flipY = f.find('y') != std::string::npos;
      } else if (key == "opacity") {
        // The value is stored before its range is checked. That does no harm, since the problem
        // makes ReadPicture drop the picture.
        if (Number(value, "opacity", layer.opacity) && (layer.opacity < 0 || layer.opacity > 1)) {
          Problem("opacity is not between 0 and 1");
        }
      } else if (key != "layers" && key != "size" && key != "fit" && key != "slice" && key != "pressed" &&
                 key != "disabled") {
        Problem("unknown field \"" + key + "\"");
      }
    }
    // True means only that there was exactly one source. Mistakes in the other fields are known by
    // `ok`, which ReadPicture looks at in the end.
    if (sources != 1) {
      Problem(sources == 0 ? "a layer without \"glyph\", \"svg\" or \"picture\"" : "a layer with more than one source");
      return false;
    }
    return true;
  }

  // Accepts three forms: a glyph's text, an object with "layers", and an object that is picture
  // and single layer at once. For the last, ReadLayer gets the same object, which is why it lets
  // the picture's own fields such as "size" and "fit" pass.
  bool ReadPicture(const json& v, Picture& picture) {
    if (v.is_string()) {
      Layer layer;
      if (!ReadLayer(v, layer)) return false;
      picture.layers.push_back(std::move(layer));
      return ok;
    }
    if (!v.is_object()) {
      Problem("a picture is neither a glyph's text nor an object");
      return false;
    }
    if (auto it = v.find("layers"); it != v.end()) {
      if (!it->is_array() || it->empty()) {
        Problem("\"layers\" is not a list of layers");
        return false;
      }
      // A bad layer is left out but the rest are still read, so their problems are reported in the
      // same load.
      for (const json& item : *it) {
        Layer layer;
        if (ReadLayer(item, layer)) picture.layers.push_back(std::move(layer));
      }
      // Beside "layers" these fields would apply to no layer, so they are refused with a message
      // that says where they belong.
      for (const char* key : {"glyph", "svg", "picture", "offset", "scale", "rotate", "tint", "flip", "opacity"}) {
        if (v.contains(key)) Problem(std::string("\"") + key + "\" beside \"layers\" (it belongs to a layer)");
      }
      // ReadLayer is not given this object, so its unknown fields must be found here. The layer
      // fields are listed again because the loop above has reported them already.
      for (const auto& [key, value] : v.items()) {
        if (key != "layers" && key != "size" && key != "fit" && key != "slice" && key != "pressed" && key != "disabled" &&
            key != "glyph" && key != "svg" && key != "picture" && key != "offset" && key != "scale" && key != "rotate" &&
            key != "tint" && key != "flip" && key != "opacity") {
          Problem("unknown field \"" + key + "\"");
        }
      }
    } else {
      Layer layer;
      if (ReadLayer(v, layer)) picture.layers.push_back(std::move(layer));
    }
    if (auto it = v.find("size"); it != v.end()) {
      // Zero is refused because a size of zero is the default and stands for the first layer's own
      // size.
      if (Pair(*it, "size", picture.size) && (picture.size.x <= 0 || picture.size.y <= 0)) Problem("size is not positive");
    }
    if (auto it = v.find("fit"); it != v.end()) {
      const std::string f = it->is_string() ? it->get<std::string>() : std::string();
      if (f == "contain") picture.fit = Fit::Contain;
      else if (f == "stretch") picture.fit = Fit::Stretch;
      else Problem("fit is not \"contain\" or \"stretch\"");
    }
    if (auto it = v.find("slice"); it != v.end()) {
      bool good = it->is_array() && it->size() == 4;
      // Stops at the first bad number. The borders stored before it do not matter, since the
      // problem drops the picture.
      for (std::size_t i = 0; good && i < 4; ++i) {
        good = (*it)[i].is_number() && (*it)[i].get<float>() >= 0;
        if (good) picture.slice[i] = (*it)[i].get<float>();
      }
      if (!good) Problem("slice is not four numbers of zero or more");
    }
    for (const char* key : {"pressed", "disabled"}) {
      if (auto it = v.find(key); it != v.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
          Problem(std::string("\"") + key + "\" is not a picture's name");
          continue;
        }
        (std::string_view(key) == "pressed" ? picture.pressed : picture.disabled) = it->get<std::string>();
      }
    }
    return ok && !picture.layers.empty();
  }
};

// A pattern's pieces: fixed texts and wildcards (with a word, or "*").
struct Piece {
  bool wild = false;
  std::string text;  // the fixed text, or the wildcard's word (empty for "*")
};

// Cuts a pattern at its wildcards: "Table{n} Wooden" becomes the text "Table", the wildcard "n"
// and the text " Wooden". A "{" without a closing "}" is an ordinary character, and "{}" acts like
// "*" because its word is empty.
std::vector<Piece> Pieces(std::string_view pattern) {
  std::vector<Piece> out;
  std::string fixed;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::size_t close = std::string_view::npos;
    if (c == '{') close = pattern.find('}', i);
    if (c == '*' || (c == '{' && close != std::string_view::npos)) {
      // The text gathered so far goes out before the wildcard to keep the order; the exchange also
      // empties `fixed` for the next run.
      if (!fixed.empty()) out.push_back({false, std::exchange(fixed, {})});
      Piece w{true, {}};
      if (c == '{') {
        w.text = std::string(pattern.substr(i + 1, close - i - 1));
        // Moves to the closing brace, and the loop's own step then passes it.
        i = close;
      }
      out.push_back(std::move(w));
    } else {
      fixed.push_back(c);
    }
  }
  if (!fixed.empty()) out.push_back({false, fixed});
  return out;
}

// Matches the pieces from `at` on against all of `name`, going back to try a longer run when the
// rest fails. `words` may be null when only the answer matters.
bool MatchFrom(const std::vector<Piece>& pieces, std::size_t at, std::string_view name,
               std::map<std::string, std::string>* words) {
  if (at == pieces.size()) return name.empty();
  const Piece& p = pieces[at];
  if (!p.wild) {
    if (name.substr(0, p.text.size()) != p.text) return false;
    return MatchFrom(pieces, at + 1, name.substr(p.text.size()), words);
  }
  // Tries the shortest run first, the empty one included: "{a}{b}" on "xy" gives a = "" and b =
  // "xy".
  for (std::size_t take = 0; take <= name.size(); ++take) {
    if (MatchFrom(pieces, at + 1, name.substr(take), words)) {
      // Written only after the rest has matched, so failed tries leave nothing behind. The earlier
      // pieces write last: with "{a}-{a}" on "x-y" the word keeps its first match, "x".
      if (words != nullptr && !p.text.empty()) (*words)[p.text] = std::string(name.substr(0, take));
      return true;
    }
  }
  return false;
}

// Replaces each "{word}" by its match. The search goes on behind the inserted value, so a value
// that contains its own mark cannot make the loop endless. Marks without a matched word stay as
// they are.
std::string FillIn(std::string text, const std::map<std::string, std::string>& words) {
  for (const auto& [word, value] : words) {
    const std::string mark = "{" + word + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// Looks only inside the first <svg> tag, so sizes on inner elements are not taken. The viewBox
// comes first: "0 0 64 32" gives 64 by 32. Otherwise width and height must both be there, and a
// unit after the number is ignored. Zero means that neither was found.
Vector2 ReadSvgSize(const std::string& text) {
  static const std::regex root("<svg\\b[^>]*>", std::regex::icase);
  std::smatch tag;
  if (!std::regex_search(text, tag, root)) return {};
  const std::string head = tag.str();
  static const std::regex viewBox(
      "viewBox\\s*=\\s*[\"']\\s*([-0-9.eE]+)[\\s,]+([-0-9.eE]+)[\\s,]+([0-9.eE]+)[\\s,]+([0-9.eE]+)\\s*[\"']");
  std::smatch m;
  if (std::regex_search(head, m, viewBox)) return {std::strtof(m[3].str().c_str(), nullptr), std::strtof(m[4].str().c_str(), nullptr)};
  static const std::regex width("\\bwidth\\s*=\\s*[\"']\\s*([0-9.]+)"), height("\\bheight\\s*=\\s*[\"']\\s*([0-9.]+)");
  std::smatch w, h;
  if (std::regex_search(head, w, width) && std::regex_search(head, h, height)) {
    return {std::strtof(w[1].str().c_str(), nullptr), std::strtof(h[1].str().c_str(), nullptr)};
  }
  return {};
}

}  // namespace

bool ArtCatalogue::Match(std::string_view pattern, std::string_view name, std::map<std::string, std::string>* words) {
  return MatchFrom(Pieces(pattern), 0, name, words);
}

ArtCatalogue ArtCatalogue::Load(const std::vector<File>& files, std::vector<std::string>& problems) {
  ArtCatalogue art;
  std::vector<const File*> areas;
  for (const File& f : files) {
    // More than 8 characters, so that something stands between "svg/" and ".svg"; this also keeps
    // substr within the path.
    if (f.path.rfind("svg/", 0) == 0 && f.path.size() > 8 && f.path.substr(f.path.size() - 4) == ".svg") {
      const Vector2 size = ReadSvgSize(f.text);
      if (size.x <= 0 || size.y <= 0) problems.push_back(f.path + ": no viewBox or width and height on its <svg>");
      // Kept even without a size. The key drops the leading "svg/", which is the form in which
      // layers name the file.
      art.svgs_[f.path.substr(4)] = {f.text, size};
    } else if (f.path.size() > 5 && f.path.substr(f.path.size() - 5) == ".json") {
      areas.push_back(&f);
    }
  }
  // Path order makes the result independent of the order of `files`: it decides which of two equal
  // names is kept and which pattern wins a tie.
  std::sort(areas.begin(), areas.end(), [](const File* a, const File* b) { return a->path < b->path; });
  std::map<std::string, std::string> whereDefined;
  for (const File* f : areas) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // object and so is caught by the next test.
    const json doc = json::parse(f->text, nullptr, false);
    if (!doc.is_object()) {
      problems.push_back(f->path + ": not a JSON object");
      continue;
    }
    for (const auto& [key, value] : doc.items()) {
      if (key != "pictures" && key != "patterns") problems.push_back(f->path + ": unknown field \"" + key + "\"");
    }
    if (auto it = doc.find("pictures"); it != doc.end()) {
      if (!it->is_object()) problems.push_back(f->path + ": \"pictures\" is not an object of names");
      else {
        for (const auto& [name, value] : it->items()) {
          Reader reader{f->path + ": \"" + name + "\"", problems};
          Picture picture;
          picture.area = f->path;
          // A refused picture is not entered in whereDefined, so a later file can still define the
          // name.
          if (!reader.ReadPicture(value, picture)) continue;
          if (auto seen = whereDefined.find(name); seen != whereDefined.end()) {
            problems.push_back(f->path + ": \"" + name + "\" is in " + seen->second + " already");
            continue;
          }
          whereDefined[name] = f->path;
          art.pictures_.emplace(name, std::move(picture));
        }
      }
    }
    if (auto it = doc.find("patterns"); it != doc.end()) {
      if (!it->is_array()) problems.push_back(f->path + ": \"patterns\" is not a list");
      else {
        for (const json& entry : *it) {
          const std::string match = entry.is_object() && entry.contains("match") && entry["match"].is_string()
                                        ? entry["match"].get<std::string>()
                                        : std::string();
          Reader reader{f->path + ": pattern \"" + match + "\"", problems};
          if (match.empty() || !entry.contains("picture")) {
            reader.Problem("a pattern needs a \"match\" text and a \"picture\"");
            continue;
          }
          // An unknown field here clears the same `ok` that ReadPicture returns, so it costs the
          // whole pattern.
          for (const auto& [key, value] : entry.items()) {
            if (key != "match" && key != "picture") reader.Problem("unknown field \"" + key + "\"");
          }
          Pattern pattern;
          pattern.match = match;
          pattern.picture.area = f->path;
          if (!reader.ReadPicture(entry["picture"], pattern.picture)) continue;
          // Counts the characters outside wildcards, by which Find ranks the patterns: "Table{n}
          // Wooden" has 5 + 7 = 12.
          for (const Piece& p : Pieces(match)) pattern.fixed += p.wild ? 0 : p.text.size();
          art.patterns_.push_back(std::move(pattern));
        }
      }
    }
  }
  // What the pictures name must be there: SVG files, and pictures named without a pattern's word.
  auto check = [&](const std::string& where, const Picture& p) {
    for (const Layer& l : p.layers) {
      // A text with "{" gets its final form only when a name is looked up, so it cannot be checked
      // here.
      const bool word = l.value.find('{') != std::string::npos;
      if (l.source == Layer::Source::Svg && !word && art.Svg(l.value) == nullptr) {
        problems.push_back(where + ": no file svg/" + l.value);
      }
      if (l.source == Layer::Source::Picture && !word && !art.Find(l.value)) {
        problems.push_back(where + ": no picture \"" + l.value + "\"");
      }
    }
    for (const std::string* other : {&p.pressed, &p.disabled}) {
      if (!other->empty() && other->find('{') == std::string::npos && !art.Find(*other)) {
        problems.push_back(where + ": no picture \"" + *other + "\"");
      }
    }
  };
  for (const auto& [name, p] : art.pictures_) check(p.area + ": \"" + name + "\"", p);
  for (const Pattern& p : art.patterns_) check(p.picture.area + ": pattern \"" + p.match + "\"", p.picture);
  // A picture made of itself would never end.
  for (const auto& [name, p] : art.pictures_) {
    // Follows the layers from this picture with a list of names still to visit. If A draws B and B
    // draws A, the walk from A takes B, then meets A again and reports it. `seen` ends loops that
    // do not pass through the starting name; those are reported from their own members.
    std::set<std::string> seen{name};
    std::vector<std::string> todo;
    for (const Layer& l : p.layers) {
      if (l.source == Layer::Source::Picture) todo.push_back(l.value);
    }
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (next == name) {
        problems.push_back(p.area + ": \"" + name + "\" is made of itself");
        break;
      }
      if (!seen.insert(next).second) continue;
      // Find also resolves names that only a pattern has, so a loop that runs through a pattern is
      // followed too.
      if (auto found = art.Find(next)) {
        for (const Layer& l : found->layers) {
          if (l.source == Layer::Source::Picture) todo.push_back(l.value);
        }
      }
    }
  }
  return art;
}

// Returns a copy in either case, so a caller may change it without touching the catalogue.
std::optional<Picture> ArtCatalogue::Find(std::string_view name) const {
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  const Pattern* best = nullptr;
  std::map<std::string, std::string> bestWords;
  for (const Pattern& p : patterns_) {
    // Skips patterns that could not win, before the costlier match. "Not more" rather than "less"
    // keeps the earlier one on a tie: of "Table*" (5) and "Table{n} Wooden" (12) the second wins
    // wherever both match.
    if (best != nullptr && p.fixed <= best->fixed) continue;
    std::map<std::string, std::string> words;
    if (Match(p.match, name, &words)) {
      best = &p;
      bestWords = std::move(words);
    }
  }
  if (best == nullptr) return std::nullopt;
  // The words go into a copy, because the stored pattern must keep its marks for the next name.
  Picture picture = best->picture;
  for (Layer& l : picture.layers) l.value = FillIn(l.value, bestWords);
  picture.pressed = FillIn(picture.pressed, bestWords);
  picture.disabled = FillIn(picture.disabled, bestWords);
  return picture;
}

// The pointer leads into the catalogue's own map, so it must not outlive the catalogue.
const std::string* ArtCatalogue::Svg(std::string_view path) const {
  auto it = svgs_.find(path);
  return it == svgs_.end() ? nullptr : &it->second.text;
}

Vector2 ArtCatalogue::SvgSize(std::string_view path) const {
  auto it = svgs_.find(path);
  return it == svgs_.end() ? Vector2{} : it->second.size;
}

}  // namespace engine::art
