#pragma once
// Checks of what a screen shows, from its pixels: that a region holds a
// picture rather than a flat fill (its distinct colours), and that no asset
// name was left on it (read back with tesseract-ocr).
#include <string>
#include <vector>

#include "engine/desktop/Picture.h"
#include "engine/ui/Rect.h"

namespace desktoptest {

// The distinct colours in a region of the screen (engine screen points,
// origin at the lower left), each channel counted in steps of 16: a flat
// fill has one or two (its edge), a picture many.
int DistinctColours(const engine::desktop::Picture& shot, const engine::Rect& region);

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
