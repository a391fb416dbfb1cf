/*
 * Puts a signed-in player, recorded sounds and a mouse in place, then drives the cabin one fixed
 * frame at a time. The constructor prepares what the scene will need, changes to the server's
 * records come next, and BuildScene then fills manager_ and frame_, which the scene lookups read.
 * Pointer helpers turn world points into screen points through the main camera and hand them to
 * the input driver, so presses take the route of real input.
 */
#include "tests/cabin/CabinFixture.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/net/Http.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "tests/support/server/ServerEdits.h"

namespace cabintest {

using engine::Vector2;
using engine::Vector3;

namespace {

// Used both to register the prefab and to list the view, and the two must agree for the view to be
// found.
constexpr const char* kLoadingPrefab = "test.loading.minigame-to-restaurant";

}  // namespace

void LoadingStandIn::Initialize(const ViewParams& params) { received = params; }

Cabin::DecorItemData Placed(int id, int roomId, Vector3 pos, int direction, Cabin::DecorMask mask) {
  Cabin::DecorItemData item;
  item.id = id;
  item.roomId = roomId;
  item.pos = pos;
  item.direction = direction;
  item.decorMark = mask;
  return item;
}

// The fixed seed makes random picks repeat from run to run, and the sound and haptics records are
// emptied because they are shared by all tests in the process.
CabinTest::CabinTest() {
  engine::Random::InitState(27);
  engine::Screen::SetSize(1080, 1920);
  engine::Audio::ClearRecorded();
  engine::Haptics::Clear();
  token_ = SignIn("decorator@example.org");
  EXPECT_TRUE(ReadCurrencies());
  engine::Assets::RegisterPrefab(kLoadingPrefab, [](engine::GameObject& root) { root.AddComponent<LoadingStandIn>(); });
  views_->viewAssets->views.push_back({ViewId::Loading_MiniGameToRestaurant, kLoadingPrefab});
  views_->parentViewLoading = engine::GameObject::Create("Loading", serviceObject_->transform)->transform;
  {
    engine::BuildBatch batch;
    auto* holder = engine::GameObject::Create("Sounds", serviceObject_->transform);
    auto* sounds = holder->AddComponent<Sound::SoundManager>();
    using A = Sound::AudioConstant;
    // Each clip is named after its key, so Played can be asked with the AudioConstant value. A
    // sound missing from this list has no SoundItem here; add its key before testing for it.
    for (const char* key : {A::InGame_Cabin, A::Sfx_click_button, A::Sfx_click_button_light, A::Sfx_Pop,
                            A::Cabin_Place_Furniture, A::Cabin_Place_Furniture_Fail, A::Cabin_Toggle_Popup_Storage}) {
      auto* item = engine::GameObject::Create(key, holder->transform)->AddComponent<Sound::SoundItem>();
      item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{key, "", 1.0f});
      sounds->soundItems.emplace_back(item);
    }
    ddol_->SoundManager = sounds;
  }
  mouse_ = std::make_unique<engine::InputDriver>(eng(), 1.0f / 60.0f, engine::InputDriver::Source::Mouse);
  Cabin::RegisterCabinScene();
}

CabinTest::~CabinTest() { engine::Haptics::Clear(); }

// Pass false to look at the scene before its rooms are there. A failed assertion leaves only this
// method, so the calling test runs on.
void CabinTest::BuildScene(bool waitForRooms) {
  {
    engine::BuildBatch batch;
    Cabin::BuildCabinScene();
  }
  // Read after the batch has closed. The pointers are kept, not looked up again, so the helpers go
  // on using the scene built last.
  manager_ = Cabin::CabinGameManager::Current();
  frame_ = MiniGame::CurrentFrame();
  ASSERT_NE(manager_, nullptr);
  ASSERT_NE(frame_, nullptr);
  if (waitForRooms) {
    ASSERT_TRUE(PumpUntil([this] { return manager_->roomsBuilt(); })) << "the rooms were never built";
    Settle();
  }
}

// Game time moves 1/60 s a step however fast the machine runs. Without the short wait, frames
// could race ahead of a reply from the server; with it, 180 frames are still 3 s to the scene.
void CabinTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    if (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0) {
      engine::HttpClient::WaitForActivity(5);
    }
    eng().Step(1.0f / 60.0f);
  }
}

