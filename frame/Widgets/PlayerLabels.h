#pragma once
// The player's display id with its copy button, and the version label.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Shows "ID: <display id>" whenever it becomes active; the button copies the
// display id to the clipboard and says so in the toast view.
class UserIdDisplay : public engine::Component {
 public:
  static constexpr const char* kCopiedMessage = "User ID copied to clipboard.";

  engine::Ref<engine::Text> userIdText;
  engine::Ref<engine::Button> buttonCopyUserId;
  std::string obfuscatedUserId;

  void OnEnable() override;
  void OnDisable() override;
  void CopyUserIdToClipboard();

 private:
  engine::EventToken copyToken_;
};

// "Version: <version>.<build number>", before the first frame.
class VersionDisplay : public engine::Component {
 public:
  engine::Ref<engine::Text> versionText;

  void Start() override;
};
