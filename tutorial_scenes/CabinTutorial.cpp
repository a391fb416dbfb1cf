/*
 * Describes the cabin lesson as a list of steps and supplies the hooks that prepare the scene
 * around them. Initialize builds the list, and OnStartShowing then closes the left menu and
 * registers the HUD buttons that the first steps highlight. The bed purchase needs extra state on
 * the shop: PointAtTheBed sets it when the bed is to be selected, GiftFailed answers a failure,
 * and EndTheGift clears it at step 11 or at the end. The shade and the _goUp object are switched
 * by step callbacks and turned off at both the start and the end.
 */
#include "tutorial_scenes/CabinTutorial.h"

#include "cabin/CabinViews.h"
#include "engine/MessageBus.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/StateView.h"
#include "hud/ShipMenuView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/TutorialViewName.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace Intro {

namespace {

using Builder = StepTutorial::Builder;
using N = TutorialViewName;

constexpr engine::Vector2 kCentrePivot{0.5f, 0.5f};

// The target's button advances: overlay, finger and a hook on the target.
HighlightView Tap(const char* name, float delay) {
  // This is the only one of the three helpers that hooks the target's click, so the player's tap
  // on the real button is what advances the step.
  return HighlightView{.name = name, .shouldShowOverlay = true, .shouldShowFingerAnim = true,
                       .shouldAddClickEvent = true, .delay = delay, .pivot = kCentrePivot};
}
// The overlay over everything but the target; the dialog advances.
HighlightView Frame(const char* name, float delay = 0, engine::Vector2 pivot = kCentrePivot) {
  // No click hook and no finger here: a step built with this needs a dialog to carry the player
  // forward.
  return HighlightView{.name = name, .shouldShowOverlay = true, .delay = delay, .pivot = pivot};
}
// Only the finger, nothing hooked: something else moves the tutorial on.
HighlightView Finger(const char* name) {
  return HighlightView{.name = name, .shouldShowOverlay = false, .shouldShowFingerAnim = true, .pivot = kCentrePivot};
}

}  // namespace

