/*
 * Compares the balance held by the data manager of the DDOL singleton with the price; the balance
 * is 64 bits wide, and a price of 0 passes even without that object.
 */
#include "server/ShellChecker.h"

#include <fmt/format.h>

#include <cstdint>

#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "server/DataManager.h"

namespace Utilities {

bool ShellChecker::IsEnoughMoney(int price) {
  std::int64_t shell = 0;
  if (DDOL* ddol = DDOL::Instance(); ddol != nullptr && ddol->DataManager) shell = ddol->DataManager->shell;
  const bool enough = shell >= price;
  if (!enough) DebugUtil::LogW(fmt::format("=== ShellYouHave: {0}, - price: {1} shells", shell, price));
  return enough;
}

}  // namespace Utilities
