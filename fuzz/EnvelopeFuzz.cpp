// Any bytes as a server answer: the envelope reader with the payloads the
// game asks for, a few record readers behind it, and the answer log's
// masking must neither crash nor leak memory, whatever arrives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Utilities/YJsonUtil.h"
#include "server/APICaller.h"
#include "server/Api/LogMask.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/ProfileRecords.h"
#include "server/Records/ResData.h"

namespace {

template <class T>
void ReadAs(std::string_view text) {
  ResData<T> envelope;
  (void)APICaller::ReadEnvelope(text, envelope);
}

template <class T>
void ReadRecord(std::string_view text) {
  try {
    (void)Utilities::YJsonUtil::DESERIALIZE<T>(text);
  } catch (const engine::json::Error&) {
    // Malformed or mistyped text is refused; that is the defined outcome.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);

  {
    int code = 0;
    std::string message;
    (void)APICaller::ReadHead(text, code, message);
  }
  ReadAs<APICaller::Untyped>(text);
  ReadAs<ResLogin>(text);
  ReadAs<std::vector<ConfigDataChild>>(text);
  ReadAs<StatisticData>(text);
  ReadAs<ProfileDataCurrency>(text);
  {
    ResData<ProfileData> profile;
    if (APICaller::ReadEnvelope(text, profile)) (void)APICaller::ChefCookingTimeBonus(profile.data);
  }

  // Configuration values carry JSON of their own.
  ReadRecord<PearlCost>(text);
  ReadRecord<ShellCost>(text);
  ReadRecord<GoldenShellData>(text);
  ReadRecord<ProfileDataMinimum>(text);

  (void)ApiLog::MaskBody(text);
  (void)ApiLog::MaskUrl(text);
  return 0;
}
