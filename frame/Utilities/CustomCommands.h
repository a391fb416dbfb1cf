#pragma once

namespace Utilities::Utils {

class CustomCommands {};

}  // namespace Utilities::Utils
