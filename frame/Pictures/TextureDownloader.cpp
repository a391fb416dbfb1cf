/*
 * Fetches pictures over HTTP and shows them on the sprite renderer. Start fetches url and its
 * answer goes through ImageCallback, which uses the whole texture; DownloadImages fetches on
 * request and its answer goes through ImageDownloaded, which cuts a limited rectangle. Both paths
 * decode the body and end in ShowSprite, which registers the sprite and gives its name to the
 * renderer. Only requests from DownloadImages are listed in activeRequests.
 */
#include "frame/Pictures/TextureDownloader.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "frame/DebugUtil.h"

namespace Utilities {

namespace {
bool Successful(const engine::HttpRequest& r) { return r.statusCode() >= 200 && r.statusCode() < 300; }

// A decoded answer body, or null with the reason logged: the sprite stays as it is.
std::shared_ptr<Texture2D> Decode(const engine::HttpRequest& r) {
  std::string why;
  auto texture = Texture2D::Decode(r.responseText(), &why);
  if (!texture) engine::Log::Warning("TextureDownloader: " + r.url() + " is not a picture (" + why + ")");
  return texture;
}
}  // namespace

void TextureDownloader::Start() {
  if (url.empty()) return;  // nothing to fetch
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Get, url);
  // The callback holds a Ref and tests it first, so an answer that comes after the component is
  // gone is dropped. This request is not in activeRequests, so OnDestroy does not abort it and
  // relies on that test.
  engine::Ref<TextureDownloader> self(this);
  request->SetOnComplete([self](engine::HttpRequest& r) {
    if (self) self->ImageCallback(r);
  });
  request->Send();
}

void TextureDownloader::OnDestroy() {
  // The list is moved out before aborting: if Abort runs the completion callback at once,
  // ImageDownloaded searches the emptied member and does not disturb this loop.
  auto pending = std::move(activeRequests);
  activeRequests.clear();
  for (auto& request : pending) request->Abort();
  Singleton<TextureDownloader>::OnDestroy();
}

void TextureDownloader::ImageCallback(const engine::HttpRequest& request) {
  if (request.state() != engine::HttpRequestState::Finished) return;  // no answer
  if (!Successful(request)) {
    DebugUtil::LogW("error");
    return;
  }
  // A body that cannot be decoded yields null, and the current sprite stays.
  if (auto texture = Decode(request)) SetSprite(std::move(texture));
}

void TextureDownloader::SetSprite(std::shared_ptr<const Texture2D> texture) {
  if (!texture) return;
  Sprite sprite;
  sprite.rect = engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  sprite.pivot = recipePivot;
  sprite.texture = std::move(texture);
  ShowSprite(std::move(sprite));
}

void TextureDownloader::ShowSprite(Sprite sprite) {
  if (!spriteRenderer) return;
  // The size is read first because the next line moves the sprite away. It is in world units: 200
  // x 100 pixels at 100 per unit give 2 x 1.
  const engine::Vector2 size = sprite.worldSize();
  spriteRenderer->sprite = Pictures::Add(std::move(sprite), "texture");
  spriteRenderer->size = size;
}

void TextureDownloader::DownloadImages(const std::string& imageUrl) {
  // The old picture goes before the answer is in, so the renderer stays empty if the download
  // fails, unlike the first fetch, which leaves the sprite alone until a picture has been decoded.
  if (spriteRenderer) spriteRenderer->sprite.clear();
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Get, imageUrl);
  engine::Ref<TextureDownloader> self(this);
  request->SetOnComplete([self](engine::HttpRequest& r) {
    if (self) self->ImageDownloaded(r);
  });
  // The request is listed before it is sent, so that even an answer arriving during Send finds its
  // entry to remove.
  activeRequests.push_back(request);
  request->Send();
}

void TextureDownloader::ImageDownloaded(const engine::HttpRequest& request) {
  switch (request.state()) {
    case engine::HttpRequestState::Finished:
      if (Successful(request)) {
        if (auto texture = Decode(request)) {
          // A picture smaller than the fixed rectangle gives what it has.
          Sprite sprite;
          // Each side is limited separately, without scaling: a 200 x 40 picture gives its
          // lower-left 64 x 40 pixels, shown at 0.64 x 0.4 units.
          sprite.rect = engine::Rect(0, 0, static_cast<float>(std::min(kDownloadedSpriteSide, texture->width)),
                                     static_cast<float>(std::min(kDownloadedSpriteSide, texture->height)));
          sprite.pivot = {0.5f, 0.5f};
          sprite.texture = std::move(texture);
          ShowSprite(std::move(sprite));
        }
      } else {
        // A 404 is logged as "404-Not Found", followed by the body of the answer.
        DebugUtil::LogW(fmt::format(
            "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} Message: {2}",
            request.statusCode(), StatusMessage(request.statusCode()), request.responseText()));
      }
      break;
    case engine::HttpRequestState::Error:
      // The transport gives a message but no stack trace.
      DebugUtil::LogW("Request Finished with Error! " +
                      (request.error().empty() ? std::string("No Exception") : request.error() + "\n"));
      break;
    case engine::HttpRequestState::Aborted: DebugUtil::LogW("Request Aborted!"); break;
    case engine::HttpRequestState::ConnectionTimedOut: DebugUtil::LogW("Connection Timed Out!"); break;
    case engine::HttpRequestState::TimedOut: DebugUtil::LogW("Processing the request Timed Out!"); break;
    default: break;
  }
  // Every outcome passes here, so failed requests leave the list too. The removal comes last
  // because it may release the last owner of the request being read above. A request already taken
  // out by OnDestroy is simply not found.
  auto it = std::find_if(activeRequests.begin(), activeRequests.end(),
                         [&](const std::shared_ptr<engine::HttpRequest>& r) { return r.get() == &request; });
  if (it != activeRequests.end()) activeRequests.erase(it);
}

// A code without an entry gives an empty phrase, so the log line then shows the number alone
// before the message.
std::string TextureDownloader::StatusMessage(long statusCode) {
  switch (statusCode) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return {};
  }
}

}  // namespace Utilities
