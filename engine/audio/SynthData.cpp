/*
 * Turns JSON texts of effects and music into Sound data in a Library, ready for rendering.
 * ReadEffects and ReadMusic parse through ReadDocument, then build one entry at a time; the first
 * bad value in an entry throws, its message goes to the library's errors, and the next entry is
 * still read. An effect is a list of layers, each repeated as events at stated times, while a loop
 * lays named patterns on a grid of equal steps. Both kinds share the readers for voices, pitches
 * and echoes, and both seed their noise from the entry's name, so the same data renders the same
 * samples.
 */
#include "engine/audio/SynthData.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine::synth {

namespace {

using nlohmann::json;

// A type of its own lets the per-entry handlers catch bad data alone; other exceptions pass
// through them.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The path in `where` grows as the readers descend, giving messages such as "zap.layers[0].freq:
// is not a frequency above 0". Being noreturn, it also lets WaveNamed end without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw DataError(where + ": " + what); }

double Number(const json& j, const std::string& where) {
  if (!j.is_number()) Fail(where, "is not a number");
  const double v = j.get<double>();
  if (!std::isfinite(v)) Fail(where, "is not a finite number");
  return v;
}

double NonNegative(const json& j, const std::string& where) {
  const double v = Number(j, where);
  if (v < 0) Fail(where, "is negative");
  return v;
}

// Hands its argument back so the check can sit inside a range-for. The result refers to the
// caller's value, which must outlive the loop.
const json& ObjectOf(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "is not an object");
  return j;
}

// Mixes the salt into the start value, then folds in the text byte by byte, wrapping at 32 bits.
// The unsigned char cast gives the same seed whether the platform's char is signed or not. A
// result of 0 becomes 1, so 0 is never returned.
std::uint32_t Hash(std::string_view text, std::uint32_t salt) {
  std::uint32_t h = 2166136261u ^ salt;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h != 0 ? h : 1;
}

Wave WaveNamed(const json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, "is not a wave name");
  const std::string name = j.get<std::string>();
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  Fail(where, "\"" + name + "\" is not one of sine, square, triangle, saw, noise");
}

// Reads one voice member into `v`; false when `name` is not a voice member.
bool ReadVoiceMember(const std::string& name, const json& value, const std::string& where, Voice& v) {
  struct FloatField {
    const char* name;
    float Voice::*member;
    bool nonNegative;
  };
  // The flag marks members that refuse a negative value; slides, jumps, vibrato depth and sweeps
  // may go either way. No upper limit is checked here: the renderer clamps duty and resonance
  // itself. A new float member of Voice needs a row here before data can set it.
  static const FloatField kFields[] = {
      {"duty", &Voice::duty, true},         {"dutySweep", &Voice::dutySweep, false},
      {"slide", &Voice::slide, false},      {"slideAccel", &Voice::slideAccel, false},
      {"jump", &Voice::jump, false},        {"jumpAt", &Voice::jumpAt, true},
      {"vibrato", &Voice::vibrato, false},  {"vibratoRate", &Voice::vibratoRate, true},
      {"vibratoDelay", &Voice::vibratoDelay, true}, {"minFreq", &Voice::minFreq, true},
      {"attack", &Voice::attack, true},     {"decay", &Voice::decay, true},
      {"sustain", &Voice::sustain, true},   {"release", &Voice::release, true},
      {"lowpass", &Voice::lowpass, true},   {"lowpassSweep", &Voice::lowpassSweep, false},
      {"resonance", &Voice::resonance, true}, {"highpass", &Voice::highpass, true},
      {"volume", &Voice::volume, true},
  };
  if (name == "wave") {
    v.wave = WaveNamed(value, where);
    return true;
  }
  for (const FloatField& f : kFields) {
    if (name != f.name) continue;
    v.*f.member = static_cast<float>(f.nonNegative ? NonNegative(value, where) : Number(value, where));
    return true;
  }
  return false;
}

// A string is read as a note name and a number as Hz, so "A4" and 440 give the same pitch. The
// result is above 0, which leaves 0 free for callers to mean that no pitch was given.
double Pitch(const json& value, const std::string& where) {
  if (value.is_string()) {
    double hz = 0;
    if (!NoteFrequency(value.get<std::string>(), hz)) Fail(where, "\"" + value.get<std::string>() + "\" is not a note");
    return hz;
  }
  const double hz = Number(value, where);
  if (hz <= 0) Fail(where, "is not a frequency above 0");
  return hz;
}

