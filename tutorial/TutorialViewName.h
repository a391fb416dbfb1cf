/*
 * Holds the texts that identify the targets of tutorial highlights, so that code naming a target
 * and code looking for it can share one constant. Each constant points to a string literal, and
 * All gathers the same texts as string views whose lengths are worked out at compile time. Nothing
 * here runs or keeps state. Changing a text reaches the code that uses the constant, but not an
 * object whose name was typed in by hand, so the two have to change together.
 */
#pragma once
// The fixed names under which highlight targets register. The objects that
// serve as targets are named exactly so (spaces count); a few carry no
// "[tutorial-view]" prefix.
#include <array>
#include <string_view>

// The constants and All are kept in step by hand. A new name needs its constant, an entry at the
// same place in All and an array size one higher. A size that is too small stops the build, but
// one that is too large compiles and leaves empty views at the end. A constant left out of All
// also compiles, so nothing points out the gap. Keep each new text different from the others,
// since the text is all that tells two targets apart.
struct TutorialViewName {
  // Every member is static, so an object of this type would hold nothing; deleting the constructor
  // keeps the struct a plain scope for names.
  TutorialViewName() = delete;
  // These are plain pointers, so == between two of them compares addresses, not letters. Compare
  // through std::string_view, as the entries of All allow, or with strcmp. Being constexpr static
  // members they are implicitly inline, so the header can be included in many source files without
  // a separate definition.
  static constexpr const char* VIEW_SHELL_COUNTER = "[tutorial-view] Shell counter";
  static constexpr const char* BUTTON_OPEN_LEFT_MENU = "[tutorial-view] [button] Open Left Menu";
  static constexpr const char* BUTTON_FURNITURE_SHOP_RESTAURANT = "[tutorial-view] [button] Restaurant Shop View";
  static constexpr const char* BUTTON_FURNITURE_SHOP_KITCHEN = "[tutorial-view] [button] Kitchen Shop View";
  static constexpr const char* BUTTON_RECIPE_SHOP = "[tutorial-view] [button] Recipe shop";
  // This text is also the beginning of the four longer Minigames names below, such as
  // "[tutorial-view] [button] Minigames Back". Only a comparison of the whole text picks out this
  // button; a search by prefix would find the others too.
  static constexpr const char* BUTTON_MINI_GAMES = "[tutorial-view] [button] Minigames";
  static constexpr const char* BUTTON_TRAVEL = "[tutorial-view] [button] Travel";
  // Another text that begins longer ones: "Cabin Panel Left", "Cabin Furniture", "Cabin Buy" and
  // further cabin buttons start with the same characters, so match it in full.
  static constexpr const char* BUTTON_CABIN = "[tutorial-view] [button] Cabin";
  static constexpr const char* BUTTON_PROMOTE = "[tutorial-view] [button] Promote";
  static constexpr const char* BUTTON_MINI_GAMES_PREP_RUMBLE = "[tutorial-view] [button] Minigames Prep Rumble";
  static constexpr const char* BUTTON_MINI_GAMES_FISH_RACE = "[tutorial-view] [button] Minigames Fish Race";
  static constexpr const char* BUTTON_MINI_GAMES_CHIRASHI = "[tutorial-view] [button] Minigames Chirashi";
  static constexpr const char* BUTTON_MINI_GAMES_BACK = "[tutorial-view] [button] Minigames Back";
  static constexpr const char* TRASH_ON_FLOOR = "[tutorial-view] Trash on floor";
  static constexpr const char* COBWEB = "[tutorial-view] Cobweb";
  // Separate from VIEW_SHELL_COUNTER, whose text has no "[button]" tag and goes on with "counter".
  static constexpr const char* SHELL = "[tutorial-view] [button] Shell";
  // The numbers in these item names start at 1, not 0. Code that builds a name from a zero-based
  // index must add one: index 0 gives "Item Restaurant Furniture 1" and index 7 gives "Item
  // Restaurant Furniture 8", the last one with a constant.
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_1 = "[tutorial-view] [button] Item Restaurant Furniture 1";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_2 = "[tutorial-view] [button] Item Restaurant Furniture 2";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_3 = "[tutorial-view] [button] Item Restaurant Furniture 3";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_4 = "[tutorial-view] [button] Item Restaurant Furniture 4";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_5 = "[tutorial-view] [button] Item Restaurant Furniture 5";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_6 = "[tutorial-view] [button] Item Restaurant Furniture 6";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_7 = "[tutorial-view] [button] Item Restaurant Furniture 7";
  static constexpr const char* ITEM_FURNITURE_RESTAURANT_8 = "[tutorial-view] [button] Item Restaurant Furniture 8";
  // The spaces around the slash belong to the text. The purchase has two targets, this button and
  // the confirm button below, and each has a name of its own so that a highlight can move from one
  // to the other.
  static constexpr const char* BUTTON_BUY_FURNITURE_RESTAURANT = "[tutorial-view] [button] Buy / Upgrade Furniture Restaurant";
  static constexpr const char* BUTTON_CONFIRM_BUY_FURNITURE_RESTAURANT = "[tutorial-view] [button] Confirm purchase Furniture Restaurant";
  // Numbered from 1 to 8 like the restaurant items; only the word Kitchen in the text keeps the
  // two sets apart.
  static constexpr const char* ITEM_FURNITURE_KITCHEN_1 = "[tutorial-view] [button] Item Kitchen Furniture 1";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_2 = "[tutorial-view] [button] Item Kitchen Furniture 2";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_3 = "[tutorial-view] [button] Item Kitchen Furniture 3";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_4 = "[tutorial-view] [button] Item Kitchen Furniture 4";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_5 = "[tutorial-view] [button] Item Kitchen Furniture 5";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_6 = "[tutorial-view] [button] Item Kitchen Furniture 6";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_7 = "[tutorial-view] [button] Item Kitchen Furniture 7";
  static constexpr const char* ITEM_FURNITURE_KITCHEN_8 = "[tutorial-view] [button] Item Kitchen Furniture 8";
  // Same wording as the restaurant button except for the last word, so the two shops can never
  // answer to each other's name.
  static constexpr const char* BUTTON_BUY_FURNITURE_KITCHEN = "[tutorial-view] [button] Buy / Upgrade Furniture Kitchen";
  static constexpr const char* BUTTON_CONFIRM_BUY_FURNITURE_KITCHEN = "[tutorial-view] [button] Confirm purchase Furniture Kitchen";
  // Also numbered from 1 to 8, but the number follows "Item Recipe Shop", without the word
  // Furniture. A name put together in code has to use this wording and not that of the furniture
  // items.
  static constexpr const char* ITEM_RECIPE_SHOP_1 = "[tutorial-view] [button] Item Recipe Shop 1";
  static constexpr const char* ITEM_RECIPE_SHOP_2 = "[tutorial-view] [button] Item Recipe Shop 2";
  static constexpr const char* ITEM_RECIPE_SHOP_3 = "[tutorial-view] [button] Item Recipe Shop 3";
  static constexpr const char* ITEM_RECIPE_SHOP_4 = "[tutorial-view] [button] Item Recipe Shop 4";
  static constexpr const char* ITEM_RECIPE_SHOP_5 = "[tutorial-view] [button] Item Recipe Shop 5";
  static constexpr const char* ITEM_RECIPE_SHOP_6 = "[tutorial-view] [button] Item Recipe Shop 6";
  static constexpr const char* ITEM_RECIPE_SHOP_7 = "[tutorial-view] [button] Item Recipe Shop 7";
  static constexpr const char* ITEM_RECIPE_SHOP_8 = "[tutorial-view] [button] Item Recipe Shop 8";
  // The three toggles carry the tag "[toggle]" where buttons have "[button]". The tag is part of
  // the text, so swapping one for the other gives a different name.
  static constexpr const char* TOGGLE_RECIPE = "[tutorial-view] [toggle] Recipe";
  static constexpr const char* TOGGLE_INGREDIENT = "[tutorial-view] [toggle] Ingredient";
  static constexpr const char* TOGGLE_SAUCE = "[tutorial-view] [toggle] Sauce";
  // The word "item" is in lower case here, unlike in the shop entries, and an ordinary string
  // comparison is case-sensitive. The text does not mention the recipe list either; only the
  // constant's name does.
  static constexpr const char* DUMMY_RECIPE_LIST_ITEM_1 = "[tutorial-view] [dummy] item 1";
  static constexpr const char* DUMMY_RECIPE_LIST_ITEM_2 = "[tutorial-view] [dummy] item 2";
  static constexpr const char* DUMMY_RECIPE_LIST_ITEM_3 = "[tutorial-view] [dummy] item 3";
  static constexpr const char* DUMMY_RECIPE_LIST_ITEM_4 = "[tutorial-view] [dummy] item 4";
  static constexpr const char* BUTTON_BUY_INGREDIENT = "[tutorial-view] [button] Buy Ingredient";
  static constexpr const char* BUTTON_CONFIRM_BUY_IN_SHOP_RECIPE = "[tutorial-view] [button] Confirm Buy In Shop Recipe";
  // The entry below has this same text plus " (OLD)". Both names are listed, so a lookup must
  // compare to the end of the string to tell them apart.
  static constexpr const char* BUTTON_SELECT_LEVEL_1 = "[tutorial-view] [button] Select Level 1";
  static constexpr const char* BUTTON_SELECT_LEVEL_1_OLD = "[tutorial-view] [button] Select Level 1 (OLD)";
  // Paired with an "(OLD)" text in the same way as the level button above.
  static constexpr const char* BUTTON_PLAY_MINUS_TICKET = "[tutorial-view] [button] Play and Minus Ticket";
  static constexpr const char* BUTTON_PLAY_MINUS_TICKET_OLD = "[tutorial-view] [button] Play and Minus Ticket (OLD)";
  // The constant says FISHRACE but the text says just "Right View". Since the text does not name
  // the screen, avoid giving it to an object elsewhere.
  static constexpr const char* FISHRACE_RIGHT_DETAIL_VIEW = "[tutorial-view] Right View";
  static constexpr const char* FISHRACE_LEFT_DETAIL_VIEW = "[tutorial-view] Left View";
  static constexpr const char* FISHRACE_BUTTON_RELEASE = "[tutorial-view] Release View";
  // "Target Upgrade" is the start of the next two texts, "Target Upgrade Left" and "Target Upgrade
  // Button". All three are separate targets and need a full comparison.
  static constexpr const char* FISHRACE_BUTTON_UPGRADE = "[tutorial-view] [button] Target Upgrade";
  static constexpr const char* FISHRACE_RIGHT_FISH_TARGET_LEFT = "[tutorial-view] [button] Target Upgrade Left";
  static constexpr const char* FISHRACE_RIGHT_LET_GO_BUTTON = "[tutorial-view] [button] Target Upgrade Button";
  // From here to FISHRACE_BUTTON_MAP the texts are bare identifiers without the "[tutorial-view]"
  // prefix. Code that filters objects by that prefix would pass over these four.
  static constexpr const char* FISHRACE_FIRST_RACE = "FISHRACE_FIRST_RACE";
  // The text is spelled differently from the constant. What identifies the target is the text,
  // FISHRACE_PLAYR_LAND, so use the constant instead of typing the name from memory.
  static constexpr const char* FISHRACE_PLAYER_LANE = "FISHRACE_PLAYR_LAND";
  static constexpr const char* FISHRACE_PLAYR_SPEED_BAR = "FISHRACE_PLAYR_SPEED_BAR";
  static constexpr const char* FISHRACE_BUTTON_MAP = "FISHRACE_BUTTON_MAP";
  static constexpr const char* CHIRASHI_RICE_VIEW = "[tutorial-view] [image] Rice";
  // The text says Chirashi, not mixed meat, so the constant's name is no guide to what the object
  // is called. "[ChirashiItemView]" is likewise just characters to match here.
  static constexpr const char* CHIRASHI_MIXED_MEAT_VIEW = "[tutorial-view] [ChirashiItemView] Chirashi";
  static constexpr const char* CHIRASHI_IKURA_VIEW = "[tutorial-view] [ChirashiItemView] Ikura";
  static constexpr const char* CHIRASHI_SPICY_LOBSTER_VIEW = "[tutorial-view] [ChirashiItemView] Spicy Lobster";
  static constexpr const char* CHIRASHI_GARLIC_TRUFFLE_VIEW = "[tutorial-view] [ChirashiItemView] Garlic Truffle";
  static constexpr const char* CHIRASHI_SALMON_VIEW = "[tutorial-view] [ChirashiItemView] Salmon";
  // Called Green Onion in the text; searching the scene for "Spring Onion" finds nothing under
  // this entry.
  static constexpr const char* CHIRASHI_SPRING_ONION_VIEW = "[tutorial-view] [ChirashiItemView] Green Onion";
  // Tagged "[dummy]", unlike the ingredient entries above it, and worded "Umami Sauce". A name
  // assembled from the ingredients' pattern would not match it.
  static constexpr const char* CHIRASHI_SAUCE_UNAMI_VIEW = "[tutorial-view] [dummy] Umami Sauce";
  static constexpr const char* CHIRASHI_TIMER_VIEW = "[tutorial-view] Timer";
  static constexpr const char* CHIRASHI_STAR_PROGRESS_BAR_VIEW = "[tutorial-view] Star Process";
  static constexpr const char* CHIRASHI_RECIPE_LIST_VIEW = "[tutorial-view] RecipeList";
  // The text speaks of an Octopus and is tagged "[image]"; the word thief occurs only in the
  // constant.
  static constexpr const char* CHIRASHI_THIEF_VIEW = "[tutorial-view] [image] Octopus";
  static constexpr const char* CAVEISLAND_BUTTON_HARVEST = "[tutorial-view] [button] Harvest";
  // Starts with "[Dispath]" in place of the usual prefix. The spelling is part of the name and has
  // to be the same on both sides.
  static constexpr const char* CAVEISLAND_DISPATH_TUTORIAL_HARVEST = "[Dispath] Tutorial Harvest";
  // CABIN_BUTTON_PANEL_LEFT_V2 has this text followed by " V2", so a prefix match would confuse
  // the two panels.
  static constexpr const char* CABIN_BUTTON_PANEL_LEFT = "[tutorial-view] [button] Cabin Panel Left";
  static constexpr const char* CABIN_BUTTON_FURNITURE = "[tutorial-view] [button] Cabin Furniture";
  // Two spaces follow the prefix here, whereas CABIN_STORAGE_ALL_THEMES has one. An editor or a
  // clean-up that folds repeated spaces would change the name and break the match.
  static constexpr const char* CABIN_SHOP_ALL_THEMES = "[tutorial-view]  Cabin Shop All Themes";
  static constexpr const char* CABIN_SHOP_ITEM_1 = "[tutorial-view] [UIShopItemView] Item 1";
  static constexpr const char* CABIN_BUTTON_SHOP_BUY = "[tutorial-view] [button] Cabin Buy";
  static constexpr const char* CABIN_SHOP_INFO = "[tutorial-view] [button] Shop Info";
  static constexpr const char* CABIN_BUTTON_SHOP_CLOSE = "[tutorial-view] [button] Shop Close";
  // Without its "[button]" tag this would be the beginning of CABIN_STORAGE_ALL_THEMES; the tag
  // keeps the two texts apart from the start.
  static constexpr const char* CABIN_OPEN_STORAGE = "[tutorial-view] [button] Cabin Storage";
  static constexpr const char* CABIN_BUTTON_STORAGE_FIRST_ITEM = "[tutorial-view] [button] Storage FIRST ITEM";
  // Has no "[button]" tag although the constant says BUTTON, so the tags cannot be used to list
  // every button.
  static constexpr const char* CABIN_BUTTON_FIRST_PLACED_ITEM = "[tutorial-view] FIRST PLACED ITEM";
  static constexpr const char* CABIN_BUTTON_PANEL_LEFT_V2 = "[tutorial-view] [button] Cabin Panel Left V2";
  static constexpr const char* CABIN_STORAGE_ALL_THEMES = "[tutorial-view] Cabin Storage All Themes";
  static constexpr const char* CABIN_BUTTON_ROTATION = "[tutorial-view] [button] Cabin Rotation";
  static constexpr const char* CABIN_BUTTON_DELETE = "[tutorial-view] [button] Cabin Delete";
  // The constant says SHOW while the text says Close. Go by the text when looking for the object.
  static constexpr const char* CABIN_BUTTON_STORAGE_SHOW = "[tutorial-view] [button] Storage Close";
  // Tagged "[Button]" with a capital letter and without the usual prefix, so a search for
  // "[button]" misses it.
  static constexpr const char* CABIN_BUTTON_EXIT_EDIT_MODE = "[Button] Exit Edit mode";
  // The shortest text and the most general one. Any object called just "Bear" has this name, so
  // keep it for the single object meant as the target.
  static constexpr const char* CABIN_BEAR = "Bear";

