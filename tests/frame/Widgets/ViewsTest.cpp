/*
 * Shows the common views through a real view manager and reads the widgets they fill. A test
 * passes a map of keys and values to Show, runs frames or seconds, and then checks labels, the
 * animator's Visible flag and whether the view object is active. The fixture builds the manager
 * and the catalogue, and the accessors in the test class fetch the views by id. Time moves when a
 * test runs it, so the waits bracket the views' delays closely.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/MessageBus.h"
#include "engine/ui/Graphic.h"
#include "frame/Events.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/PopupTravel.h"
#include "tests/frame/Widgets/WidgetsFixture.h"

namespace {

class ViewsTest : public widgetstest::WidgetsTest {
 protected:
  // A failed dynamic_cast gives null, both for a missing view and for one of another class. The
  // catalogue test asserts that all three accessors give a view.
  NotificationView* Notification() { return dynamic_cast<NotificationView*>(vm->GetView(ViewId::NotificationView)); }
  ToastView* Toast() { return dynamic_cast<ToastView*>(vm->GetView(ViewId::ToastView)); }
  PopupTravel* Travel() { return dynamic_cast<PopupTravel*>(vm->GetView(ViewId::PopupTravel)); }
};

TEST_F(ViewsTest, CommonViewsAreInTheCatalogue) {
  EXPECT_EQ(assets->GetAssetById(ViewId::NotificationView), std::optional<std::string>("NotificationView"));
  EXPECT_EQ(assets->GetAssetById(ViewId::ToastView), std::optional<std::string>("ToastView"));
  EXPECT_EQ(assets->GetAssetById(ViewId::PopupTravel), std::optional<std::string>("PopupTravel"));
  ASSERT_NE(Notification(), nullptr);
  ASSERT_NE(Toast(), nullptr);
  ASSERT_NE(Travel(), nullptr);
  // The parent decides the layer, so these two lines pin notifications to the alert layer and
  // toasts to the toast layer.
  EXPECT_EQ(Notification()->transform->parent(), vm->parentViewAlert.get());
  EXPECT_EQ(Toast()->transform->parent(), vm->parentViewToast.get());
}

TEST_F(ViewsTest, TheToastHoldsAFailureThatSaysWhatFailedAndWhatToDoAndTakesNoTaps) {
  ToastView* toast = Toast();
  ASSERT_NE(toast, nullptr);
  const std::string longest =
      "The mini-games could not be loaded: Can't reach the game server. Check your connection and try again. "
      "Close the list and open it again.";
  toast->tmpMessage->SetText(longest);
  const engine::Vector2 box = toast->tmpMessage->rectTransform()->sizeDelta();
  // The label is measured with the box's own width as the limit, so the text may wrap; the
  // resulting height then has to fit the box as well.
  const engine::Vector2 size = toast->tmpMessage->GetPreferredValues(longest, box.x);
  EXPECT_LE(size.x, box.x);
  EXPECT_LE(size.y, box.y);
  // It takes no taps: what lies beneath stays usable while it shows.
  for (engine::Graphic* g : toast->gameObject->GetComponentsInChildren<engine::Graphic>(true)) {
    // One graphic that still takes raycasts fails the test, and the message names its object.
    EXPECT_FALSE(g->raycastTarget) << g->gameObject->name;
  }
}

TEST_F(ViewsTest, NotificationShowsItsTextsAndHidesAfterItsDelay) {
  // The icon travels as a SpriteName and the texts as plain strings. The type matters: a plain
  // string under the icon key is ignored, as the fallback test shows.
  vm->Show(ViewId::NotificationView, {{NotificationView::KEY_ICON, Widgets::SpriteName{"recipe_12"}},
                                      {NotificationView::KEY_HEADER, std::string("New recipe")},
                                      {NotificationView::KEY_DESCRIPTION, std::string("Tuna roll")}});
  eng().RunFrames(2);
  NotificationView* view = Notification();
  ASSERT_TRUE(Shown(ViewId::NotificationView));
  EXPECT_EQ(view->imgIcon->sprite, "recipe_12");
  EXPECT_EQ(view->tmpHeader->text(), "New recipe");
  EXPECT_EQ(view->tmpDescription->text(), "Tuna roll");
  EXPECT_TRUE(view->tmpDescription->gameObject->activeSelf());
  EXPECT_TRUE(view->animatorShowHide->GetBool("Visible"));

  // The delay is bracketed: 2.9 s on, the view is still up, and at 3.05 s its closing has begun.
  eng().RunSeconds(2.9f);
  EXPECT_TRUE(Shown(ViewId::NotificationView));
  eng().RunSeconds(0.15f);
  EXPECT_FALSE(view->animatorShowHide->GetBool("Visible"));  // hiding: the closing animation plays
  // Clearing Visible starts the closing, and the object stays active until that ends. Here it must
  // be inactive within another 0.2 s.
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(view->gameObject->activeSelf());
}

TEST_F(ViewsTest, NotificationFallsBackForMissingOrMistypedValues) {
  NotificationView* view = Notification();
  view->imgIcon->sprite = "placeholder";
  view->tmpHeader->SetText("old");
  // Three kinds of bad input at once: a string where a sprite name is expected, a number as
  // header, and no description. The icon keeps its old sprite, while the old header text must not
  // survive.
  vm->Show(ViewId::NotificationView, {{NotificationView::KEY_ICON, std::string("not a sprite")},
                                      {NotificationView::KEY_HEADER, 42}});
  eng().RunFrames(2);
  EXPECT_EQ(view->imgIcon->sprite, "placeholder");
  EXPECT_EQ(view->tmpHeader->text(), "");
  EXPECT_EQ(view->tmpDescription->text(), "");
  // An empty description hides its label object as well as clearing the text.
  EXPECT_FALSE(view->tmpDescription->gameObject->activeSelf());
}

TEST_F(ViewsTest, ToastShowsItsMessageForTwoSeconds) {
  vm->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, std::string("Saved")}});
  eng().RunFrames(2);
  ToastView* view = Toast();
  EXPECT_EQ(view->tmpMessage->text(), "Saved");
  EXPECT_TRUE(view->animatorShowHide->GetBool("Visible"));
  eng().RunSeconds(1.9f);
  EXPECT_TRUE(Shown(ViewId::ToastView));
  // At 1.9 s the toast is up and at 2.3 s it is gone, which leaves room for the closing animation
  // after the two seconds.
  eng().RunSeconds(0.4f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_FALSE(view->animatorShowHide->GetBool("Visible"));

  // A message that is not text leaves the label empty; no delay: it stays.
  view->delay = 0;
  // Three seconds is past the point where the first toast had closed, so still being shown means
  // that a delay of 0 turns the timer off.
  vm->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, 7}});
  eng().RunSeconds(3.0f);
  EXPECT_TRUE(Shown(ViewId::ToastView));
  EXPECT_EQ(view->tmpMessage->text(), "");
}

TEST_F(ViewsTest, TravelPopupGoesToTheMapToTheCabinOrCloses) {
  // Starting in another scene makes the final check on the name Cabin prove that a load took
  // place.
  engine::SceneManager::LoadScene("Restaurant");
  eng().Step(kFrame);

  // Close.
  vm->Show(ViewId::PopupTravel);
  eng().RunFrames(3);
  ASSERT_TRUE(Shown(ViewId::PopupTravel));
  input.Tap(Travel()->btnClose->gameObject);
  eng().RunFrames(3);
  EXPECT_FALSE(Shown(ViewId::PopupTravel));

  // World map: every layer hidden, the loading view shown.
  vm->Show(ViewId::PopupTravel);
  eng().RunFrames(3);
  input.Tap(Travel()->btnWorldMap->gameObject);
  eng().RunFrames(3);
  EXPECT_FALSE(Shown(ViewId::PopupTravel));
  EXPECT_TRUE(Shown(ViewId::Loading_RestaurantToIslandMap));
  vm->Hide(ViewId::Loading_RestaurantToIslandMap);

  // Cabin: the restaurant is told it is being left, the cabin loads, the scene's views close.
  int left = 0;
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, [&] { ++left; });
  vm->Show(ViewId::PopupTravel);
  eng().RunFrames(3);
  input.Tap(Travel()->btnCabin->gameObject);
  // Counted before the ten frames that complete the load, so the restaurant hears of the departure
  // while it is still there.
  EXPECT_EQ(left, 1);
  eng().RunFrames(10);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Cabin");
  EXPECT_FALSE(Shown(ViewId::PopupTravel));
}

}  // namespace