// The delay is written in units of `delayUnit` seconds: effects pass 1, loops pass the length of a
// step, so a delay of 3 on 0.125 s steps becomes 0.375 s.
Echo ReadEcho(const json& j, const std::string& where, double delayUnit) {
  Echo echo;
  for (const auto& [name, value] : ObjectOf(j, where).items()) {
    const std::string at = where + "." + name;
    if (name == "delay") echo.delay = NonNegative(value, at) * delayUnit;
    else if (name == "feedback") echo.feedback = static_cast<float>(NonNegative(value, at));
    else if (name == "mix") echo.mix = static_cast<float>(NonNegative(value, at));
    else Fail(at, "is not an echo member");
  }
  // Compared as floats, so a written 0.95 rounds to the same value as the limit and is accepted.
  // Staying below 1 makes each echo weaker than the one before.
  if (echo.feedback > 0.95f) Fail(where + ".feedback", "is above 0.95");
  return echo;
}

// ---------------------------------------------------------------- effects

void ReadLayer(const json& j, const std::string& key, std::size_t index, const std::string& where, Sound& sound) {
  // One voice is shared by all the repeats of the layer; the events differ only in start, pitch,
  // velocity and seed.
  auto voice = std::make_shared<Voice>();
  double freq = 0;
  double at = 0, hold = 0, every = 0, step = 0, fade = 1;
  int repeat = 1;
  std::vector<double> pitches;
  for (const auto& [name, value] : ObjectOf(j, where).items()) {
    const std::string m = where + "." + name;
    // Voice members sit beside the layer's own in the same object, so they are tried first and the
    // names below must not clash with them.
    if (ReadVoiceMember(name, value, m, *voice)) continue;
    // Both names fill the same variable. The JSON library walks object members in key order, so
    // "note" wins when both are given.
    if (name == "freq" || name == "note") freq = Pitch(value, m);
    else if (name == "at") at = NonNegative(value, m);
    else if (name == "hold") hold = NonNegative(value, m);
    else if (name == "every") every = NonNegative(value, m);
    else if (name == "step") step = Number(value, m);
    else if (name == "fade") fade = NonNegative(value, m);
    else if (name == "repeat") {
      const double n = Number(value, m);
      // Checked while still a double: 2.5 fails the floor test, and the range test comes before
      // the cast to int.
      if (n < 1 || n > 256 || n != std::floor(n)) Fail(m, "is not a count from 1 to 256");
      repeat = static_cast<int>(n);
    } else if (name == "pitches") {
      if (!value.is_array() || value.empty()) Fail(m, "is not a list of semitones");
      for (std::size_t i = 0; i < value.size(); ++i) pitches.push_back(Number(value[i], m + "[" + std::to_string(i) + "]"));
    } else {
      Fail(m, "is not a layer member");
    }
  }
  // These checks wait until the whole object is read, since members are not visited in the order
  // they were written.
  if (freq <= 0) Fail(where, "has no \"freq\" or \"note\"");
  if (repeat > 1 && every <= 0) Fail(where, "repeats without \"every\"");
  // `hold` counts from the end of the decay, not from the start of the note. With the default
  // attack of 0.005 and decay of 0.1, a hold of 0.2 gives a gate of 0.305 s, and the release
  // follows it.
  const double gate = voice->attack + voice->decay + hold;
  float velocity = 1;
  for (int r = 0; r < repeat; ++r) {
    Event e;
    e.voice = voice;
    e.start = at + r * every;
    e.gate = gate;
    // The steady step and the cycling list add up. With step 12, pitches [0, 7] and repeat 4, the
    // offsets are 0, 19, 24 and 43 semitones.
    double semis = step * r;
    if (!pitches.empty()) semis += pitches[static_cast<std::size_t>(r) % pitches.size()];
    e.freq = freq * std::exp2(semis / 12.0);
    e.velocity = velocity;
    // Repeats stop at 256, below the 977 between layers, so neighbouring layers do not share
    // salts. Changing this formula changes how existing noise effects sound.
    e.seed = Hash(key, static_cast<std::uint32_t>(index * 977 + static_cast<std::size_t>(r)));
    sound.events.push_back(e);
    // Applied after the event is stored, so the first repeat has full velocity: a fade of 0.5
    // gives 1, 0.5, 0.25.
    velocity *= static_cast<float>(fade);
  }
}

