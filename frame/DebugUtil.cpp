/*
 * Joins a fixed tag, the channel and the message into one string before handing it to the engine
 * log; LogW alone passes its text on bare.
 */
#include "frame/DebugUtil.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace Utilities {

std::string DebugUtil::ChannelText(int type) { return type != 0 ? "(" + std::to_string(type) + ")" : std::string(); }

// Message "hi" on channel 3 reads "[Kavra] (3) hi" inside the colour markup; channel 0 adds no
// text but keeps both spaces around it.
void DebugUtil::Log(std::string_view message, int type, const engine::Object* highlight, std::string_view color) {
  std::string line = "<color=";
  line += color;
  line += ">";
  line += TAG;
  line += " ";
  line += ChannelText(type);
  line += " ";
  line += message;
  line += "</color>";
  engine::Log::Info(line, highlight);
}

void DebugUtil::LogWarning(std::string_view message, int type, const engine::Object* highlight) {
  engine::Log::Warning(std::string(TAG) + " " + ChannelText(type) + " " + std::string(message), highlight);
}

void DebugUtil::LogError(std::string_view message, int type, const engine::Object* highlight) {
  engine::Log::Error(std::string(TAG) + " " + ChannelText(type) + " " + std::string(message), highlight);
}

void DebugUtil::LogW(std::string_view s) {
  if (engine::Application::isDebugBuild()) engine::Log::Warning(s);
}

}  // namespace Utilities