void CabinTest::Settle() {
  ASSERT_TRUE(PumpUntilIdle());
  Frames(2);
}

// Writes to the player with id 1, then reads the currencies again so the client's copy matches the
// server's.
void CabinTest::SetServerShells(std::int64_t shells) {
  testsupport::WithServerRecords(server_, [shells](localserver::Database& db) {
    db.Prepare("UPDATE players SET shell = ? WHERE id = 1").Bind(shells).Run();
  });
  ASSERT_TRUE(ReadCurrencies());
}

// roomIndex is a position in the server's list counted from 0, not a room id and not the room
// number from 1 that FloorOf takes. A negative index turns huge in the cast and fails the
// assertion. The client isn't told of the new text, so call this before BuildScene.
void CabinTest::SetRoomText(int roomIndex, const std::string& decoration) {
  const auto rooms = ServerRooms();
  ASSERT_GT(rooms.size(), static_cast<std::size_t>(roomIndex));
  testsupport::WithServerRecords(server_, [&](localserver::Database& db) {
    db.Prepare("UPDATE cabin_rooms SET decoration = ? WHERE id = ?")
        .Bind(decoration, rooms[static_cast<std::size_t>(roomIndex)].id)
        .Run();
  });
}

// One purchase is answered before the next is sent, and the first refusal ends the run. The
// currencies are read once, after the last.
void CabinTest::Buy(int id, int times) {
  for (int i = 0; i < times; ++i) {
    const CallOutcome out = Await([&](auto ok, auto error) { api_->BuyCabinShopItem(id, 1000 + id, ok, error); });
    ASSERT_TRUE(out.succeeded) << "buying " << id << ": " << out.message;
  }
  ASSERT_TRUE(ReadCurrencies());
}

// Overwrites the balance to make the room affordable: a test that needs, say, 10 shells must set
// them after this call.
void CabinTest::UnlockSecondRoom() {
  SetServerShells(150000);
  const CallOutcome out = Await([&](auto ok, auto error) { api_->UnlockRoomCabin(ok, error); });
  ASSERT_TRUE(out.succeeded) << out.message;
  ASSERT_TRUE(ReadCurrencies());
}

// Either answer ends the wait, so a refused request gives an empty list, the same as a player
// without rooms.
std::vector<Cabin::ApiCabinRoomData> CabinTest::ServerRooms() {
  std::vector<Cabin::ApiCabinRoomData> rooms;
  bool done = false;
  api_->GetCabinRoom(
      [&](std::vector<Cabin::ApiCabinRoomData> list) {
        rooms = std::move(list);
        done = true;
      },
      [&](int, const std::string&) { done = true; });
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  return rooms;
}

// Null before BuildScene, and also when the frame has no such view or one of another type; the
// three getters below behave alike.
Cabin::UIGameView* CabinTest::view() const {
  return frame_ ? dynamic_cast<Cabin::UIGameView*>(frame_->GetViewBase(MiniGame::ViewType::GamePlay)) : nullptr;
}
Cabin::UIPopupStorage* CabinTest::storage() const {
  return frame_ ? dynamic_cast<Cabin::UIPopupStorage*>(frame_->GetPopupBase(MiniGame::PopupType::POPUP_STORAGE))
                : nullptr;
}
Cabin::UIShopView* CabinTest::shop() const {
  return frame_ ? dynamic_cast<Cabin::UIShopView*>(frame_->GetPopupBase(MiniGame::PopupType::POPUP_SHOP_CABIN))
                : nullptr;
}
Cabin::UIPopupBuyRoom* CabinTest::buyRoom() const {
  return frame_ ? dynamic_cast<Cabin::UIPopupBuyRoom*>(frame_->GetPopupBase(MiniGame::PopupType::POPUP_BUY_ROOM))
                : nullptr;
}

bool CabinTest::PopupOpen(MiniGame::PopupType type) const {
  MiniGame::UIPopupBase* popup = frame_ ? frame_->GetPopupBase(type) : nullptr;
  return popup != nullptr && popup->gameObject->activeSelf();
}