std::vector<StepTutorial> TutorialCabin::BuildSteps() {
  // The callbacks are stored in the steps and run later, so they hold a Ref and test it instead of
  // relying on a raw this pointer.
  engine::Ref<TutorialCabin> self(this);
  // Calling black(true) switches nothing yet; it returns the callback that will. goUp works the
  // same way.
  auto black = [self](bool on) {
    return [self, on] {
      if (self && self->_black) self->_black->SetActive(on);
    };
  };
  auto goUp = [self](bool on) {
    return [self, on] {
      if (self && self->_goUp) self->_goUp->SetActive(on);
    };
  };
  auto dialog = [](int id, int box, const char* text, int skipState) {
    // A negative skipState means no skip button, and std::max keeps the state passed along from
    // going below 0: -1 gives (false, 0), while 2 gives (true, 2).
    return Builder().WithId(id).WithDialog(text, true, box).WithSkipButton(skipState >= 0, std::max(skipState, 0));
  };
  // Several targets come up twice, first framed while a dialog explains them and then again for
  // the player to use: steps 5 and 6 for the furniture button, 16 and 17 for the first stored
  // item, 22 and 23 for the edit mode exit. The delays stand on steps whose target is in a menu or
  // popup that the step before opens. The shade goes on for dialogs 4 and 8, which have no
  // highlight, and the step after each takes it off again.
  return {
      dialog(0, 0,
             "Ahoy there! Did you know that there is a private cabin space tucked away in the ship? Let me show you "
             "where it is!",
             0),
      Builder().WithId(1).WithHighlightView(Tap(N::BUTTON_OPEN_LEFT_MENU, 0)).WithDialog("", false, 0),
      Builder().WithId(2).WithHighlightView(Tap(N::BUTTON_TRAVEL, DELAY_OPEN_LEFT_MENU)).WithDialog("", false, 0),
      Builder().WithId(3).WithHighlightView(Tap(N::BUTTON_CABIN, DELAY_OPEN_VERY_SIMPLE_POPUP)),
      dialog(4, 1,
             "Here’s how the cabin looks like! It’s a place that you can call your own and decorate however you "
             "want! We, as staff bears, also occasionally take breaks here. As a start, you’ll have one room "
             "provided that you can start decorating with! You can scroll left and right freely to view both "
             "rooms. For the second room, simply tap to unlock once you have sufficient funds!",
             1)
          .WithForceShow(true)
          .WithCallbackStart(black(true)),
      dialog(5, 1,
             "Tap here to open the cabin furniture shop. This is where you can purchase the various furniture from "
             "4 available themes!",
             1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_FURNITURE))
          .WithCallbackStart(black(false)),
      Builder().WithId(6).WithHighlightView(Tap(N::CABIN_BUTTON_FURNITURE, 0)),
      dialog(7, 2, "The furniture are all sorted by 4 themes: Wooden, SciFi, Fruits and Spooky!", 2)
          .WithHighlightView(Frame(N::CABIN_SHOP_ALL_THEMES, DELAY_OPEN_SIMPLE_POPUP)),
      dialog(8, 1,
             "Let’s buy our very first bed! Select the bed from the wooden theme here. Don’t worry about the funds "
             "for now, the bears need a place to rest!",
             1)
          .WithCallbackStart(black(true)),
      Builder()
          .WithId(kSelectBedStep)
          .WithHighlightView(Tap(N::CABIN_SHOP_ITEM_1, 0))
          .WithCallbackStart([self, black] {
            // The second pair of parentheses runs the returned callback at once; without it the
            // shade would stay on over the tile the player has to tap.
            black(false)();
            if (self) self->PointAtTheBed();
          }),
      Builder().WithId(kBuyBedStep).WithHighlightView(Tap(N::CABIN_BUTTON_SHOP_BUY, DELAY_OPEN_SIMPLE_POPUP)),
      dialog(11, 1,
             "Our purchased furniture is now retrievable from the storage. Let’s exit this and head over to our "
             "storage.",
             1)
          .WithHighlightView(Frame(N::CABIN_SHOP_INFO, DELAY_OPEN_SIMPLE_POPUP))
          .WithForceShow(true)
          .WithEventDispatch(TutorialEvent::Cabin_CloseInfoPopupInShop.text)
          .WithCallbackStart(&TutorialCabin::EndTheGift),
      Builder().WithId(12).WithHighlightView(Tap(N::CABIN_BUTTON_SHOP_CLOSE, 0)),
      Builder().WithId(13).WithHighlightView(Tap(N::CABIN_OPEN_STORAGE, 0)),
      dialog(14, 1,
             "Notice that once you tap into storage, the cabin automatically changes to ‘Edit Mode’, the blue grid "
             "squares you see indicates as such.",
             1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_PANEL_LEFT_V2)),
      dialog(15, 1,
             "Similar to the cabin furniture shop, the furniture is also sorted according to its theme in the "
             "storage.",
             1)
          .WithHighlightView(Frame(N::CABIN_STORAGE_ALL_THEMES)),
      dialog(16, 1, "Here’s our newly purchased wooden bed. To place it in the cabin, tap and drag it out.", 1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_STORAGE_FIRST_ITEM)),
      Builder()
          .WithId(17)
          .WithHighlightView(Finger(N::CABIN_BUTTON_STORAGE_FIRST_ITEM))
          .WithCallbackStart([self, goUp] {
            // Run immediately here, whereas the end callback below is handed over unrun, so _goUp
            // is switched on for this step alone.
            goUp(true)();
            // The player drags the bed out of the storage: nothing may hold the pointer back.
            if (self && self->blocker) self->blocker->SetActive(false);
          })
          .WithCallbackEnd(goUp(false)),
      dialog(18, 1,
             "This is where the grid comes to play. You can place your furniture anywhere within the grid, and the "
             "green square below indicates that it is a suitable location to place. If it is not suitable, it will "
             "show a red square instead and will send it back to its original location.",
             1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_FIRST_PLACED_ITEM))
          .WithForceShow(true),
      dialog(19, 2,
             "Depending on the furniture, some have more than one view and is rotatable. You can tap here to rotate "
             "once you have a furniture selected in edit mode.",
             2)
          .WithHighlightView(Frame(N::CABIN_BUTTON_ROTATION)),
      dialog(20, 2, "Tap here to return the selected furniture back to storage.", 2)
          .WithHighlightView(Frame(N::CABIN_BUTTON_DELETE)),
      dialog(21, 1,
             "The storage menu automatically minimises itself when you drag a furniture out from storage. To bring "
             "the full menu back up, simply tap on the arrow tab to do so.",
             1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_STORAGE_SHOW)),
      dialog(22, 1, " Once you’re done editing your furniture, tap here to exit ‘Edit Mode’.", 1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_EXIT_EDIT_MODE)),
      Builder().WithId(23).WithHighlightView(Tap(N::CABIN_BUTTON_EXIT_EDIT_MODE, 0)),
      dialog(24, 1,
             "In the normal cabin view mode, you can also tap and hold onto any existing furniture to enter ‘Edit "
             "Mode’ too!",
             1)
          .WithHighlightView(Frame(N::CABIN_BUTTON_FIRST_PLACED_ITEM)),
      dialog(25, 1,
             "Also, a sweet bonus is you might bump into me in the cabin catching a break! Other times you may see "
             "the other staff bears too!",
             -1)
          .WithHighlightView(Frame(N::CABIN_BEAR, 0, engine::Vector2{0, 0})),
      dialog(26, 1,
             "That’s pretty much it for cabin basics! You can explore and purchase all kinds of furniture available "
             "and who knows what special features might surprise you! See you around mate!",
             -1)
          .WithEventDispatch(TutorialEvent::Cabin_AskBearMove.text),
  };
}

