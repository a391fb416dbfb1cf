// The folders form layers: each may include its own headers and those of
// the folders it builds on (and what they build on), never a header of a
// folder above it. The layers are the block marked "layers" in
// docs/architecture.md, so the graph written there is the one the code has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// folder -> the folders it builds on directly.
using Layers = std::map<std::string, std::set<std::string>>;

// One finding as finished text. Parsing and checking append findings and carry on instead of
// stopping, so one run reports everything. The tests compare these texts, so their wording and
// order matter.
struct Problem {
  std::string text;
};

// Reads the "layers" block of a markdown text: one "folder: below below ..."
// line per folder, "#" starting a comment.
Layers ParseLayers(const std::string& markdown, std::vector<Problem>& problems) {
  Layers layers;
  std::istringstream in(markdown);
  std::string line;
  bool inside = false;
  // Stays true once the block was seen, which tells a missing block from an empty one after the
  // loop.
  bool found = false;
  while (std::getline(in, line)) {
    if (!inside) {
      // The fence must start in the first column. Only the first block counts, because the loop
      // ends at its closing fence.
      if (line.rfind("```layers", 0) == 0) inside = found = true;
      continue;
    }
    if (line.rfind("```", 0) == 0) break;
    // The comment is cut before the blank check, so a line holding nothing but a comment is
    // skipped instead of being reported for its missing colon.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      problems.push_back({"a layer line without ':': " + line});
      continue;
    }
    // Reading through a stream drops the spaces around the name, so "engine/ui : engine" still
    // gives "engine/ui".
    std::istringstream name(line.substr(0, colon));
    std::string folder;
    name >> folder;
    // The lookup creates the entry even when nothing follows the colon, so "engine:" is a layer
    // that builds on nothing. A folder listed twice gets the union of both lines.
    auto& below = layers[folder];
    std::istringstream deps(line.substr(colon + 1));
    for (std::string dep; deps >> dep;) below.insert(dep);
  }
  if (!found) problems.push_back({"no ```layers block"});
  // These checks wait until the whole block is read, so a folder may build on one that is listed
  // further down.
  for (const auto& [folder, below] : layers) {
    // A nested folder is part of its parent; only the engine's modules are
    // layers inside a folder.
    if (folder.find('/') != std::string::npos && folder.rfind("engine/", 0) != 0) {
      problems.push_back({folder + " is a layer inside a folder: give it a top-level folder"});
    }
    for (const auto& dep : below) {
      if (layers.count(dep) == 0) problems.push_back({folder + " builds on " + dep + ", which is not a layer"});
    }
  }
  return layers;
}

// Every folder a folder may include from: itself and all below it. A cycle
// is a problem.
std::map<std::string, std::set<std::string>> Reachable(const Layers& layers, std::vector<Problem>& problems) {
  // Walks the graph once from each layer with a set of its own. With "engine/ui: engine" and
  // "frame: engine/ui", the walk from frame takes up engine/ui, then engine, and ends with engine,
  // engine/ui and frame.
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [start, unused] : layers) {
    // Every layer gets an entry here, even one without dependencies. CheckIncludes relies on that
    // when it calls at() for a layer.
    std::set<std::string>& seen = out[start];
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
      const std::string folder = todo.back();
      todo.pop_back();
      auto it = layers.find(folder);
      // A name that is not a layer has nothing further to follow; ParseLayers has already reported
      // it.
      if (it == layers.end()) continue;
      for (const auto& dep : it->second) {
        // The start is not in the set yet, so meeting it here means a path led back to it. If
        // frame and engine/physics build on each other, the walk from frame reports frame and the
        // walk from engine/physics reports engine/physics.
        if (dep == start) problems.push_back({"the layers go round in a circle through " + start});
        // Only a folder seen for the first time is queued, which also makes the walk end when
        // there is a cycle.
        if (seen.insert(dep).second) todo.push_back(dep);
      }
    }
    seen.insert(start);
  }
  return out;
}

// The layer a path (relative to the root, with '/') belongs to: the longest
// layer name it starts with.
std::optional<std::string> LayerOf(const Layers& layers, const std::string& path) {
  std::optional<std::string> best;
  // "engine/ui/Text.h" starts with both "engine/" and "engine/ui/", and the longer name wins. The
  // added slash keeps a folder such as "engine2" from counting as engine. A path outside all
  // layers, such as a bare "View.h", gives nullopt.
  for (const auto& [folder, unused] : layers) {
    if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->size())) best = folder;
  }
  return best;
}

