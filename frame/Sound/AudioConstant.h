/*
 * Gives each sound a C++ name for the text key it is played by, so that a mistyped name fails to
 * compile where a mistyped text would not. kAll repeats the keys as one array that can be looped
 * over, and ComboSoundKey picks among the six combo keys. A new sound needs three things in step:
 * a constant here, its entry in kAll, and a sound item of that name on the service object. The
 * compiler does not notice a constant missing from kAll.
 */
#pragma once
// Every sound key the game plays; the sound item with that object name must
// exist on the service object.
#include <array>

namespace Sound {

// The constants are bare text with no link to their item: changing a text here without renaming
// the item breaks the pair, while renaming a constant touches only code. kAll must stay below the
// keys, since an initialiser inside the class can use only members declared above it.
struct AudioConstant {
  // Music and ambience
  static constexpr const char* Login = "[Bgm] Login";
  // No space follows the bracket here, though Login above has one; spaces, capitals and brackets
  // are all part of the key.
  static constexpr const char* InGame_Cabin = "[InGame]Cabin";
  static constexpr const char* InGame_Restaurant_Island_Map_MiniGame = "[InGame]Restaurant_Island_Map_MiniGame";
  // The text says StartGame, not TutorialLv1, so look for the sound item under StartGame.
  static constexpr const char* InGame_TutorialLv1 = "[InGame]StartGame";
  static constexpr const char* InGame_UnrulyCustomer = "[InGame]UnrulyCustomer";
  static constexpr const char* MiniGame_VedovereZizozi = "[MiniGame]VedovereZizozi";
  static constexpr const char* MiniGame_FishRace = "[MiniGame]FishRace";
  static constexpr const char* MiniGame_PrepRumble = "[MiniGame]PrepRumble";
  // The island keys spell their prefix IsLand with a capital L, in the constant and in the text
  // alike; keep both when adding one, so the prefix stays the same across the group.
  static constexpr const char* IsLand_Benji = "[IsLand]Benji";
  static constexpr const char* IsLand_EasterNest = "[IsLand]EasterNest";
  static constexpr const char* IsLand_ExplorerCaverm = "[IsLand]ExplorerCaverm";
  static constexpr const char* IsLand_Fujisan = "[IsLand]Fujisan";
  static constexpr const char* IsLand_Hanami = "[IsLand]Hanami";
  static constexpr const char* IsLand_InconvenientStore = "[IsLand]InconvenientStore";
  static constexpr const char* IsLand_MapleTown = "[IsLand]MapleTown";
  static constexpr const char* IsLand_ToyFare = "[IsLand]ToyFare";
  static constexpr const char* IsLand_Tropical = "[IsLand]Tropical";
  static constexpr const char* IsLand_WaterfallBoost = "[IsLand]WaterfallBoost";
  static constexpr const char* IsLand_WinterWonderland = "[IsLand]WinterWonderland";
  static constexpr const char* IsLand_Zeus = "[IsLand]Zeus";

  // Common effects
  static constexpr const char* Sfx_click_button = "ButtonClick";
  static constexpr const char* Sfx_click_button_light = "ButtonClick_Light";
  static constexpr const char* Sfx_Pop = "Pop";
  static constexpr const char* Sfx_Earn_Shell = "Earn shell";
  static constexpr const char* Sfx_Text_Show = "TextShow";
  static constexpr const char* Sfx_Level_Up = "Level Up";
  // The star keys have no space after [Common], while the clock and win pop-up keys below have
  // one.
  static constexpr const char* Common_Star_0 = "[Common]Star0";
  static constexpr const char* Common_Star_1_2 = "[Common]Star1_2";
  static constexpr const char* Common_Star_3 = "[Common]Star3";
  static constexpr const char* Common_Clock_Tick = "[Common] Clock_Tick";
  static constexpr const char* Sfx_ShowWinPopup = "[Common] Show win popup";

