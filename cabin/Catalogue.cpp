/*
 * Sorts authored item records into tab lists and answers lookups by id, by tab and by player pool.
 * FromText parses the catalogue text, moves the records into a CabinContent and runs AutoMap,
 * which copies items into the lists that getListInfo, GetList and GenData read. After a change to
 * itemAll those lists are stale until AutoMap runs again. Shipped does the reading once and keeps
 * the result for the life of the program.
 */
#include "cabin/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "cabin/CabinContent.h"
#include "cabin/PlayerData.h"
#include "engine/Log.h"

namespace Cabin {

namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

const ItemInfo& EmptyInfo() {
  static const ItemInfo empty;
  return empty;
}

const std::vector<ItemInfo>& EmptyList() {
  static const std::vector<ItemInfo> empty;
  return empty;
}

}  // namespace

const ItemInfo& CabinItemInfoAsset::GetItemInfoById(int id) const {
  for (const ItemInfo& item : itemAll) {
    // The reference points into itemAll, so it holds only until that vector is changed.
    if (item.id == id) return item;
  }
  return EmptyInfo();
}

const std::vector<ItemInfo>& CabinItemInfoAsset::getListInfo(TabType tab) const {
  switch (tab) {
    case TabType::BASIC: return itemBasic;
    case TabType::FRUITS: return itemFruits;
    case TabType::SCI_FI: return itemScifi;
    case TabType::SPOOKY: return itemSpooky;
    case TabType::BED: return itemBed;
    case TabType::CHAIR: return itemChair;
    case TabType::FLOORANDWALL: return itemFloorAndWall;
    case TabType::WALLDECOR: return itemWallDecor;
    case TabType::DECOR: return itemDecor;
    case TabType::SPECIAL: return itemSpecial;
    default: return EmptyList();
  }
}

std::vector<DecorData> CabinItemInfoAsset::GetList(TabType tab, const std::vector<DecorData>& decorDatas,
                                                   const std::vector<int>* special) const {
  std::vector<DecorData> out;
  if (tab == TabType::SPECIAL) {
    for (const ItemInfo& item : itemSpecial) {
      // A null list of revealed ids counts as nothing revealed.
      const bool revealed =
          special != nullptr && std::find(special->begin(), special->end(), item.id) != special->end();
      out.push_back({item.id, -1, true, revealed});
    }
    return out;
  }
  const std::vector<ItemInfo>& list = getListInfo(tab);
  for (const DecorData& entry : decorDatas) {
    const bool inTab = std::any_of(list.begin(), list.end(), [&](const ItemInfo& i) { return i.id == entry.id; });
    if (inTab) out.push_back(entry);
  }
  return out;
}

void CabinItemInfoAsset::AutoMap() {
  for (auto* list : {&itemBasic, &itemScifi, &itemFruits, &itemSpooky, &itemBed, &itemChair, &itemFloorAndWall,
                     &itemWallDecor, &itemDecor, &itemSpecial}) {
    // Emptying first keeps a second run from listing items twice.
    list->clear();
  }
  for (const ItemInfo& item : itemAll) {
    // These are theme numbers, so casting one to TabType would swap sci-fi and fruits. An item of
    // another type gets no theme list, yet the name passes below still see it.
    switch (item.type) {
      case 1: itemBasic.push_back(item); break;
      case 2: itemScifi.push_back(item); break;
      case 3: itemFruits.push_back(item); break;
      case 4: itemSpooky.push_back(item); break;
      default: break;
    }
  }
  // A match on any part of the name is enough, and the tests are independent: a basic item called
  // "Special Bed" lands in itemBasic, itemSpecial and itemBed. Floors and wallpapers go by
  // isLimit, not by name.
  for (const ItemInfo& item : itemAll) {
    const std::string name = Lower(item.name);
    if (Contains(name, "special")) itemSpecial.push_back(item);
    if (Contains(name, "bed")) itemBed.push_back(item);
    if (Contains(name, "chair")) itemChair.push_back(item);
    if (item.isLimit) itemFloorAndWall.push_back(item);
  }
  for (const ItemInfo& item : itemAll) {
    if (Contains(Lower(item.name), "wall decor")) itemWallDecor.push_back(item);
  }
  // A pass of its own puts the windows behind the wall decor in the tab, instead of mixing the two
  // in catalogue order.
  for (const ItemInfo& item : itemAll) {
    if (Contains(Lower(item.name), "window")) itemWallDecor.push_back(item);
  }
  for (const ItemInfo& item : itemAll) {
    const std::string name = Lower(item.name);
    // What is left after the bed, chair, wall and floor tests. "special" is not tested, so a
    // "Special Vase" is in both itemDecor and itemSpecial.
    if (!Contains(name, "bed") && !Contains(name, "chair") && !Contains(name, "wall decor") &&
        !Contains(name, "window") && !item.isLimit) {
      itemDecor.push_back(item);
    }
  }
}