// The comparison is exact and case-sensitive. A file with another extension is neither scanned for
// includes nor counted as a source of its folder.
bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inl";
}

// The folders with sources that must have a place: every folder at the top
// (but the tests and what is not code) and every module of the engine.
std::vector<std::string> FoldersWithSources(const fs::path& root) {
  static const std::set<std::string> kNotCode{"tests", "content", "docs", "scripts"};
  std::vector<std::string> out;
  // Searches at any depth, so engine counts as having sources even when they all lie in its
  // modules, and it then needs a line of its own in the list.
  auto hasSources = [](const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_regular_file() && IsSource(e.path())) return true;
    }
    return false;
  };
  for (const auto& e : fs::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    // The prefix test skips every top-level folder whose name begins with "build", such as
    // "build-debug".
    if (!e.is_directory() || name.front() == '.' || kNotCode.count(name) != 0 || name.rfind("build", 0) == 0) continue;
    if (hasSources(e.path())) out.push_back(name);
    // Only the direct subfolders of engine are modules; sources deeper down count for the module
    // that holds them.
    if (name != "engine") continue;
    for (const auto& sub : fs::directory_iterator(e.path())) {
      if (sub.is_directory() && hasSources(sub.path())) out.push_back("engine/" + sub.path().filename().string());
    }
  }
  // Directory iteration has no fixed order, so sorting keeps the reports the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Every include of a header of a folder that is not below the including one.
std::vector<Problem> CheckIncludes(const fs::path& root, const Layers& layers) {
  std::vector<Problem> problems;
  // Cycles are reported from here, not by ParseLayers, so a caller that only parses does not learn
  // of them.
  const auto reachable = Reachable(layers, problems);
  // Without this check a forgotten top-level folder would go unnoticed: the loop below visits
  // listed layers only, and a header without an owner is let through.
  for (const std::string& folder : FoldersWithSources(root)) {
    if (layers.count(folder) == 0) problems.push_back({folder + " has sources but no place in the layers"});
  }
  // Matches quoted includes only, with spaces allowed around the "#". The anchor at the line start
  // leaves out an include behind "//".
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const auto& [folder, unused] : layers) {
    const fs::path dir = root / folder;
    // Iterating over a folder that does not exist would throw, so it is reported and skipped.
    if (!fs::is_directory(dir)) {
      problems.push_back({folder + " is a layer but not a folder"});
      continue;
    }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      // The generic form uses '/' on every platform, as the layer names do.
      const std::string file = fs::relative(e.path(), root).generic_string();
      if (LayerOf(layers, file) != folder) continue;  // a file of a layer nested in this folder
      std::ifstream in(e.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string header = m[1].str();
        // The header is judged by its path as written, taken from the root and not from the
        // including file's folder. A header named without its folder has no owner and passes.
        const auto owner = LayerOf(layers, header);
        if (!owner || reachable.at(folder).count(*owner) != 0) continue;
        problems.push_back({file + ":" + std::to_string(number) + ": " + folder + " includes \"" + header + "\" of " +
                            *owner + ", which is not below it"});
      }
    }
  }
  return problems;
}

// Gives an empty string for no problems, so comparing with "" shows the full list when a test
// fails.
std::string Join(const std::vector<Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.text + "\n";
  return out;
}

// A file that cannot be opened gives an empty string, which ParseLayers then reports as a missing
// block.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------- the checker

class LayerCheckerTest : public ::testing::Test {
 protected:
  // Replaces a file of the same name. The temporary stream closes at the end of its statement, so
  // the text is on disk before Check reads it.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = fs::path(folder_.path()) / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The block must end with a newline, or the closing fence would stick to its last line. Problems
  // of the list come first, then those of the includes, which are checked even when the list is
  // faulty.
  std::vector<Problem> Check(const std::string& block) {
    std::vector<Problem> problems;
    const Layers layers = ParseLayers("# Architecture\n\n```layers\n" + block + "```\n", problems);
    for (const auto& p : CheckIncludes(folder_.path(), layers)) problems.push_back(p);
    return problems;
  }
  // Each test gets a new fixture and so its own folder, while files written within one test stay
  // for its later checks.
  testsupport::TempFolder folder_;
};