  // Fish Race
  static constexpr const char* FishRace_Countdown321 = "[Fishrace]Countdown321";
  // The prefix is [Fishrace] with a small r, unlike the [MiniGame]FishRace music key.
  static constexpr const char* FishRace_RedBar = "[Fishrace]RedBar";
  static constexpr const char* FishRace_GreenBar = "[Fishrace]GreenBar";
  static constexpr const char* FishRace_Dizzy = "[Fishrace]Dizz";
  static constexpr const char* FishRace_Duck_Jump = "[Fishrace]Duck and Jump";
  // The texts of this key and the next are spelled with a d after Up; a change here has to be made
  // in the item's name as well.
  static constexpr const char* FishRace_Upgrading = "[Fishrace]Updrading";
  static constexpr const char* FishRace_Upgraded = "[Fishrace]Updraded";

  // Vedovere Zizozi
  static constexpr const char* Chirashi_Place_Ingredient = "[VedovereZizozi][sfx]Place_Ingredient_In_Bowl";
  // The two bowl keys carry [sfx] right after the game's prefix, without a space; the other keys
  // of this group leave it out.
  static constexpr const char* Chirashi_Bowl_Complete = "[VedovereZizozi][sfx]Bowl_Complete";
  static constexpr const char* Chirashi_Chopping = "[VedovereZizozi]Chopper";
  static constexpr const char* Chirashi_Stirring = "[VedovereZizozi]Stirring";
  static constexpr const char* Chirashi_Incorrect = "[VedovereZizozi]IncorrectInput";
  static constexpr const char* Chirashi_Punching = "[VedovereZizozi]Punching";
  static constexpr const char* Chirashi_SlipUp = "[VedovereZizozi]SlipUp";
  static constexpr const char* Chirashi_Grating = "[VedovereZizozi]Grating";
  static constexpr const char* Chirashi_Slicing = "[VedovereZizozi]Slicing";

  // Prep Rumble
  static constexpr const char* PrepRumble_An_Order_Done = "[PrepRumble][sfx] AnOrderDone";
  // Keys of this group have a space after [sfx], and the words after it are joined by spaces in
  // some and by underscores in others, so copy a text rather than retype it from the constant.
  static constexpr const char* PrepRumble_Clearance_Sweep_Appear = "[PrepRumble][sfx] Clearance Sweep appear";
  static constexpr const char* PrepRumble_Clearance_Sweep_Explode = "[PrepRumble][sfx] Clearance Sweep explode";
  static constexpr const char* PrepRumble_Item_Turn_Into_Ice = "[PrepRumble][sfx] Item Turns Into Ice";
  static constexpr const char* PrepRumble_Fever_Mode_Active = "[PrepRumble][sfx] Fever mode active";
  static constexpr const char* PrepRumble_Fever_Mode_End = "[PrepRumble][sfx] Fever mode end";
  static constexpr const char* PrepRumble_Potato_Destroyed = "[PrepRumble][sfx] Potato_destroyed";
  static constexpr const char* PrepRumble_Caramel_Destroyed = "[PrepRumble][sfx] Caramel_destroyed";
  static constexpr const char* PrepRumble_Butter_Destroyed = "[PrepRumble][sfx] Butter_destroyed";
  static constexpr const char* PrepRumble_Jelly_Destroyed = "[PrepRumble][sfx] Jelly_destroyed";
  static constexpr const char* PrepRumble_Ice_Destroyed = "[PrepRumble][sfx] Ice_destroyed";
  static constexpr const char* PrepRumble_Obstacle_Spawn = "[PrepRumble][sfx] Obstacle spawn";
  static constexpr const char* PrepRumble_Item_Link = "[PrepRumble][sfx] Item link";
  static constexpr const char* PrepRumble_Item_Unlink = "[PrepRumble][sfx] Item Unlink";
  static constexpr const char* PrepRumble_Item_Destroyed = "[PrepRumble][sfx] Item Destroy";
  // ComboSoundKey maps a combo count onto these six: 3 gives Combo_3, 9 gives Combo_6, and 0 gives
  // Combo_1. A seventh key would need that mapping widened too.
  static constexpr const char* PrepRumble_Combo_1 = "[PrepRumble][sfx] Combo_1";
  static constexpr const char* PrepRumble_Combo_2 = "[PrepRumble][sfx] Combo_2";
  static constexpr const char* PrepRumble_Combo_3 = "[PrepRumble][sfx] Combo_3";
  static constexpr const char* PrepRumble_Combo_4 = "[PrepRumble][sfx] Combo_4";
  static constexpr const char* PrepRumble_Combo_5 = "[PrepRumble][sfx] Combo_5";
  static constexpr const char* PrepRumble_Combo_6 = "[PrepRumble][sfx] Combo_6";