// The length is taken from the data, not worked out from the layers. Events that run past it are
// cut by the renderer, or wrapped to the start when the effect loops.
std::shared_ptr<const Sound> ReadEffect(const std::string& key, const json& j) {
  const std::string where = key;
  auto sound = std::make_shared<Sound>();
  bool hasLayers = false;
  for (const auto& [name, value] : ObjectOf(j, where).items()) {
    const std::string m = where + "." + name;
    if (name == "length") sound->length = NonNegative(value, m);
    else if (name == "gain") sound->gain = static_cast<float>(NonNegative(value, m));
    else if (name == "loop") {
      if (!value.is_boolean()) Fail(m, "is not true or false");
      sound->loops = value.get<bool>();
    } else if (name == "echo") sound->echo = ReadEcho(value, m, 1.0);
    else if (name == "layers") {
      if (!value.is_array() || value.empty()) Fail(m, "is not a list of layers");
      hasLayers = true;
      for (std::size_t i = 0; i < value.size(); ++i) {
        ReadLayer(value[i], key, i, m + "[" + std::to_string(i) + "]", *sound);
      }
    } else {
      Fail(m, "is not an effect member");
    }
  }
  // A written length of 0 passes NonNegative and is caught here together with a missing one.
  if (!(sound->length > 0)) Fail(where, "has no \"length\" above 0");
  if (!hasLayers) Fail(where, "has no \"layers\"");
  return sound;
}

// ---------------------------------------------------------------- music

using Instruments = std::map<std::string, std::pair<std::shared_ptr<const Voice>, double>>;  // voice, own pitch

// Adds to `into`, replacing an instrument of the same name as a whole: members left out fall back
// to the Voice defaults, not to the replaced instrument. A pitch of 0 is allowed and means the
// instrument can play notes but cannot be struck with x or X.
void ReadInstruments(const json& j, const std::string& where, Instruments& into) {
  for (const auto& [name, value] : ObjectOf(j, where).items()) {
    const std::string at = where + "." + name;
    auto voice = std::make_shared<Voice>();
    double freq = 0;
    for (const auto& [member, v] : ObjectOf(value, at).items()) {
      const std::string m = at + "." + member;
      if (ReadVoiceMember(member, v, m, *voice)) continue;
      if (member == "freq" || member == "note") freq = Pitch(v, m);
      else Fail(m, "is not an instrument member");
    }
    into[name] = {voice, freq};
  }
}

// One step of a pattern: the pitches starting there, a hold, or nothing.
struct Step {
  enum Kind { Rest, Hold, Notes } kind = Rest;
  std::vector<double> freqs;  // 0: the instrument's own pitch
  float velocity = 1;
};

// Splits on white space, one step per token. "C4+E4 - | x ." gives four steps: a chord of two
// notes, a hold, a soft strike and a rest.
std::vector<Step> ReadPattern(const std::string& text, const std::string& where) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    // A bar line is only for the reader's eye and takes no time.
    if (token == "|") continue;
    Step s;
    if (token == ".") s.kind = Step::Rest;
    else if (token == "-") s.kind = Step::Hold;
    else if (token == "x" || token == "X") {
      s.kind = Step::Notes;
      s.freqs.push_back(0);
      s.velocity = token == "x" ? 0.7f : 1.0f;
    } else {
      s.kind = Step::Notes;
      std::size_t from = 0;
      // The test includes the end of the token so that a trailing plus is refused: in "C4+" the
      // second pass starts at 3, reads an empty note and fails.
      while (from <= token.size()) {
        const std::size_t plus = token.find('+', from);
        const std::string note = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        double hz = 0;
        if (!NoteFrequency(note, hz)) Fail(where, "\"" + token + "\" is not a note, a chord, x, X, - or .");
        s.freqs.push_back(hz);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    steps.push_back(std::move(s));
  }
  if (steps.empty()) Fail(where, "has no steps");
  return steps;
}

