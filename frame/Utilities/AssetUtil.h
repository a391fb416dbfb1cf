/*
 * Names the currency item ids and tests an id against one of them or against the whole list.
 * Everything is constexpr, so the tests also work in constant expressions.
 */
#pragma once
// Item ids of the five currencies, as the server sends them in reward lines
// and item lists.
#include <algorithm>
#include <array>

namespace Utilities {

class AssetUtil {
 public:
  static constexpr int SHELL_ID = 221;
  static constexpr int _pearlId = 222;
  static constexpr int _SkipAdTicketId = 223;
  static constexpr int _GachaponTokenId = 224;
  static constexpr int _SkipMiniGameTicketId = 225;
  // IsCurrency searches this list, so a new currency id must be added here as well as declared
  // above, and the array size raised with it.
  static constexpr std::array<int, 5> LIST_ITEM_CURRENCY = {SHELL_ID, _pearlId, _SkipAdTicketId, _GachaponTokenId,
                                                            _SkipMiniGameTicketId};

  static constexpr bool IsShell(int id) { return id == SHELL_ID; }
  static constexpr bool IsPear(int id) { return id == _pearlId; }
  static constexpr bool IsSkipAdTicket(int id) { return id == _SkipAdTicketId; }
  static constexpr bool IsGachaponToken(int id) { return id == _GachaponTokenId; }
  static constexpr bool IsMiniGameTicket(int id) { return id == _SkipMiniGameTicketId; }
  static constexpr bool IsCurrency(int id) {
    return std::find(LIST_ITEM_CURRENCY.begin(), LIST_ITEM_CURRENCY.end(), id) != LIST_ITEM_CURRENCY.end();
  }
};

}  // namespace Utilities