void TutorialCabin::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  // The list is replaced on each Initialize, so a repeated showing starts from freshly built
  // steps.
  steps = BuildSteps();
}

void TutorialCabin::OnStartShowing() {
  TutorialView::OnStartShowing();
  if (ViewManager* views = Views()) {
    // The cast gives null when the view is absent or of another type, and the HUD targets are then
    // not registered here.
    if (auto* hud = dynamic_cast<ShipMenuView*>(views->GetView(ViewId::ShipMenuView))) {
      // Step 1 has the player tap the menu button and step 2 waits for the menu to open, so the
      // menu has to start closed.
      hud->CloseMenu_LeftGroup(nullptr);
      PointAtTheHud(*hud);
    }
  }
  if (_goUp) _goUp->SetActive(false);
  if (_black) _black->SetActive(false);
  // Reported when the tutorial starts showing, not when its last step is done.
  if (APICaller* api = Api()) api->UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_CABIN, nullptr);
}

void TutorialCabin::OnEndTutorial() {
  TutorialView::OnEndTutorial();
  // Step 11 normally does this already, but an end reached before that step would leave the shop
  // with the gift set. Calling it twice does no harm, since it only resets two fields.
  EndTheGift();
  if (_goUp) _goUp->SetActive(false);
  if (_black) _black->SetActive(false);
  if (ViewManager* views = Views()) views->Hide(this);
  engine::Messenger::Broadcast(TutorialEvent::Cabin_AskBearMove);
}

void TutorialCabin::OnMessageStartShowing() {
  TutorialView::OnMessageStartShowing();
  // The talking animations run while a message is appearing; OnMessageShowedCompletely resets them
  // once it is fully shown.
  for (auto& anim : listAnimBearTalking) {
    if (anim) anim->PlayAnimation(true);
  }
}

void TutorialCabin::OnMessageShowedCompletely() {
  TutorialView::OnMessageShowedCompletely();
  for (auto& anim : listAnimBearTalking) {
    if (anim) anim->Reset();
  }
}

