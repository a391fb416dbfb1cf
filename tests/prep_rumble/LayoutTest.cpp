// The scene's canvas on the portrait reference: every text fits its box,
// with the longest texts the game puts in the labels that change, and the
// parts of a panel sit apart (layers and windows cover their parents on
// purpose; a few marks sit over the part they mark).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "prep_rumble/OrderChits.h"
#include "prep_rumble/RumbleLayout.h"
#include "tests/prep_rumble/RumbleFixture.h"

namespace rumbletest {
namespace {

// An upright box in world space, so parts under different parents are measured on the same scale.
struct Box {
  float minX, minY, maxX, maxY;
};

// Corners 0 and 2 lie opposite each other. Taking the smaller and larger value on each axis keeps
// min below max even when a negative scale mirrors the part.
Box BoxOf(const engine::RectTransform* rt) {
  const auto c = rt->GetWorldCorners();
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// True when the anchors sit on the corners of the parent. The exact comparison works because 0 and
// 1 are stored exactly as floats.
bool Stretched(const engine::RectTransform* rt) {
  return rt->anchorMin().x == 0 && rt->anchorMin().y == 0 && rt->anchorMax().x == 1 && rt->anchorMax().y == 1;
}

// Builds the names from the root down, so that a failure tells apart the many parts that share a
// name such as "Label".
std::string PathOf(const engine::Transform* t) {
  std::string path = t->gameObject->name;
  for (const engine::Transform* p = t->parent(); p != nullptr; p = p->parent()) path = p->gameObject->name + "/" + path;
  return path;
}

// Takes the text apart from the label's own, so a text of the running game can be measured without
// being written into the scene.
void ExpectFits(const engine::Text* label, const std::string& text) {
  const auto* rt = label->rectTransform();
  const engine::Rect r = rt->rect();
  // A wrapping label is measured at the width of its box, so too much text shows as height. One
  // that does not wrap gets practically unlimited width, so the excess shows as width. Half a unit
  // of slack absorbs rounding.
  const engine::Vector2 needed = label->GetPreferredValues(text, label->wordWrap() ? r.width : 100000.0f);
  EXPECT_LE(needed.x, r.width + 0.5f) << PathOf(label->transform) << ": \"" << text << "\"";
  EXPECT_LE(needed.y, r.height + 0.5f) << PathOf(label->transform) << ": \"" << text << "\"";
}

class LayoutTest : public RumbleTest {
 protected:
  void SetUp() override { BuildScene(); }
  engine::GameObject* Canvas() const { return ui()->gameObject; }
};

TEST_F(LayoutTest, EveryTextFitsItsBox) {
  // The argument true includes inactive objects, so closed windows are measured as well as the
  // open ones.
  for (engine::Text* label : Canvas()->GetComponentsInChildren<engine::Text>(true)) {
    if (!label->text().empty()) ExpectFits(label, label->text());
  }
  // The texts the game writes at run time, at their longest.
  PrepRumble::UIOrderController* chit = ui()->uiOrders[0].get();
  // Each caption is paired with a font size, since the long "Score: 120,000" is measured at 67 and
  // the short ones at 80.
  const std::pair<float, const char*> captions[] = {{67, "Score: 120,000"}, {80, "Fever Mode:"}, {80, "Linkage:"},
                                                     {80, "Combo:"}, {67, "Fever Mode:"}};
  for (const auto& [size, text] : captions) {
    // Has to come before the measurement, which uses the size the label has at that moment.
    chit->SetFontSizeLabelText(size);
    ExpectFits(chit->orderLabel.get(), text);
  }
  ExpectFits(chit->orderAmountTxt.get(), "x12");
  ExpectFits(chit->typeAmountTxt.get(), "30x");
  ExpectFits(ui()->comboText.get(), "12 combo!");
  ExpectFits(ui()->timerText.get(), "60");
  ExpectFits(ui()->scoreCounter->counterText.get(), "1,234,567");
  ExpectFits(selector()->dailyLimitWatchAdTxt.get(), "Daily Limit: 3/3");
  ExpectFits(selector()->miniGameTicketTxt.get(), "10/10");
  ExpectFits(selector()->roundTxtInPlayMinusTicketWindow.get(), "Shift 100");
  ExpectFits(ui()->failedWindowController->miniGameTicketTxt.get(), "10/10");
  // The notice with its reason in brackets is by far the longest of these texts, so it is the one
  // that tests the height of its box.
  ExpectFits(ui()->failedWindowController->noticeTxt.get(),
             "Your tickets could not be checked (The server is not answering.). Try again in a moment.");
}

TEST_F(LayoutTest, ThePartsOfEachPanelSitApart) {
  // Marks drawn over what they mark.
  const std::set<std::string> overlays = {"Complete", "LinkTimer", "Hand", "RedDot", "Tick", "Loading", "Arrow",
                                          "RewardPopup", "Lock", "Full", "Empty", "Glow",
                                          "NotEnoughTickets"};  // the skip-ad window's own message
  int panels = 0;
  for (engine::RectTransform* parent : Canvas()->GetComponentsInChildren<engine::RectTransform>(true)) {
    std::vector<std::pair<engine::RectTransform*, Box>> parts;
    // Only direct children of one parent are compared. Parts of different panels may cover each
    // other, as windows do.
    for (engine::Transform* child : parent->children()) {
      auto* rt = dynamic_cast<engine::RectTransform*>(child);
      if (rt == nullptr || Stretched(rt) || overlays.count(child->gameObject->name)) continue;
      // A button's caption that it does not use.
      const auto* text = child->gameObject->GetComponent<engine::Text>();
      // All four conditions are needed: a label that has text or children, or another empty text,
      // still counts as a part.
      if (text != nullptr && text->text().empty() && child->children().empty() && child->gameObject->name == "Label") {
        continue;
      }
      parts.emplace_back(rt, BoxOf(rt));
    }
    // A parent with fewer than two remaining parts has nothing to compare and is not counted as a
    // panel.
    if (parts.size() < 2) continue;
    ++panels;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Starting at i + 1 compares each pair once and no part with itself.
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Box& a = parts[i].second;
        const Box& b = parts[j].second;
        // Two boxes are apart when a gap on one axis separates them, and touching is allowed. A
        // part ending at 100 and one starting at 99.6 still pass, as 100 <= 99.6 + 0.5.
        const bool apart = a.maxX <= b.minX + 0.5f || b.maxX <= a.minX + 0.5f || a.maxY <= b.minY + 0.5f ||
                           b.maxY <= a.minY + 0.5f;
        EXPECT_TRUE(apart) << PathOf(parts[i].first) << " overlaps " << PathOf(parts[j].first);
      }
    }
  }
  // Keeps the test from passing on nothing: if the walk found no panels, the loops above would
  // check no pair.
  EXPECT_GT(panels, 20);
}

// The scene found every piece it places in the shipped layout.json (a missing
// piece would sit empty at the centre of its parent).
TEST_F(LayoutTest, TheShippedLayoutHoldsEveryPieceTheCanvasPlaces) {
  EXPECT_FALSE(Logged("layout.json", engine::LogType::Error));
  const PrepRumble::RumbleLayout::Part chit = PrepRumble::RumbleLayout::Shipped().part("chit");
  // The place with index 2 is the base place plus two steps, so the chits keep an even distance.
  EXPECT_FLOAT_EQ(chit.At("Chit", 2).x, chit.At("Chit").x + 2 * chit.Box("Chit").step.x);
  // With a step of 0 the line above would hold as well; this shows that the chits really are
  // spread out.
  EXPECT_NE(chit.At("Chit", 0).x, chit.At("Chit", 1).x);
}

TEST(RumbleLayoutFile, AMalformedFileIsRefusedSayingWhereAndWhat) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The cases go from the whole text inwards to a single field, and each expects the place and the
  // fault in the message. The last one shows that a misspelt field is refused by name and not
  // passed over.
  const Case cases[] = {
      {"not json", "layout.json: "},
      {R"([1, 2])", "not an object of parts"},
      {R"({"chit": [1]})", "chit: the part is not an object of pieces"},
      {R"({"chit": {"Caption": [0, 135]}})", "chit/Caption: the piece is not an object"},
      {R"({"chit": {"Caption": {}}})", "chit/Caption: the piece has no \"at\" and no \"size\""},
      {R"({"chit": {"Caption": {"at": [0]}}})", "chit/Caption: \"at\" is not two numbers"},
      {R"({"chit": {"Caption": {"at": [0, 1], "size": [545, "wide"]}}})", "chit/Caption: \"size\" is not two numbers"},
      {R"({"chit": {"Caption": {"at": [0, 1], "sise": [545, 120]}}})", "chit/Caption: unknown field \"sise\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      PrepRumble::RumbleLayout::Parse(c.text);
      // Reached only when Parse accepted the text; an error has already jumped to the handler
      // below.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // rfind with position 0 can match only at the start, so the message has to begin with the
      // file name and not just contain it.
      EXPECT_EQ(what.rfind("layout.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  const PrepRumble::RumbleLayout good = PrepRumble::RumbleLayout::Parse(
      R"({"chit": {"Caption": {"at": [0, 135], "size": [545, 120]}, "Row": {"at": [-5, 1], "step": [5, 0]}}})");
  // "Row" has no size and "Caption" no step, and both are accepted: a piece need not carry every
  // field.
  EXPECT_TRUE(good.Has("chit", "Caption"));
  EXPECT_FALSE(good.Has("chit", "Amount"));
  EXPECT_FLOAT_EQ(good.Box("chit", "Caption").size.x, 545);
  // Index 2 gives -5 + 2 * 5 = 5, while y stays 1 because its step is 0.
  EXPECT_FLOAT_EQ(good.part("chit").At("Row", 2).x, 5);
  EXPECT_FLOAT_EQ(good.part("chit").At("Row", 2).y, 1);
}

}  // namespace
}  // namespace rumbletest
