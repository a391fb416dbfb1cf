/*
 * Finds embedded text by exact name; the first match wins, otherwise empty.
 */
#include "minigames/MiniGamesContent.h"

namespace minigamescontent {

std::string_view FileText(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedContent()) {
    if (file.name == name) return file.text;
  }
  return {};
}

}  // namespace minigamescontent
