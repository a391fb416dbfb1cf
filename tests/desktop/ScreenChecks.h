#pragma once
// Checks of what a screen shows, from its pixels: that a region holds a
// picture rather than a flat fill (its distinct colours), and that no asset
// name was left on it (read back with tesseract-ocr).
#include <string>
#include <vector>

#include "engine/art/Pixmap.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Rect.h"

namespace desktoptest {

// The distinct colours in a region of the screen (engine screen points,
// origin at the lower left), each channel counted in steps of 16: a flat
// fill has one or two (its edge), a picture many.
int DistinctColours(const engine::desktop::Picture& shot, const engine::Rect& region);

// The pixels of a region of the screen whose colours (channels in steps of
// 16) the picture has among its opaque pixels and a background region of
// the screen has not: how much of a glyph (a creature, a bear) shows there,
// apart from the colours it shares with what lies around it.
int PixelsInColoursOf(const engine::desktop::Picture& shot, const engine::Rect& region,
                      const engine::art::Pixmap& picture, const engine::Rect& background);

// The text tesseract reads on a PNG, scaled up three times first (small
// text reads better large). Empty, with the reason in `why`, when
// tesseract cannot be run (scripts/install-deps installs it).
std::string ReadScreenText(const std::string& pngPath, std::string& why);

// The names among `names` whose letters the read text shows (compared
// without case, spaces and punctuation, the letters OCR confuses taken as
// one). Left out: names shorter than five letters, and those the screen's
// own texts hold (`shownTexts`: a caption may say "Shop").
std::vector<std::string> LeftoverNames(const std::string& readText, const std::vector<std::string>& names,
                                       const std::vector<std::string>& shownTexts);

}  // namespace desktoptest
