/*
 * Finds an embedded data file's text by exact name, scanning the list in order.
 */
#include "prep_rumble/PrepRumbleContent.h"

namespace prepRumbleContent {

std::string_view FileText(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedContent()) {
    if (file.name == name) return file.text;
  }
  return {};
}

}  // namespace prepRumbleContent