// The steps are the patterns named by "play", copied one after another, so a hold that opens one
// pattern prolongs the last note of the pattern before it.
struct Track {
  std::shared_ptr<const Voice> voice;
  double ownFreq = 0;
  float volume = 1;
  float echo = 0;
  double transpose = 0;
  std::vector<Step> steps;
};

// Takes the instruments by value: the loop's own are merged into this copy and cannot leak into
// the next loop.
std::shared_ptr<const Sound> ReadLoop(const std::string& key, const json& j, Instruments instruments) {
  const std::string where = key;
  ObjectOf(j, where);
  double tempo = 0;
  int perBeat = 4;
  auto sound = std::make_shared<Sound>();
  sound->loops = true;
  // The instruments and patterns first: the tracks name them.
  if (j.contains("instruments")) ReadInstruments(j["instruments"], where + ".instruments", instruments);
  std::map<std::string, std::vector<Step>> patterns;
  if (j.contains("patterns")) {
    for (const auto& [name, value] : ObjectOf(j["patterns"], where + ".patterns").items()) {
      const std::string at = where + ".patterns." + name;
      if (!value.is_string()) Fail(at, "is not a text of steps");
      patterns[name] = ReadPattern(value.get<std::string>(), at);
    }
  }
  std::vector<Track> tracks;
  // Kept for later, because its delay is counted in steps and the step length needs both tempo and
  // steps. It points into `j`, which outlives this call.
  const json* echo = nullptr;
  for (const auto& [name, value] : j.items()) {
    const std::string m = where + "." + name;
    if (name == "instruments" || name == "patterns") continue;
    if (name == "tempo") tempo = NonNegative(value, m);
    else if (name == "steps") {
      const double n = Number(value, m);
      if (n < 1 || n > 16 || n != std::floor(n)) Fail(m, "is not a count from 1 to 16");
      perBeat = static_cast<int>(n);
    } else if (name == "gain") sound->gain = static_cast<float>(NonNegative(value, m));
    else if (name == "echo") echo = &value;
    else if (name == "tracks") {
      if (!value.is_array() || value.empty()) Fail(m, "is not a list of tracks");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = m + "[" + std::to_string(i) + "]";
        Track t;
        bool played = false;
        for (const auto& [member, v] : ObjectOf(value[i], at).items()) {
          const std::string tm = at + "." + member;
          if (member == "instrument") {
            if (!v.is_string()) Fail(tm, "is not an instrument name");
            auto it = instruments.find(v.get<std::string>());
            if (it == instruments.end()) Fail(tm, "\"" + v.get<std::string>() + "\" is not an instrument");
            t.voice = it->second.first;
            t.ownFreq = it->second.second;
          } else if (member == "volume") t.volume = static_cast<float>(NonNegative(v, tm));
          else if (member == "echo") t.echo = static_cast<float>(NonNegative(v, tm));
          else if (member == "transpose") t.transpose = Number(v, tm);
          else if (member == "play") {
            if (!v.is_string()) Fail(tm, "is not a text of pattern names");
            std::istringstream names(v.get<std::string>());
            std::string p;
            while (names >> p) {
              auto it = patterns.find(p);
              if (it == patterns.end()) Fail(tm, "\"" + p + "\" is not a pattern");
              // A pattern may be named more than once: "a a b" appends a twice, then b.
              t.steps.insert(t.steps.end(), it->second.begin(), it->second.end());
            }
            // ReadPattern refuses empty patterns, so this is false only when the text names none.
            // The division by a track's step count further down relies on that.
            played = !t.steps.empty();
          } else {
            Fail(tm, "is not a track member");
          }
        }
        if (!t.voice) Fail(at, "has no \"instrument\"");
        if (!played) Fail(at, "plays no pattern");
        tracks.push_back(std::move(t));
      }
    } else {
      Fail(m, "is not a loop member");
    }
  }
  if (!(tempo > 0)) Fail(where, "has no \"tempo\" above 0");
  if (tracks.empty()) Fail(where, "has no \"tracks\"");
  // Tempo is in beats per minute: 120 with 4 steps to the beat gives 60 / 120 / 4 = 0.125 s a
  // step.
  const double stepSeconds = 60.0 / tempo / perBeat;
  if (echo != nullptr) sound->echo = ReadEcho(*echo, where + ".echo", stepSeconds);

  std::size_t total = 0;
  // The longest track sets the loop's length and shorter ones repeat to fill it. They must divide
  // it evenly: beside 64 steps, 16 fits four times, but 24 leaves 16 over and is refused.
  for (const Track& t : tracks) total = std::max(total, t.steps.size());
  sound->length = static_cast<double>(total) * stepSeconds;
  for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
    const Track& t = tracks[ti];
    const std::size_t n = t.steps.size();
    if (total % n != 0) {
      Fail(where + ".tracks[" + std::to_string(ti) + "]",
           "is " + std::to_string(n) + " steps, which does not fit the loop's " + std::to_string(total));
    }
    // Each note sounds from its step until the next step that is not a hold.
    for (std::size_t s = 0; s < total; ++s) {
      const Step& step = t.steps[s % n];
      if (step.kind != Step::Notes) continue;
      // Counts the note's own step plus the holds after it, so "C4 - - ." lasts 3 steps. Holds are
      // followed across a repeat of a shorter track but not past the loop's end, so a hold on the
      // first step does not extend the last note over the seam.
      std::size_t held = 1;
      while (s + held < total && t.steps[(s + held) % n].kind == Step::Hold) ++held;
      for (std::size_t k = 0; k < step.freqs.size(); ++k) {
        // A 0 stands for a strike with x or X, which sounds the instrument's own pitch.
        // Transposing below applies to it as well.
        double freq = step.freqs[k] > 0 ? step.freqs[k] : t.ownFreq;
        if (freq <= 0) Fail(where + ".tracks[" + std::to_string(ti) + "]", "strikes an instrument without a \"freq\"");
        freq *= std::exp2(t.transpose / 12.0);
        Event e;
        e.voice = t.voice;
        e.start = static_cast<double>(s) * stepSeconds;
        e.gate = static_cast<double>(held) * stepSeconds;
        e.freq = freq;
        e.velocity = t.volume * step.velocity;
        e.echoSend = t.echo;
        // Track, step and chord position go into the salt, so a noise voice does not simply repeat
        // the same noise on each strike.
        e.seed = Hash(key, static_cast<std::uint32_t>(ti * 100003 + s * 7 + k));
        sound->events.push_back(e);
      }
    }
  }
  return sound;
}

