#pragma once
// The art the program draws with: one catalogue for the whole process,
// installed at start-up (none until then: every name draws its
// placeholder). A name drawn without a picture is said in the log once per
// name, as a warning: `no picture for "NAME"`.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/art/ArtCatalogue.h"

namespace engine::art {

class InstalledArt {
 public:
  // Replaces the installed catalogue (null: none) and forgets which names were said missing.
  static void Install(std::shared_ptr<const ArtCatalogue> catalogue);
  static std::shared_ptr<const ArtCatalogue> Current();
  // Grows with every Install, so what was looked up in an older catalogue can tell.
  static std::uint64_t generation();
  // Logs `no picture for "NAME"` the first time a name is said missing.
  static void SayMissing(std::string_view name);
};

}  // namespace engine::art