void TutorialCabin::PointAtTheHud(ShipMenuView& hud) {
  // The HUD is built before the registry starts empty: the tutorial names
  // the menu button and the travel entry it points at itself.
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->viewTutorialMappingController) return;
  // Each pair holds the object's name in the HUD and the name the steps look it up by. Renaming
  // either button in the HUD would leave its step without a target from here.
  const std::pair<const char*, const char*> targets[] = {{"BtnLeftMenu", N::BUTTON_OPEN_LEFT_MENU},
                                                         {"BtnTravel", N::BUTTON_TRAVEL}};
  for (const auto& target : targets) {
    const std::string part = target.first;
    engine::Transform* found =
        hud.transform->FindDeep([&part](engine::Transform* t) { return t->gameObject->name == part; });
    // Repeated showings register the same objects again, which AddMapper accepts without adding an
    // entry.
    if (found != nullptr) ddol->viewTutorialMappingController->AddMapper(found->gameObject, target.second);
  }
}

Cabin::UIShopItemView* TutorialCabin::BedTile() {
  // The bed's id comes from the tutorial's layout data and is 0 when that view has no layout.
  const int bed = TutorialLayoutOf(ViewId::Tutorial_Cabin).item;
  auto* shop = engine::Object::FindObjectOfType<Cabin::UIShopView>();
  if (shop == nullptr) return nullptr;
  for (const auto& tile : shop->_itemViews) {
    // hasData is tested before _data is read, and tiles that are not active in the hierarchy are
    // passed over, so the highlight cannot land on a hidden one.
    if (tile && tile->hasData && tile->_data.id == bed && tile->gameObject->activeInHierarchy()) return tile.get();
  }
  return nullptr;
}

void TutorialCabin::PointAtTheBed() {
  // The bed's tile is where the shop's first page shows it: the tutorial
  // names it for its highlight once the shop is open.
  if (auto* shop = engine::Object::FindObjectOfType<Cabin::UIShopView>()) {
    // Set before the tile is looked up, so the shop knows the gift item even if the tile is not
    // found and nothing gets highlighted.
    shop->tutorialGiftId = TutorialLayoutOf(ViewId::Tutorial_Cabin).item;
    engine::Ref<TutorialCabin> self(this);
    // The shop keeps this callback, so it holds a Ref to the tutorial and does nothing once the
    // tutorial is gone.
    shop->onTutorialGiftFailed = [self](const std::string& reason) {
      if (self) self->GiftFailed(reason);
    };
  }
  Cabin::UIShopItemView* tile = BedTile();
  DDOL* ddol = DDOL::Instance();
  if (tile == nullptr || !tile->_btnItem || ddol == nullptr || !ddol->viewTutorialMappingController) return;
  // The tile's button is registered, not the tile, because the step hooks a click on its target.
  // If another live object already holds the name, AddMapper keeps that one and logs an error.
  ddol->viewTutorialMappingController->AddMapper(tile->_btnItem->gameObject, N::CABIN_SHOP_ITEM_1);
}

void TutorialCabin::EndTheGift() {
  // Undoes both settings made by PointAtTheBed. When no shop is found there is nothing to clear.
  if (auto* shop = engine::Object::FindObjectOfType<Cabin::UIShopView>()) {
    shop->tutorialGiftId = 0;
    shop->onTutorialGiftFailed = nullptr;
  }
}

void TutorialCabin::GiftFailed(const std::string& reason) {
  // Said above the shade, where the player reads it; Buy stays to try again
  // and the skip shows to leave.
  const std::string said = reason.empty() ? std::string(kGiftFailedMessage) : reason;
  if (ViewManager* views = Views()) views->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, said}});
  // The select and buy steps are built without a skip button, so it has to be switched on by hand
  // here. State 1 is also the one that dialogs 8 and 11 pass for theirs.
  if (svSkip) {
    svSkip->gameObject->SetActive(true);
    svSkip->SetState(1);
  }
}

}  // namespace Intro
