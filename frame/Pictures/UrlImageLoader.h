#pragma once
// Pictures by URL into UI images, and the image alpha helper.
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

class ImageUtil {
 public:
  // Sets the colour's alpha, keeping red, green and blue.
  static void ChangeAlpha(engine::Graphic* image, float alpha);
};

namespace Utilities {

// The image-download service behind UrlImageLoader: fetches a URL with the
// engine's HTTP client, decodes it, keeps the picture for later loads of
// the same URL (for the life of the program), and puts it on an image.
// A failed fetch or a body that is not a picture leaves the image's sprite
// as it was and logs why; onLoaded runs only after a successful load and
// only while the image exists. A cached picture still arrives in a later
// frame, as a fetched one does.
class PictureDownloads {
 public:
  static void Load(const std::string& url, engine::Image* image, std::function<void()> onLoaded);
  static bool IsCached(const std::string& url);
  static void ClearCache();
};

}  // namespace Utilities

class UrlImageLoader {
 public:
  // Nothing for a missing image or an empty URL. Otherwise the image turns
  // transparent until the picture has arrived; then it keeps the picture's
  // aspect ratio, its object is activated and it is made opaque. A load that
  // fails leaves it transparent, with its old sprite.
  static void LoadImageFromUrl(const std::string& iconUrl, engine::Image* image);
  // The same start; on arrival the object is activated and, 0.01 s later,
  // the rectangle becomes size x size and the image opaque.
  static void LoadImageFromUrl_NotSetNativeSize(const std::string& iconUrl, engine::Image* image, float size);
};