// Parses the text and hands the document to `readAll` only if it is an object. Only JSON library
// errors from the parse are caught here, so `readAll` has to catch DataError itself.
template <class ReadAll>
void ReadDocument(std::string_view text, Library& into, const char* what, ReadAll readAll) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    into.errors.push_back(std::string(what) + ": " + e.what());
    return;
  }
  if (!doc.is_object()) {
    into.errors.push_back(std::string(what) + ": is not an object");
    return;
  }
  readAll(doc);
}

}  // namespace

void ReadEffects(std::string_view text, Library& into) {
  ReadDocument(text, into, "effects", [&into](const json& doc) {
    for (const auto& [key, value] : doc.items()) {
      try {
        // The right side runs before the entry is looked up, so a throw adds nothing under this
        // key and leaves a sound already stored there as it was.
        into.sounds[key] = ReadEffect(key, value);
      } catch (const DataError& e) {
        into.errors.push_back(e.what());
      }
    }
  });
}

void ReadMusic(std::string_view text, Library& into) {
  ReadDocument(text, into, "music", [&into](const json& doc) {
    Instruments shared;
    // Any loop may name a shared instrument, so an error here gives up the whole music text
    // instead of reporting it again for each loop.
    try {
      for (const auto& [name, value] : doc.items()) {
        if (name == "instruments") ReadInstruments(value, "instruments", shared);
        else if (name != "loops") Fail(name, "is not a member of the music (instruments, loops)");
      }
    } catch (const DataError& e) {
      into.errors.push_back(e.what());
      return;
    }
    // The contains test must come first: indexing a const JSON object with a missing key is
    // undefined behaviour.
    if (!doc.contains("loops") || !doc["loops"].is_object()) {
      into.errors.push_back("music: has no \"loops\" object");
      return;
    }
    for (const auto& [key, value] : doc["loops"].items()) {
      try {
        into.sounds[key] = ReadLoop(key, value, shared);
      } catch (const DataError& e) {
        into.errors.push_back(e.what());
      }
    }
  });
}

}  // namespace engine::synth