// An empty result means that no notice is showing, not only that its text is empty.
std::string CabinTest::NoticeText() const {
  auto* notice = frame_ ? dynamic_cast<MiniGame::UIPopupNoti*>(frame_->GetPopupBase(MiniGame::PopupType::POPUP_NOTI))
                        : nullptr;
  if (notice == nullptr || !notice->gameObject->activeSelf() || !notice->text) return {};
  return notice->text->text();
}

// Goes room by room, floor before wall, and skips an area a room doesn't have. Needs BuildScene
// first, as manager_ is used unchecked.
std::vector<Cabin::DecorationObject*> CabinTest::Items() const {
  std::vector<Cabin::DecorationObject*> items;
  for (const Cabin::RoomInfo& room : manager_->_rooms.rooms) {
    for (const auto* area : {room.groupFloorLv.get(), room.groupWallLv.get()}) {
      if (area == nullptr) continue;
      for (Cabin::DecorationObject* item : area->DecoratedList()) items.push_back(item);
    }
  }
  return items;
}

// With several items of one id, only the first in the order of Items is found.
Cabin::DecorationObject* CabinTest::ItemWithId(int id) const {
  for (Cabin::DecorationObject* item : Items()) {
    if (item->Id() == id) return item;
  }
  return nullptr;
}

int CabinTest::Played(const std::string& name) const {
  const auto& events = engine::Audio::recorded();
  int n = 0;
  for (std::size_t i = soundsSeen_; i < events.size(); ++i) {
    if (events[i].kind == engine::AudioEvent::Play && events[i].clip == name) ++n;
  }
  return n;
}

// Moves a mark and leaves the engine's record alone: after 5 recorded events, Played counts from
// index 5 on.
void CabinTest::ClearSounds() { soundsSeen_ = engine::Audio::recorded().size(); }

Vector2 CabinTest::Screen(Vector3 world) const {
  const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Cells are one unit wide. With the area's origin at (-4, -4), cell (2, 0) has its centre at
// (-1.5, -3.5).
Vector3 CabinTest::CellCentre(const Cabin::DecorableGroupObject* area, int x, int y) const {
  const Vector3 origin = area->transform->position();
  return {origin.x + static_cast<float>(x) + 0.5f, origin.y + static_cast<float>(y) + 0.5f, 0};
}

// Rooms count from 1, so FloorOf(1) reads index 0. The number isn't checked and must be that of an
// existing room; the same goes for WallOf.
Cabin::DecorableGroupObject* CabinTest::FloorOf(int room) const {
  return manager_->_rooms.rooms[static_cast<std::size_t>(room - 1)].groupFloorLv.get();
}

Cabin::DecorableGroupObject* CabinTest::WallOf(int room) const {
  return manager_->_rooms.rooms[static_cast<std::size_t>(room - 1)].groupWallLv.get();
}

// Hold gets one frame less than asked, so 0.5 s becomes 29 frames' worth; `seconds` should be
// longer than one frame.
void CabinTest::LongPress(Vector3 world, float seconds) {
  mouse().Press(Screen(world));
  mouse().Hold(seconds - 1.0f / 60.0f);
  mouse().Release();
}

void CabinTest::DragWorld(Vector3 from, Vector3 to, int frames) { mouse().Drag(Screen(from), Screen(to), frames); }

Cabin::DragDropButton* CabinTest::StorageButton(int id) const {
  for (Cabin::DragDropButton* button : storage()->ActiveButtons()) {
    if (button->boundId == id) return button;
  }
  return nullptr;
}

// The storage must be showing a button for this id. The two frames at the end let the drop take
// effect before the caller looks.
void CabinTest::DragFromStorage(int id, Vector3 to) {
  Cabin::DragDropButton* button = StorageButton(id);
  ASSERT_NE(button, nullptr) << "no storage button for " << id;
  mouse().Drag(engine::InputDriver::ScreenPointOf(button->gameObject), Screen(to), 12);
  Frames(2);
}

// Takes any engine object but needs a component, whose game object is tapped; null or another kind
// fails the assertion.
void CabinTest::Click(const engine::Object* uiPart) {
  const auto* component = dynamic_cast<const engine::Component*>(uiPart);
  ASSERT_NE(component, nullptr);
  mouse().Tap(component->gameObject);
  Frames(1);
}

}  // namespace cabintest