void CabinItemInfoAsset::ConverDataByAPi(const ApiCabinShopData& data) {
  itemApiAll.clear();
  for (const ApiCabinShopItemData& item : data.items) itemApiAll.push_back(ConverItemInfo(item));
  itemAll.clear();
  AutoMap();
}

const ItemImage& CabinItemsImageAsset::getItemImageById(int id) const {
  for (const auto* list : {&itemBasics, &itemFruits, &itemScifis, &itemSpookys}) {
    for (const ItemImage& image : *list) {
      if (image.id == id) return image;
    }
  }
  static const ItemImage empty;
  return empty;
}

const std::vector<UIShopItemData>* UIShopData::ForTab(TabType tab) const {
  switch (tab) {
    case TabType::BASIC: return &basicData;
    case TabType::FRUITS: return &fruitData;
    case TabType::SCI_FI: return &scifiData;
    case TabType::SPOOKY: return &spookyData;
    default: return nullptr;
  }
}

UIShopData GenData(const CabinItemInfoAsset& info) {
  UIShopData data;
  const auto fill = [](const std::vector<ItemInfo>& items, std::vector<UIShopItemData>& tiles) {
    for (const ItemInfo& item : items) tiles.push_back({item.id, item.itemId, item.costInShell, item.name});
  };
  fill(info.itemBasic, data.basicData);
  fill(info.itemFruits, data.fruitData);
  fill(info.itemScifi, data.scifiData);
  fill(info.itemSpooky, data.spookyData);
  return data;
}

ItemInfo ConverItemInfo(const ApiCabinShopItemData& item) {
  ItemInfo info;
  info.id = item.id;
  info.itemId = item.item_id;
  info.type = item.cat_id;
  info.name = item.name;
  info.costInShell = item.price;
  info.description = item.description;
  return info;
}

engine::Vector2 ConvertStringToVector2(std::string_view text) {
  const std::size_t split = text.find('x');
  // "2x3" splits at index 1. A second x, as in "2x3x4", is refused here.
  if (split == std::string_view::npos || text.find('x', split + 1) != std::string_view::npos) {
    engine::Log::Warning("Invalid format. Expected format: 'numberXnumber'");
    return {};
  }
  const auto number = [](std::string_view part, float& out) {
    // from_chars stops at the first character it cannot use, so comparing end with the end of the
    // part refuses trailing text: "3a" stops after the 3 and fails.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc{} && end == part.data() + part.size() && !part.empty();
  };
  float x = 0;
  float y = 0;
  if (!number(text.substr(0, split), x) || !number(text.substr(split + 1), y)) {
    engine::Log::Warning("Invalid numbers in the string.");
    return {};
  }
  return {x, y};
}

namespace {

// The layout of the JSON text. The picture lists sit at the top level next to itemAll, and
// FromText spreads them over the members of CabinContent.
struct CatalogueFile {
  std::vector<ItemInfo> itemAll;
  std::vector<ItemImage> itemBasics, itemFruits, itemScifis, itemSpookys;
  UIShopData shop;

  static auto Fields() {
    using engine::json::Field;
    using T = CatalogueFile;
    return std::tuple{Field("itemAll", &T::itemAll),       Field("itemBasics", &T::itemBasics),
                      Field("itemFruits", &T::itemFruits), Field("itemScifis", &T::itemScifis),
                      Field("itemSpookys", &T::itemSpookys), Field("shop", &T::shop)};
  }
};

}  // namespace

CabinContent CabinContent::FromText(std::string_view text) {
  CatalogueFile file = engine::json::ReadPlain<CatalogueFile>(text);
  CabinContent content;
  content.info.itemAll = std::move(file.itemAll);
  // Runs after itemAll is in place, since AutoMap builds its lists from that vector.
  content.info.AutoMap();
  content.images.itemBasics = std::move(file.itemBasics);
  content.images.itemFruits = std::move(file.itemFruits);
  content.images.itemScifis = std::move(file.itemScifis);
  content.images.itemSpookys = std::move(file.itemSpookys);
  content.shop = std::move(file.shop);
  return content;
}

const CabinContent& CabinContent::Shipped() {
  // The initialiser runs on the first call only. A failed read is therefore not tried again:
  // callers get the empty content from then on, where id lookups give empty records.
  static const CabinContent content = [] {
    try {
      return FromText(cabincontent::FileText("cabin_items.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cabin: the item catalogue cabin_items.json cannot be read: ") + e.what());
      return CabinContent{};
    }
  }();
  return content;
}

}  // namespace Cabin
