/*
 * Describes staff members and wiki customers as JSON records, each listing its members in a static
 * Fields(). StaffData is the shared list entry: staff lists and both customer lists use it, and
 * its identity is the id alone, for equality and for hashing. Detail is the fuller answer for one
 * staff member and nests the requirement and attribute records. The std::hash specialization at
 * global scope lets StaffData serve as a key in unordered containers.
 */
#pragma once
// Staff members and the customer wiki: the staff list entry, a staff
// member's detail with its requirements and attributes, and the upgrade answer.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/StaffID.h"

namespace Staff {

// Used both in the list entry's attributes and in the detail's current and next lists, so a change
// to its fields affects both answers.
struct DetailAttribute {
  int id = 0;
  std::string name;
  std::string value;  // a number as text; readers convert it themselves
  int star = 0;
  std::string description;

  DetailAttribute() = default;
  // Leaves star at 0 and description empty. The strings are taken by value and moved in, so a
  // caller passing temporaries pays for no extra copy.
  DetailAttribute(int id_, std::string name_, std::string value_)
      : id(id_), name(std::move(name_)), value(std::move(value_)) {}

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("id", &DetailAttribute::id), Field("name", &DetailAttribute::name),
                      Field("value", &DetailAttribute::value), Field("star", &DetailAttribute::star),
                      Field("description", &DetailAttribute::description)};
  }
};

// A staff member of the staff list, the profile and the wiki lists. Two
// entries are the same staff member when their ids are equal.
struct StaffData {
  std::string name;
  int id = 0;  // a StaffID
  int upgradePrice = 0;
  // Optional, so a missing star can be told from a star of 0; check it before reading the value.
  // Detail::star is a plain int and cannot make that difference.
  std::optional<int> star;
  int maxStar = 0;
  std::string description;
  std::string role;
  std::string image;
  std::string unlockedAt;
  std::vector<DetailAttribute> attributes;
  std::string special_effect_description;
  // A flag of its own: nothing here keeps it in step with unlockedAt or star.
  bool is_locked = false;

  StaffData() = default;
  // The parameters start with the id, but members are initialised in declaration order, name
  // first, and the initialiser list follows that order. The star stays unset.
  StaffData(int id_, std::string name_, std::string role_, std::vector<DetailAttribute> attributes_)
      : name(std::move(name_)), id(id_), role(std::move(role_)), attributes(std::move(attributes_)) {}

  // Compares ids only: entries with id 3 and stars 1 and 4 are equal. Equality therefore cannot
  // show that a staff member has changed.
  bool Equals(const StaffData& other) const { return id == other.id; }
  bool operator==(const StaffData& other) const { return Equals(other); }
  // Must depend on nothing that Equals ignores, or equal entries could hash differently and be
  // missed in unordered containers. Change the two together.
  int GetHashCode() const { return id; }

  // The id when it is a declared StaffID, else Unknown (0).
  static GameController::StaffController::StaffID ConvertToEnum(int id);

  static auto Fields() {
    using engine::json::Field;
    using T = StaffData;
    // The last two entries have one name because their members are already in snake_case; renaming
    // those members to match the others would call for a second name here.
    return std::tuple{Field("name", &T::name),
                      Field("id", &T::id),
                      Field("upgradePrice", "upgrade_price", &T::upgradePrice),
                      Field("star", &T::star),
                      Field("maxStar", "max_star", &T::maxStar),
                      Field("description", &T::description),
                      Field("role", &T::role),
                      Field("image", &T::image),
                      Field("unlockedAt", "unlocked_at", &T::unlockedAt),
                      Field("attributes", &T::attributes),
                      Field("special_effect_description", &T::special_effect_description),
                      Field("is_locked", &T::is_locked)};
  }
};

struct DetailRequirement {
  int id = 0;
  // Three ids sit side by side: the record's own, the staff member's and the requirement's. All
  // are plain ints, so the compiler will not catch a mix-up.
  int staffID = 0;
  int requirementID = 0;
  int star = 0;
  int progress = 0;
  std::string name;
  std::string description;

  static auto Fields() {
    using engine::json::Field;
    using T = DetailRequirement;
    return std::tuple{Field("id", &T::id),
                      Field("staffID", "staff_id", &T::staffID),
                      Field("requirementID", "requirement_id", &T::requirementID),
                      Field("star", &T::star),
                      Field("progress", &T::progress),
                      Field("name", &T::name),
                      Field("description", &T::description)};
  }
};

struct DetailAttributes {
  std::vector<DetailAttribute> currentAttributes;
  std::vector<DetailAttribute> nextAttribute;

  static auto Fields() {
    using engine::json::Field;
    // The second names end in _new and use the singular, so they cannot be derived from the member
    // names; keep them as spelled.
    return std::tuple{Field("currentAttributes", "current_attribute_new", &DetailAttributes::currentAttributes),
                      Field("nextAttribute", "next_attribute_new", &DetailAttributes::nextAttribute)};
  }
};

// The answer of a staff member's detail.
struct Detail {
  int id = 0;
  int upgradePrice = 0;
  int maxStar = 0;
  int star = 0;
  bool canUnlockOrUpgrade = false;
  std::string name;
  std::string description;
  std::string role;
  std::string image;
  std::string unlockedAt;
  std::vector<DetailRequirement> requirements;
  // A single record holding two lists, whereas StaffData::attributes is one flat list under the
  // same JSON name. The two answers are not interchangeable.
  DetailAttributes attributes;

  static auto Fields() {
    using engine::json::Field;
    using T = Detail;
    return std::tuple{Field("id", &T::id),
                      Field("upgradePrice", "upgrade_price", &T::upgradePrice),
                      Field("maxStar", "max_star", &T::maxStar),
                      Field("star", &T::star),
                      Field("canUnlockOrUpgrade", "can_unlock_or_upgrade", &T::canUnlockOrUpgrade),
                      Field("name", &T::name),
                      Field("description", &T::description),
                      Field("role", &T::role),
                      Field("image", &T::image),
                      Field("unlockedAt", "unlocked_at", &T::unlockedAt),
                      Field("requirements", &T::requirements),
                      Field("attributes", &T::attributes)};
  }
};

// The answer of a staff upgrade.
struct UpgradeStaff {
  int id = 0;
  int userID = 0;
  int staffID = 0;
  int star = 0;

  static auto Fields() {
    using engine::json::Field;
    // The staff member is in staff_id; id is the record's own.
    return std::tuple{Field("id", &UpgradeStaff::id), Field("userID", "user_id", &UpgradeStaff::userID),
                      Field("staffID", "staff_id", &UpgradeStaff::staffID), Field("star", &UpgradeStaff::star)};
  }
};

}  // namespace Staff

// Specialized after StaffData is complete and before any use of the hash; a specialization
// declared after its first use would be ill-formed.
template <>
struct std::hash<Staff::StaffData> {
  std::size_t operator()(const Staff::StaffData& staff) const noexcept {
    // Goes through GetHashCode so that hashing and equality rest on the same id.
    return std::hash<int>{}(staff.GetHashCode());
  }
};

namespace CustomerWiki {

// The answer of the customer list.
struct CustomerWikiData {
  // Customers reuse the staff entry, so they too compare by id alone: a normal and a special
  // customer with the same id would be equal.
  std::vector<Staff::StaffData> normal_customers;
  std::vector<Staff::StaffData> special_customers;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("normal_customers", &CustomerWikiData::normal_customers),
                      Field("special_customers", &CustomerWikiData::special_customers)};
  }
};

}  // namespace CustomerWiki
