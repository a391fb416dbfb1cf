#include "frame/Widgets/PlayerLabels.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Clipboard.h"
#include "frame/Services.h"
#include "frame/Utilities/IDObfuscator.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/WidgetParts.h"

void UserIdDisplay::OnEnable() {
  // Read again on each enable, because the reader gives id 0 until the player data has been
  // installed.
  obfuscatedUserId = Utilities::IDObfuscator::EncodeID(Widgets::PlayerReaders::UserId());
  if (userIdText) userIdText->SetText("ID: " + obfuscatedUserId);
  else engine::Log::Error("UserIdDisplay: Text reference is missing.", this);
  if (buttonCopyUserId) {
    // One listener while active, however often the display comes and goes.
    if (!copyToken_) copyToken_ = buttonCopyUserId->onClick.AddListener(this, [this] { CopyUserIdToClipboard(); });
  } else {
    engine::Log::Error("Button reference is missing.", this);
  }
}

void UserIdDisplay::OnDisable() {
  if (copyToken_ && buttonCopyUserId) buttonCopyUserId->onClick.RemoveListener(copyToken_);
  // An empty token is what lets the next OnEnable add the listener again.
  copyToken_ = {};
}

void UserIdDisplay::CopyUserIdToClipboard() {
  engine::Clipboard::SetText(obfuscatedUserId);
  if (ViewManager* views = Views()) {
    views->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, std::string(kCopiedMessage)}});
  }
}

void VersionDisplay::Start() {
  if (!versionText) {
    engine::Log::Error("VersionDisplay: Text reference is missing.", this);
    return;
  }
  versionText->SetText(fmt::format("Version: {0}.{1}", engine::AppFacts::version(), engine::AppFacts::buildNumber()));
}
