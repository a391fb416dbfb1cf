// The restaurant's customers, its tables and its stoves know nothing of each
// other: the normal customers' controller seats the customers and starts the
// cooking, and the tables and stoves announce what happened on their signals.
// None of their files includes a header of another of the three.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Group {
  const char* name;
  std::vector<std::string> files;  // without the extension, from the source root
};

std::vector<std::string> Includes(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\.h")");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  }
  return out;
}

TEST(CustomerTableStoveTest, NoFileOfTheCustomersTablesOrStovesIncludesAHeaderOfAnotherOfThem) {
  const fs::path root = KAVRA_SOURCE_DIR;
  const std::vector<Group> groups = {
      {"customers", {"restaurant/Customer", "restaurant/NormalCustomer", "restaurant/SpecialCustomer"}},
      {"tables", {"restaurant/TableController"}},
      {"stoves", {"restaurant/StoveController", "restaurant/KitchenController"}},
  };
  std::ostringstream problems;
  int read = 0;
  for (const Group& group : groups) {
    for (const std::string& file : group.files) {
      for (const char* ext : {".h", ".cpp"}) {
        const fs::path path = root / (file + ext);
        if (!fs::exists(path)) continue;
        ++read;
        for (const std::string& included : Includes(path)) {
          for (const Group& other : groups) {
            if (&other == &group) continue;
            for (const std::string& theirs : other.files) {
              if (included == theirs) problems << file << ext << " (" << group.name << ") includes " << theirs << ".h ("
                                               << other.name << ")\n";
            }
          }
        }
      }
    }
  }
  ASSERT_GT(read, 0) << "no file found under " << root;
  EXPECT_EQ(problems.str(), "") << "let the customers' controller do it, or announce it on a signal";
}

}  // namespace
