/*
 * Declares one component that serves the shop's questions and refusals through a single set of
 * window, picture and text fields, so a new message takes the place of the last. The public Show
 * and NotEnough methods differ in the text, price, level or action they accept. The private Open
 * takes the settings they have in common, and SetConfirm takes the action for the button.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
// Forward declarations are enough while these types are only held through Ref; code that uses
// their members must include their headers.
class Button;
class Image;
class Text;
}  // namespace engine

class ShopView;

// The shop's one pop-up: confirmations (unlock, upgrade, buy) and messages.
class ShopWindowController : public engine::Component {
 public:
  static constexpr const char* ShellOrigin = "shells";

  engine::Ref<ShopView> shopView;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> levelRequireTxt;
  engine::Ref<engine::GameObject> unlockUpgradeBtnParent;
  engine::Ref<engine::GameObject> levelRequireContainer;
  engine::Ref<engine::Button> unlockUpgradeBtn;

  void ShowConfirmUnlockWithInfos(const std::string& name, int price, int itemId);
  void ShowWindow_ConfirmUpgrade(const std::string& name, int price, int itemId);
  // The caller supplies the action here, whereas the unlock and upgrade questions take only a
  // name, price and item id.
  void ShowWindow_ConfirmBuying(const std::string& text, int itemId, std::function<void()> confirm);
  void ShowWindow_NotEnoughShellBuyingIngredient(int itemId);
  void ShowWindow_CanNotUpgrade(const std::string& text, int itemId);
  void NotEnoughConditionToUnlockItemHasLevelRequired(const std::string& text, int level, int itemId);
  void NotEnoughConditionToUnlockItem(const std::string& text, int itemId);
  // A plain message with no confirm button (a refused call, a missing price).
  void ShowMessage(const std::string& text, int itemId);
  void Hide();
  void OpenInteract_BtnUnlockUpgrade();
  void LockInteract_BtnUnlockUpgrade();

  bool isOpen() const;
  bool confirmShown() const;
  std::string text() const;

 private:
  void Open(bool levelBox, int itemId, const std::string& text, bool confirm);
  void SetConfirm(std::function<void()> action);
};
