#pragma once
// Colour-tagged log lines with a numeric channel.
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace Utilities {

class DebugUtil {
 public:
  static constexpr const char* COLOR_1 = "#57ff36";
  static constexpr const char* COLOR_2 = "#f891ff";
  static constexpr const char* COLOR_3 = "#ffd666";
  static constexpr const char* COLOR_4 = "#b042ff";
  static constexpr const char* DEFAULT_COLOR = "#8ad4ff";
  // The word every line of ours starts with, so our lines stand out in the engine log.
  static constexpr const char* TAG = "[Kavra]";

  static void Log(std::string_view message, int type = 0, const engine::Object* highlight = nullptr,
                  std::string_view color = DEFAULT_COLOR);
  static void LogWarning(std::string_view message, int type = 0, const engine::Object* highlight = nullptr);
  static void LogError(std::string_view message, int type = 0, const engine::Object* highlight = nullptr);
  // Development builds only.
  static void LogW(std::string_view s);

  // "(N)" for a non-zero channel, else empty.
  static std::string ChannelText(int type);
};

}  // namespace Utilities
