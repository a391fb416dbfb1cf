#pragma once
// Fetches a picture over HTTP into a world sprite: one address before the
// first frame, more on request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Pictures/Picture.h"
#include "frame/Singleton.h"

namespace Utilities {

class TextureDownloader : public Singleton<TextureDownloader> {
 public:
  // The placeholder picture fetched when scene data gives no address. It is
  // a setting with no default: the game reaches no host it was not given.
  static inline std::string DefaultUrl;
  // The rectangle DownloadImages cuts from the origin of a picture.
  static constexpr int kDownloadedSpriteSide = 64;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<std::shared_ptr<engine::HttpRequest>> activeRequests;  // sent by DownloadImages, not yet answered
  std::uint8_t savedMaxConnectionPerServer = 0;
  std::string url = DefaultUrl;
  engine::Vector2 recipePivot{0.5f, 0.5f};

  void Start() override;
  void OnDestroy() override;

  // The answer to the first fetch: a successful answer becomes the sprite.
  void ImageCallback(const engine::HttpRequest& request);
  // A sprite of the whole texture with recipePivot.
  void SetSprite(std::shared_ptr<const Texture2D> texture);
  // Clears the sprite and fetches imageUrl; the answer goes to ImageDownloaded.
  void DownloadImages(const std::string& imageUrl);
  void ImageDownloaded(const engine::HttpRequest& request);

  // The standard reason phrase of an HTTP status ("Not Found"); empty when unknown.
  static std::string StatusMessage(long statusCode);

 private:
  void ShowSprite(Sprite sprite);
};

}  // namespace Utilities
