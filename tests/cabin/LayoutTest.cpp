// The cabin's canvas on a portrait phone screen: every text fits its box,
// with the catalogue's longest texts and the longest notice in it, and the
// buttons a player can press sit apart in every mode.
#include <algorithm>

#include "tests/cabin/CabinFixture.h"
#include "tests/support/LayoutChecks.h"

namespace cabintest {
namespace {

using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

// One scene is taken through every mode in turn, so the order of the blocks matters: the canvas
// checked is the same one throughout, and each block but the last closes what it opened before the
// next begins. Frames are run after each opening so that the checks see the layout at rest and not
// halfway through its slide.
TEST_F(CabinTest, TheScreenAndItsPopUpsHoldTheirTextsAndKeepTheirButtonsApart) {
  Buy(322);
  const int room = ServerRooms().at(0).id;
  Cabin::DecorRoomData stored;
  stored.items = {Placed(322, room, {0, -2, 0})};
  SetRoomText(0, engine::json::Write(stored));
  BuildScene();
  engine::GameObject* canvas = frame()->gameObject;
  {
    SCOPED_TRACE("normal view");
    ExpectTextsFit(canvas);
    ExpectButtonsApart(canvas);
  }
  {
    SCOPED_TRACE("editor with a selection, the bar open");
    view()->OnClickBtnStorage();
    Frames(40);
    // The chair was stored with its corner at (0, -2), so half a cell right and up is the middle
    // of its cell, and the tap selects it. The assertion below guards this: without a selection
    // the block would check the wrong mode.
    mouse().Tap(Screen({0.5f, -1.5f, 0}));
    Frames(2);
    ASSERT_NE(manager()->GetSelectedObject(), nullptr);
    ExpectButtonsApart(canvas);
    // The same selection is checked a second time with the bar lowered, since the bar's position
    // changes which buttons lie near each other.
    storage()->PlayAnimDown();
    Frames(40);
    ExpectButtonsApart(canvas);
    view()->OnClickBtnExitEditorMode();
    Frames(70);
  }
  const auto& catalogue = Cabin::CabinContent::Shipped().info.itemAll;
  // Takes a function that picks the text out of an item and returns a copy of the item whose text
  // has the greatest size(), the first one on a tie. Length is counted in chars, not in drawn
  // width. The catalogue must not be empty, because the result of max_element is dereferenced
  // unchecked.
  const auto longest = [&](auto field) {
    return *std::max_element(catalogue.begin(), catalogue.end(),
                             [&](const auto& a, const auto& b) { return field(a).size() < field(b).size(); });
  };
  {
    SCOPED_TRACE("the shop");
    view()->OnClickBtnShopFurniture();
    Frames(40);
    Cabin::UIShopView* s = shop();
    const Cabin::ItemInfo named = longest([](const Cabin::ItemInfo& i) { return i.name; });
    // Every tile gets the longest name, so the check does not depend on which items the shop
    // happens to list.
    for (auto& tile : s->_itemViews) tile->SetupData({named.id, named.itemId, 150000, named.name});
    ExpectTextsFit(s->gameObject);
    // The dimmed screen behind the panel closes the shop; the panel's buttons sit apart.
    ExpectButtonsApart(s->gameObject, s->content->gameObject);
    const Cabin::ItemInfo described = longest([](const Cabin::ItemInfo& i) { return i.description; });
    s->OnItemClick(described.id, described.itemId);
    Frames(40);
    // The name is written over after the click because the item with the longest description need
    // not be the one with the longest name; together they make the fullest panel.
    s->_tmpItemName->SetText(named.name);
    s->_tmpQuatity->SetText("99/2");
    ExpectTextsFit(s->gameObject);
    ExpectButtonsApart(s->gameObject, s->contentMainInfo.get());
    s->Hide(true);
  }
  {
    SCOPED_TRACE("the small pop-ups");
    frame()->ShowPopup(MiniGame::PopupType::POPUP_BUY_ROOM);
    Frames(40);
    ExpectTextsFit(buyRoom()->gameObject);
    ExpectButtonsApart(buyRoom()->gameObject);
    buyRoom()->Hide(true);
    frame()->ShowNoti(
        "Your cabin could not be saved: The cabin is being cleaned, try again in a moment. Your changes are kept and "
        "are sent again when you next leave the editor.");
    Frames(40);
    auto* notice = frame()->GetPopupBase(MiniGame::PopupType::POPUP_NOTI);
    ExpectTextsFit(notice->gameObject);
  }
}

}  // namespace
}  // namespace cabintest
