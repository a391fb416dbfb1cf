/*
 * Puts pictures by URL onto UI images that stay transparent until the picture is there. Both
 * loaders at the bottom go through BeginLoad, which sets alpha to 0, and hand Load a callback that
 * makes the image opaque again. Load takes the sprite name from the shared URL cache, or fetches,
 * decodes and registers the picture and then fills the cache. Either way Deliver sets the sprite
 * first and runs the callback second, so the image shows only with its new sprite.
 */
#include "frame/Pictures/UrlImageLoader.h"

#include <map>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "engine/ui/RectTransform.h"
#include "frame/Pictures/Picture.h"

void ImageUtil::ChangeAlpha(engine::Graphic* image, float alpha) {
  if (image == nullptr) return;
  engine::Color c = image->color();
  c.a = alpha;
  image->SetColor(c);
}

namespace Utilities {

namespace {
std::map<std::string, std::string>& Cache() {  // URL -> sprite name
  static std::map<std::string, std::string> cache;
  return cache;
}

// Both paths end here some time after Load has returned, so the image is tested again; if it is
// gone, the callback is dropped too.
void Deliver(const engine::Ref<engine::Image>& image, const std::string& spriteName,
             const std::function<void()>& onLoaded) {
  if (!image) return;
  image->sprite = spriteName;
  if (onLoaded) onLoaded();
}
}  // namespace

void PictureDownloads::Load(const std::string& url, engine::Image* image, std::function<void()> onLoaded) {
  if (image == nullptr || url.empty()) return;
  engine::Ref<engine::Image> target(image);
  if (auto it = Cache().find(url); it != Cache().end()) {
    // The name is copied out because the timer runs later, when ClearCache may already have
    // removed the map entry.
    const std::string spriteName = it->second;
    engine::Timers::Register(0.0f, [target, spriteName, onLoaded = std::move(onLoaded)] {
      Deliver(target, spriteName, onLoaded);
    }, image);
    return;
  }
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Get, url);
  request->SetOnComplete([target, url, onLoaded = std::move(onLoaded)](engine::HttpRequest& r) {
    if (r.state() != engine::HttpRequestState::Finished) {
      engine::Log::Warning("Picture " + url + " was not loaded: the request ended " + engine::ToString(r.state()) +
                           (r.error().empty() ? std::string() : " (" + r.error() + ")"));
      return;
    }
    // A finished request can still carry an error page: 200 to 299 pass, while a 404 stops here
    // before its body is decoded.
    if (r.statusCode() < 200 || r.statusCode() >= 300) {
      engine::Log::Warning("Picture " + url + " was not loaded: the server answered " + std::to_string(r.statusCode()));
      return;
    }
    std::string why;
    auto texture = Texture2D::Decode(r.responseText(), &why);
    if (!texture) {
      engine::Log::Warning("Picture " + url + " was not loaded: the answer is not a picture (" + why + ")");
      return;
    }
    Sprite sprite;
    sprite.rect = engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    // The rect is read from the texture before this move, after which the pointer may no longer be
    // used: a 128 x 64 picture gives (0, 0, 128, 64).
    sprite.texture = std::move(texture);
    const std::string spriteName = Pictures::Add(std::move(sprite), "url");
    // Stored even when the image has gone meanwhile, so the next load of this URL needs no
    // request.
    Cache()[url] = spriteName;
    Deliver(target, spriteName, onLoaded);
  });
  request->Send();
}

bool PictureDownloads::IsCached(const std::string& url) { return Cache().count(url) != 0; }
void PictureDownloads::ClearCache() { Cache().clear(); }

}  // namespace Utilities

namespace {
// The common start: nothing without an image or a URL; otherwise hidden until the picture is there.
bool BeginLoad(const std::string& iconUrl, engine::Image* image) {
  if (image == nullptr || iconUrl.empty()) return false;
  if (image->color().a != 0.0f) ImageUtil::ChangeAlpha(image, 0.0f);
  return true;
}

void ShowObject(engine::Image* image) {
  if (!image->gameObject->activeInHierarchy()) image->gameObject->SetActive(true);
}
}  // namespace

void UrlImageLoader::LoadImageFromUrl(const std::string& iconUrl, engine::Image* image) {
  if (!BeginLoad(iconUrl, image)) return;
  engine::Ref<engine::Image> target(image);
  Utilities::PictureDownloads::Load(iconUrl, image, [target] {
    if (!target) return;
    target->preserveAspect = true;
    ShowObject(target.get());
    ImageUtil::ChangeAlpha(target.get(), 1.0f);
  });
}

void UrlImageLoader::LoadImageFromUrl_NotSetNativeSize(const std::string& iconUrl, engine::Image* image, float size) {
  if (!BeginLoad(iconUrl, image)) return;
  engine::Ref<engine::Image> target(image);
  Utilities::PictureDownloads::Load(iconUrl, image, [target, size] {
    if (!target) return;
    ShowObject(target.get());
    // Alpha stays 0 during this wait, so the old size is not seen; the image can vanish meanwhile,
    // hence the second test inside.
    engine::Timers::Register(0.01f, [target, size] {
      if (!target) return;
      if (engine::RectTransform* rect = target->rectTransform()) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size);
      }
      ImageUtil::ChangeAlpha(target.get(), 1.0f);
    }, target.get());
  });
}