  // Every name, in declaration order.
  static constexpr std::array<std::string_view, 98> All{
      VIEW_SHELL_COUNTER,
      BUTTON_OPEN_LEFT_MENU,
      BUTTON_FURNITURE_SHOP_RESTAURANT,
      BUTTON_FURNITURE_SHOP_KITCHEN,
      BUTTON_RECIPE_SHOP,
      BUTTON_MINI_GAMES,
      BUTTON_TRAVEL,
      BUTTON_CABIN,
      BUTTON_PROMOTE,
      BUTTON_MINI_GAMES_PREP_RUMBLE,
      BUTTON_MINI_GAMES_FISH_RACE,
      BUTTON_MINI_GAMES_CHIRASHI,
      BUTTON_MINI_GAMES_BACK,
      TRASH_ON_FLOOR,
      COBWEB,
      SHELL,
      ITEM_FURNITURE_RESTAURANT_1,
      ITEM_FURNITURE_RESTAURANT_2,
      ITEM_FURNITURE_RESTAURANT_3,
      ITEM_FURNITURE_RESTAURANT_4,
      ITEM_FURNITURE_RESTAURANT_5,
      ITEM_FURNITURE_RESTAURANT_6,
      ITEM_FURNITURE_RESTAURANT_7,
      ITEM_FURNITURE_RESTAURANT_8,
      BUTTON_BUY_FURNITURE_RESTAURANT,
      BUTTON_CONFIRM_BUY_FURNITURE_RESTAURANT,
      ITEM_FURNITURE_KITCHEN_1,
      ITEM_FURNITURE_KITCHEN_2,
      ITEM_FURNITURE_KITCHEN_3,
      ITEM_FURNITURE_KITCHEN_4,
      ITEM_FURNITURE_KITCHEN_5,
      ITEM_FURNITURE_KITCHEN_6,
      ITEM_FURNITURE_KITCHEN_7,
      ITEM_FURNITURE_KITCHEN_8,
      BUTTON_BUY_FURNITURE_KITCHEN,
      BUTTON_CONFIRM_BUY_FURNITURE_KITCHEN,
      ITEM_RECIPE_SHOP_1,
      ITEM_RECIPE_SHOP_2,
      ITEM_RECIPE_SHOP_3,
      ITEM_RECIPE_SHOP_4,
      ITEM_RECIPE_SHOP_5,
      ITEM_RECIPE_SHOP_6,
      ITEM_RECIPE_SHOP_7,
      ITEM_RECIPE_SHOP_8,
      TOGGLE_RECIPE,
      TOGGLE_INGREDIENT,
      TOGGLE_SAUCE,
      DUMMY_RECIPE_LIST_ITEM_1,
      DUMMY_RECIPE_LIST_ITEM_2,
      DUMMY_RECIPE_LIST_ITEM_3,
      DUMMY_RECIPE_LIST_ITEM_4,
      BUTTON_BUY_INGREDIENT,
      BUTTON_CONFIRM_BUY_IN_SHOP_RECIPE,
      BUTTON_SELECT_LEVEL_1,
      BUTTON_SELECT_LEVEL_1_OLD,
      BUTTON_PLAY_MINUS_TICKET,
      BUTTON_PLAY_MINUS_TICKET_OLD,
      FISHRACE_RIGHT_DETAIL_VIEW,
      FISHRACE_LEFT_DETAIL_VIEW,
      FISHRACE_BUTTON_RELEASE,
      FISHRACE_BUTTON_UPGRADE,
      FISHRACE_RIGHT_FISH_TARGET_LEFT,
      FISHRACE_RIGHT_LET_GO_BUTTON,
      FISHRACE_FIRST_RACE,
      FISHRACE_PLAYER_LANE,
      FISHRACE_PLAYR_SPEED_BAR,
      FISHRACE_BUTTON_MAP,
      CHIRASHI_RICE_VIEW,
      CHIRASHI_MIXED_MEAT_VIEW,
      CHIRASHI_IKURA_VIEW,
      CHIRASHI_SPICY_LOBSTER_VIEW,
      CHIRASHI_GARLIC_TRUFFLE_VIEW,
      CHIRASHI_SALMON_VIEW,
      CHIRASHI_SPRING_ONION_VIEW,
      CHIRASHI_SAUCE_UNAMI_VIEW,
      CHIRASHI_TIMER_VIEW,
      CHIRASHI_STAR_PROGRESS_BAR_VIEW,
      CHIRASHI_RECIPE_LIST_VIEW,
      CHIRASHI_THIEF_VIEW,
      CAVEISLAND_BUTTON_HARVEST,
      CAVEISLAND_DISPATH_TUTORIAL_HARVEST,
      CABIN_BUTTON_PANEL_LEFT,
      CABIN_BUTTON_FURNITURE,
      CABIN_SHOP_ALL_THEMES,
      CABIN_SHOP_ITEM_1,
      CABIN_BUTTON_SHOP_BUY,
      CABIN_SHOP_INFO,
      CABIN_BUTTON_SHOP_CLOSE,
      CABIN_OPEN_STORAGE,
      CABIN_BUTTON_STORAGE_FIRST_ITEM,
      CABIN_BUTTON_FIRST_PLACED_ITEM,
      CABIN_BUTTON_PANEL_LEFT_V2,
      CABIN_STORAGE_ALL_THEMES,
      CABIN_BUTTON_ROTATION,
      CABIN_BUTTON_DELETE,
      CABIN_BUTTON_STORAGE_SHOW,
      CABIN_BUTTON_EXIT_EDIT_MODE,
      CABIN_BEAR,
  };
};