TEST_F(LayerCheckerTest, IncludesDownwardPassAndUpwardOnesAreNamedWithTheirLine) {
  Write("engine/Core.h", "#pragma once\n");
  Write("engine/ui/Text.h", "#include \"engine/Core.h\"\n#include <vector>\n");
  Write("frame/View.cpp", "#include \"frame/View.h\"\n#include \"engine/ui/Text.h\"\n");
  Write("frame/View.h", "#pragma once\n");
  Write("server/Api.cpp", "#include \"frame/View.h\"\n#include \"engine/Core.h\"\n");
  // The server may include the engine's header although it lists only frame, because frame leads
  // to engine/ui and that to engine.
  EXPECT_EQ(Join(Check("engine:\nengine/ui: engine\nframe: engine/ui\nserver: frame\n")), "");

  Write("frame/Bad.cpp", "// the reader of the player data\n  #  include \"server/Api.h\"\n");
  Write("engine/ui/Worse.h", "#include \"frame/View.h\"\n");
  // The order is fixed although directory order is not: layers are visited by name, and each has
  // just one bad file.
  EXPECT_EQ(Join(Check("engine:\nengine/ui: engine\nframe: engine/ui\nserver: frame\n")),
            "engine/ui/Worse.h:1: engine/ui includes \"frame/View.h\" of frame, which is not below it\n"
            "frame/Bad.cpp:2: frame includes \"server/Api.h\" of server, which is not below it\n");
}

TEST_F(LayerCheckerTest, ANestedLayerIsNotPartOfTheFolderAroundItAndSiblingsDoNotSeeEachOther) {
  Write("engine/Core.cpp", "#include \"engine/net/Http.h\"\n");  // the core is below its modules
  Write("engine/net/Http.h", "#include \"engine/Core.h\"\n");
  Write("engine/audio/Audio.h", "#include \"engine/net/Http.h\"\n");
  Write("app/main.cpp", "#include \"engine/audio/Audio.h\"\n");
  const std::string problems = Join(Check("engine:\nengine/net: engine\nengine/audio: engine\napp: engine/audio\n"));
  EXPECT_NE(problems.find("engine/Core.cpp:1: engine includes \"engine/net/Http.h\" of engine/net"), std::string::npos)
      << problems;
  EXPECT_NE(problems.find("engine/audio/Audio.h:1: engine/audio includes \"engine/net/Http.h\" of engine/net"),
            std::string::npos)
      << problems;
  EXPECT_EQ(problems.find("app/main.cpp"), std::string::npos) << problems;
}

TEST_F(LayerCheckerTest, TheListMustBeWholeAcyclicAndNameRealFolders) {
  Write("engine/Core.h", "");
  Write("engine/physics/Body.h", "");
  Write("frame/View.h", "");
  Write("tests/frame/ViewTest.cpp", "#include \"server/Api.h\"\n");  // tests are not a layer
  struct Case {
    const char* name;
    const char* block;
    const char* problem;
  };
  // All cases run on the same files, so only the block decides which problem appears.
  const Case cases[] = {
      {"an unlisted engine module", "engine:\nframe: engine\n",
       "engine/physics has sources but no place in the layers"},
      {"an unlisted folder", "engine:\nengine/physics: engine\n", "frame has sources but no place in the layers"},
      {"a cycle", "engine:\nengine/physics: frame\nframe: engine/physics\n",
       "the layers go round in a circle through frame"},
      {"an unknown dependency", "engine:\nengine/physics: engine\nframe: server\n",
       "frame builds on server, which is not a layer"},
      {"a layer that is no folder", "engine:\nengine/physics: engine\nframe: engine\nhud: frame\n",
       "hud is a layer but not a folder"},
      {"a layer nested in a game folder", "engine:\nengine/physics: engine\nframe: engine\nframe/Views: frame\n",
       "frame/Views is a layer inside a folder: give it a top-level folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problems = Join(Check(c.block));
    // Searches for the text because a case can raise more than one problem: frame/Views is also
    // reported as not being a folder.
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
  }
  std::vector<Problem> missing;
  ParseLayers("# no block here\n", missing);
  EXPECT_EQ(Join(missing), "no ```layers block\n");
}

// ---------------------------------------------------------------- this tree

TEST(LayersTest, NoFolderIncludesAHeaderOfAFolderAboveIt) {
  const fs::path root = KAVRA_SOURCE_DIR;
  std::vector<Problem> problems;
  const Layers layers = ParseLayers(ReadFile(root / "docs" / "architecture.md"), problems);
  // Stops here on a faulty list, since include reports based on it would mislead.
  ASSERT_EQ(Join(problems), "");
  EXPECT_EQ(Join(CheckIncludes(root, layers)), "")
      << "move the code to the folder it belongs to, or reach the upper folder by a signal or an interface, "
         "and keep the layers block of docs/architecture.md true";
}

}  // namespace
