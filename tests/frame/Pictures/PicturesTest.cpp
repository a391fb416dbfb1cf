/*
 * Downloads pictures over HTTP from a loopback server and checks what an image or a sprite
 * renderer shows after success, failure, a cache hit or its own destruction. A test starts a load
 * and then pumps engine frames until a condition holds or no request is in flight, because answers
 * take effect while frames are stepped. The fixture serves three generated pictures and one text
 * that is not a picture. A second fixture adds a downloader component and reuses the same server
 * and pumping.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Pictures/Picture.h"
#include "frame/Pictures/TextureDownloader.h"
#include "frame/Pictures/UrlImageLoader.h"
#include "tests/support/FrameBudget.h"
#include "tests/support/UiTestSupport.h"
#include "tests/frame/Pictures/PictureServer.h"

using engine::GameObject;
using picturetest::Bmp;
using Utilities::Pictures;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PicturesTest : public testsupport::UiTest {
 protected:
  PicturesTest() {
    // The download cache and the picture store outlive a test. Without clearing them, the checks
    // on served requests and on the number of stored pictures would depend on which tests ran
    // before.
    Utilities::PictureDownloads::ClearCache();
    Pictures::Clear();
    engine::Application::SetDebugBuild(true);
    server.Route("/red.bmp", {200, Bmp(30, 20, 255, 0, 0), "image/bmp"});
    // Larger than 64 pixels in both directions, while the small picture below is smaller in both,
    // so cutting to a corner can be checked on either side of that size.
    server.Route("/big.bmp", {200, Bmp(100, 80, 0, 0, 255), "image/bmp"});
    server.Route("/small.bmp", {200, Bmp(20, 10, 0, 255, 0), "image/bmp"});
    server.Route("/text", {200, "hello, not a picture", "text/plain"});
    canvas = MakeCanvas();
  }
  ~PicturesTest() override {
    Utilities::PictureDownloads::ClearCache();
    Pictures::Clear();
  }

  // Frames until `done` holds, waiting on the sockets between frames (bounded, no sleeps).
  bool PumpUntil(const std::function<bool()>& done) {
    // Ends when the condition holds or the budget is used up, and the condition is asked once more
    // at the end, so a false result means it did not come true in time.
    for (testsupport::FrameBudget budget(500); budget.Left() && !done(); budget.AfterFrame()) {
      budget.BeforeFrame();
      // The server answers on another thread. Waiting on the sockets lets it do so, where frames
      // stepped without a pause could use up the budget first.
      engine::HttpClient::WaitForActivity(10);
      eng().Step(kFrame);
    }
    return done();
  }
  // A frame (requests sent before the first frame go out in it), then frames
  // until no request is in flight, and a few more for what follows an answer.
  void PumpUntilQuiet() {
    eng().Step(kFrame);
    // Exists is asked before Current, so having no client counts as quiet.
    PumpUntil([] { return !engine::HttpClient::Exists() || engine::HttpClient::Current().activeCount() == 0; });
    eng().RunFrames(3);
  }

  engine::Image* Placeholder(const std::string& name = "photo") {
    engine::Image* image = MakeImage(name, canvas, 0, 0, 200, 200);
    image->sprite = "placeholder";
    // The loaders set alpha to 0 or 1, so a value of 0.8 that is still there shows that the image
    // was not touched.
    image->SetAlpha(0.8f);
    return image;
  }

  picturetest::PictureServer server;
  GameObject* canvas = nullptr;
};

TEST_F(PicturesTest, ChangeAlphaKeepsTheColour) {
  engine::Image* image = Placeholder();
  image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  ImageUtil::ChangeAlpha(image, 0.25f);
  EXPECT_EQ(image->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_NO_THROW(ImageUtil::ChangeAlpha(nullptr, 1.0f));
}

TEST_F(PicturesTest, UrlPictureArrivesAndShowsItsImage) {
  engine::Image* image = Placeholder();
  // Starts inactive, so the check further down proves that the load switches the object on.
  image->gameObject->SetActive(false);
  UrlImageLoader::LoadImageFromUrl(server.Url("/red.bmp"), image);
  EXPECT_EQ(image->alpha(), 0.0f);  // hidden until the picture is there
  ASSERT_TRUE(PumpUntil([&] { return image->alpha() == 1.0f; }));

  EXPECT_TRUE(image->gameObject->activeSelf());
  EXPECT_TRUE(image->preserveAspect);
  // The image holds a name, not the picture itself; the store turns that name into the sprite and
  // its texture.
  const Utilities::Sprite* sprite = Pictures::Find(image->sprite);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->width, 30);
  EXPECT_EQ(sprite->texture->height, 20);
  // Four bytes per pixel, 30 * 20 * 4 = 2400, with the colour first and opacity in the fourth
  // byte.
  EXPECT_EQ(sprite->texture->pixels.size(), 30u * 20u * 4u);
  EXPECT_EQ(sprite->texture->pixels[0], 255);  // red, opaque
  EXPECT_EQ(sprite->texture->pixels[1], 0);
  EXPECT_EQ(sprite->texture->pixels[3], 255);
  EXPECT_EQ(engine::Sprites::SizeOf(image->sprite), (engine::Vector2{30, 20}));
}

TEST_F(PicturesTest, AFailedDownloadKeepsThePlaceholderAndSaysWhy) {
  picturetest::SilentListener silent;
  struct Case {
    std::string url;
    std::string why;
  };
  // Three ways to fail: an error status, a good status with a body that cannot be read as a
  // picture, and a connection that is refused. Each has its own reason in the warning.
  const Case cases[] = {
      {server.Url("/missing.png"), "the server answered 404"},
      {server.Url("/text"), "the answer is not a picture"},
      {picturetest::RefusedUrl(), "the request ended Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::Image* image = Placeholder();
    UrlImageLoader::LoadImageFromUrl(c.url, image);
    PumpUntilQuiet();
    EXPECT_EQ(image->sprite, "placeholder");
    // The image was made transparent when the load began, and a failure does not undo that, so the
    // placeholder sprite stays set but unseen.
    EXPECT_EQ(image->alpha(), 0.0f);
    EXPECT_FALSE(image->preserveAspect);
    EXPECT_TRUE(Logged("Picture " + c.url + " was not loaded: " + c.why, engine::LogType::Warning));
  }
  EXPECT_EQ(Pictures::Count(), 0u);
}

TEST_F(PicturesTest, NothingHappensWithoutAnImageOrAUrl) {
  engine::Image* image = Placeholder();
  image->gameObject->SetActive(false);
  // An empty address ends the call before the image is changed: alpha stays 0.8 and the object
  // stays inactive. A missing image also sends no request, as the count of 0 shows.
  UrlImageLoader::LoadImageFromUrl("", image);
  UrlImageLoader::LoadImageFromUrl_NotSetNativeSize("", image, 64);
  UrlImageLoader::LoadImageFromUrl(server.Url("/red.bmp"), nullptr);
  PumpUntilQuiet();
  EXPECT_EQ(image->alpha(), 0.8f);
  EXPECT_FALSE(image->gameObject->activeSelf());
  EXPECT_EQ(server.served(), 0);
}

TEST_F(PicturesTest, AnImageDestroyedBeforeTheEndIsLeftAlone) {
  engine::Image* image = Placeholder();
  UrlImageLoader::LoadImageFromUrl(server.Url("/red.bmp"), image);
  // Destroyed before the first frame, yet the request still goes out and is served once. The
  // answer then finds no image, which must not raise an exception.
  engine::Object::Destroy(image->gameObject);
  PumpUntilQuiet();
  EXPECT_EQ(server.served(), 1);
  EXPECT_TRUE(Lines(engine::LogType::Exception).empty());
}

TEST_F(PicturesTest, ASecondLoadOfTheSameUrlComesFromTheCacheInALaterFrame) {
  engine::Image* first = Placeholder("first");
  UrlImageLoader::LoadImageFromUrl(server.Url("/red.bmp"), first);
  ASSERT_TRUE(PumpUntil([&] { return first->alpha() == 1.0f; }));
  EXPECT_TRUE(Utilities::PictureDownloads::IsCached(server.Url("/red.bmp")));

  engine::Image* second = Placeholder("second");
  UrlImageLoader::LoadImageFromUrl(server.Url("/red.bmp"), second);
  // Even a cached picture is not set within the call; it arrives in the next frame, so callers see
  // the same order with or without the cache.
  EXPECT_EQ(second->sprite, "placeholder");
  eng().Step(kFrame);
  EXPECT_EQ(second->sprite, first->sprite);
  EXPECT_EQ(second->alpha(), 1.0f);
  EXPECT_EQ(server.served(), 1);
}

TEST_F(PicturesTest, NotSetNativeSizeSizesTheRectangleAMomentLater) {
  engine::Image* image = Placeholder();
  UrlImageLoader::LoadImageFromUrl_NotSetNativeSize(server.Url("/big.bmp"), image, 64);
  // Waits on the sprite rather than on alpha, because here the sprite is set while the image is
  // still transparent; the size and the alpha follow within 0.05 seconds.
  ASSERT_TRUE(PumpUntil([&] { return image->sprite != "placeholder"; }));
  EXPECT_EQ(image->alpha(), 0.0f);
  eng().RunSeconds(0.05f);
  EXPECT_EQ(image->alpha(), 1.0f);
  // The side of 64 is used for both directions, so a picture of 100 by 80 is stretched into a
  // square, as preserveAspect stays off.
  EXPECT_EQ(image->rectTransform()->rect().size(), (engine::Vector2{64, 64}));
  EXPECT_FALSE(image->preserveAspect);
}

// ---------------------------------------------------------------- TextureDownloader

class TextureDownloaderTest : public PicturesTest {
 protected:
  // The fields are set while the batch is open, so the component has its renderer and address
  // before it starts. A further call replaces renderer, and Shown() then follows the newest one.
  Utilities::TextureDownloader* Make(const std::string& url) {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("Downloader");
    renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = "previous";
    auto* downloader = go->AddComponent<Utilities::TextureDownloader>();
    downloader->spriteRenderer = renderer;
    downloader->url = url;
    // Off centre on purpose: it can be told apart from the centred pivot that later downloads get.
    downloader->recipePivot = {0.5f, 0.0f};
    return downloader;
  }
  // Gives null while the renderer still names "previous", which is not in the store, so tests can
  // wait for it to become non-null.
  const Utilities::Sprite* Shown() const { return Pictures::Find(renderer->sprite); }

  engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(TextureDownloaderTest, FirstPictureCoversTheWholeTextureWithThePivot) {
  Make(server.Url("/big.bmp"));
  ASSERT_TRUE(PumpUntil([&] { return Shown() != nullptr; }));
  EXPECT_EQ(Shown()->rect, (engine::Rect{0, 0, 100, 80}));
  EXPECT_EQ(Shown()->pivot, (engine::Vector2{0.5f, 0.0f}));
  // At 100 pixels per unit, 100 by 80 pixels become 1.0 by 0.8 units.
  EXPECT_EQ(renderer->size, (engine::Vector2{1.0f, 0.8f}));
}

TEST_F(TextureDownloaderTest, FirstPictureFailingKeepsThePreviousSprite) {
  struct Case {
    std::string path;
    std::string warning;
  };
  for (const Case& c : {Case{"/missing.png", "error"}, Case{"/text", "is not a picture"}}) {
    SCOPED_TRACE(c.path);
    auto* downloader = Make(server.Url(c.path));
    PumpUntilQuiet();
    EXPECT_EQ(renderer->sprite, "previous");
    EXPECT_TRUE(Logged(c.warning, engine::LogType::Warning));
    engine::Object::Destroy(downloader->gameObject);
    eng().Step(kFrame);
  }
}

TEST_F(TextureDownloaderTest, DownloadedPicturesAreCutToTheirCorner) {
  auto* downloader = Make(server.Url("/red.bmp"));
  // The first picture has to be finished before the next download starts, or its late answer could
  // replace the sprite being checked.
  PumpUntilQuiet();
  downloader->DownloadImages(server.Url("/big.bmp"));
  // The old sprite is cleared as soon as the download begins, and the request stays in
  // activeRequests until it has ended.
  EXPECT_TRUE(renderer->sprite.empty());
  EXPECT_EQ(downloader->activeRequests.size(), 1u);
  PumpUntilQuiet();
  ASSERT_NE(Shown(), nullptr);
  // Cut to 64 by 64 from a picture of 100 by 80, with a centred pivot instead of recipePivot.
  EXPECT_EQ(Shown()->rect, (engine::Rect{0, 0, 64, 64}));
  EXPECT_EQ(Shown()->pivot, (engine::Vector2{0.5f, 0.5f}));
  EXPECT_TRUE(downloader->activeRequests.empty());

  // A picture smaller than the corner gives what it has.
  downloader->DownloadImages(server.Url("/small.bmp"));
  PumpUntilQuiet();
  ASSERT_NE(Shown(), nullptr);
  // The cut is limited by the picture itself, so 20 by 10 pixels are kept whole instead of
  // reaching past the edge for 64.
  EXPECT_EQ(Shown()->rect, (engine::Rect{0, 0, 20, 10}));
}

TEST_F(TextureDownloaderTest, DownloadFailuresAreReportedByHowTheRequestEnded) {
  auto* downloader = Make(server.Url("/red.bmp"));
  PumpUntilQuiet();

  // A 404 is still a completed request, so it is reported with its status, reason phrase and body.
  // A refused connection has no answer and is reported as an error instead.
  downloader->DownloadImages(server.Url("/missing.png"));
  PumpUntilQuiet();
  EXPECT_TRUE(Logged("Request finished Successfully, but the server sent an error. Status Code: 404-Not Found "
                     "Message: no such picture",
                     engine::LogType::Warning));
  EXPECT_TRUE(renderer->sprite.empty());  // cleared when the download began

  downloader->DownloadImages(picturetest::RefusedUrl());
  PumpUntilQuiet();
  EXPECT_TRUE(Logged("Request Finished with Error! ", engine::LogType::Warning));
  EXPECT_TRUE(downloader->activeRequests.empty());

  // Destroyed with a request in flight: the request is aborted and forgotten.
  picturetest::SilentListener silent;
  downloader->DownloadImages(silent.Url());
  // One frame sends the request; the listener does not answer, so it is certain to be pending when
  // the object is destroyed.
  eng().Step(kFrame);
  // This shared pointer keeps the request alive after the downloader has let go of it, so its
  // final state can still be read.
  std::shared_ptr<engine::HttpRequest> pending = downloader->activeRequests.front();
  engine::Object::Destroy(downloader->gameObject);
  eng().Step(kFrame);
  EXPECT_EQ(pending->state(), engine::HttpRequestState::Aborted);
  EXPECT_TRUE(Logged("Request Aborted!", engine::LogType::Warning));
}

TEST_F(TextureDownloaderTest, ReasonPhrasesOfCommonStatuses) {
  EXPECT_EQ(Utilities::TextureDownloader::StatusMessage(404), "Not Found");
  EXPECT_EQ(Utilities::TextureDownloader::StatusMessage(500), "Internal Server Error");
  // A status without a known phrase gives an empty string rather than an error.
  EXPECT_EQ(Utilities::TextureDownloader::StatusMessage(299), "");
}

}  // namespace