  // Gachapon and cabin
  static constexpr const char* Gachapon_BallRumble = "Ball Rumbling";
  // The cabin texts and Ball Rumbling have no bracketed prefix, so a short word such as Place is
  // the whole key.
  static constexpr const char* Cabin_Place_Furniture = "Place";
  static constexpr const char* Cabin_Place_Furniture_Fail = "Place_Cannot";
  static constexpr const char* Cabin_Rotate_Furniture = "Rotate";
  // One text names both closing and opening, so there is no second key for the other direction.
  static constexpr const char* Cabin_Toggle_Popup_Storage = "Close Open Storage Popup";

  // Every key above, music first; the service object has one item per key.
  static constexpr std::array kAll = {
      Login, InGame_Cabin, InGame_Restaurant_Island_Map_MiniGame, InGame_TutorialLv1, InGame_UnrulyCustomer,
      MiniGame_VedovereZizozi, MiniGame_FishRace, MiniGame_PrepRumble, IsLand_Benji, IsLand_EasterNest,
      IsLand_ExplorerCaverm, IsLand_Fujisan, IsLand_Hanami, IsLand_InconvenientStore, IsLand_MapleTown,
      IsLand_ToyFare, IsLand_Tropical, IsLand_WaterfallBoost, IsLand_WinterWonderland, IsLand_Zeus,
      Sfx_click_button, Sfx_click_button_light, Sfx_Pop, Sfx_Earn_Shell, Sfx_Text_Show, Sfx_Level_Up, Common_Star_0,
      Common_Star_1_2, Common_Star_3, Common_Clock_Tick, Sfx_ShowWinPopup, FishRace_Countdown321, FishRace_RedBar,
      FishRace_GreenBar, FishRace_Dizzy, FishRace_Duck_Jump, FishRace_Upgrading, FishRace_Upgraded,
      Chirashi_Place_Ingredient, Chirashi_Bowl_Complete, Chirashi_Chopping, Chirashi_Stirring, Chirashi_Incorrect,
      Chirashi_Punching, Chirashi_SlipUp, Chirashi_Grating, Chirashi_Slicing, PrepRumble_An_Order_Done,
      PrepRumble_Clearance_Sweep_Appear, PrepRumble_Clearance_Sweep_Explode, PrepRumble_Item_Turn_Into_Ice,
      PrepRumble_Fever_Mode_Active, PrepRumble_Fever_Mode_End, PrepRumble_Potato_Destroyed,
      PrepRumble_Caramel_Destroyed, PrepRumble_Butter_Destroyed, PrepRumble_Jelly_Destroyed, PrepRumble_Ice_Destroyed,
      PrepRumble_Obstacle_Spawn, PrepRumble_Item_Link, PrepRumble_Item_Unlink, PrepRumble_Item_Destroyed,
      PrepRumble_Combo_1, PrepRumble_Combo_2, PrepRumble_Combo_3, PrepRumble_Combo_4, PrepRumble_Combo_5,
      PrepRumble_Combo_6, Gachapon_BallRumble, Cabin_Place_Furniture, Cabin_Place_Furniture_Fail,
      Cabin_Rotate_Furniture, Cabin_Toggle_Popup_Storage};
};

// Combo n plays Combo_n; six and more play Combo_6; below one plays Combo_1.
const char* ComboSoundKey(int combo);

}  // namespace Sound
