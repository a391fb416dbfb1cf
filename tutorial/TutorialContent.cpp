/*
 * Finds an embedded file's text by exact name, taking the first match.
 */
#include "tutorial/TutorialContent.h"

namespace tutorialcontent {

std::string_view FileText(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedContent()) {
    if (file.name == name) return file.text;
  }
  return {};
}

}  // namespace tutorialcontent
