// The accessory records of content/wiki/accessories.json.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Log.h"
#include "wiki/WikiContent.h"
#include "wiki/WikiPanels.h"

namespace Wiki {

namespace {

using nlohmann::json;

// Ends the reading with an exception; DefaultAccessoryRecords catches it and logs the text.
[[noreturn]] void Fault(const std::string& what) { throw std::runtime_error("accessories.json: " + what); }

std::string TextOf(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j.at(key).is_string()) Fault(fmt::format("{} has no text \"{}\"", where, key));
  return j.at(key).get<std::string>();
}

}  // namespace

std::vector<AccesoriesStaffData> ReadAccessoryRecords(std::string_view text) {
  // With exceptions switched off, broken JSON comes back as a discarded value and is reported
  // through Fault like the other errors.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) Fault("the file is not a JSON object");
  if (!root.contains("records") || !root.at("records").is_array()) Fault("there is no list \"records\"");
  std::vector<AccesoriesStaffData> records;
  for (const json& r : root.at("records")) {
    if (!r.is_object() || !r.contains("staff_id") || !r.at("staff_id").is_number_integer()) {
      // Counted from one: after two records have been read, a bad third one is reported as record
      // 3.
      Fault(fmt::format("record {} has no whole-number \"staff_id\"", records.size() + 1));
    }
    AccesoriesStaffData record;
    record.staffId = r.at("staff_id").get<int>();
    const std::string where = fmt::format("the record of staff {}", record.staffId);
    // FindAccessoryRecord returns the first match, so a second record for the same member would
    // never be found.
    if (FindAccessoryRecord(records, record.staffId) != nullptr) Fault(where + " comes twice");
    if (!r.contains("slots") || !r.at("slots").is_array() || r.at("slots").empty()) {
      Fault(where + " has no slots (slot 0 is the plain look)");
    }
    for (const json& s : r.at("slots")) {
      if (!s.is_object() || !s.contains("id") || !s.at("id").is_number_integer()) {
        Fault(where + " has a slot without a whole-number \"id\"");
      }
      // The three lists grow together, so one index means the same slot in each of them. The
      // panels rely on this, and on slot 0 being the plain look.
      record.accessoriesId.push_back(s.at("id").get<int>());
      record.icons.push_back(TextOf(s, "icon", where));
      record.bearAvatar.push_back(TextOf(s, "avatar", where));
    }
    records.push_back(std::move(record));
  }
  return records;
}

const std::vector<AccesoriesStaffData>& DefaultAccessoryRecords() {
  // Read once, at the first call, and kept for the rest of the run. A fault is logged and leaves
  // the list empty, so the wiki then shows no accessory slots instead of failing.
  static const std::vector<AccesoriesStaffData> records = [] {
    for (const wikicontent::EmbeddedFile& file : wikicontent::EmbeddedContent()) {
      if (file.name != "accessories.json") continue;
      try {
        return ReadAccessoryRecords(file.text);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("The wiki's accessory records could not be read: ") + e.what());
      }
    }
    return std::vector<AccesoriesStaffData>{};
  }();
  return records;
}

}  // namespace Wiki
