// Any bytes as a form body or query string: the parser and every field
// reader the handlers use must either read a value or refuse with a 400,
// never crash, read out of bounds or leak.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "local_server/Form.h"
#include "local_server/Reply.h"
#include "local_server/families/GameState.h"

namespace {

template <class Read>
void Refusable(Read read) {
  try {
    read();
  } catch (const localserver::RequestError& e) {
    // Bad input is refused with a message the client can show.
    if (e.status() != 400 || std::string_view(e.what()).empty()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  (void)localserver::FormDecode(text);
  (void)localserver::IsPrintableText(text);
  (void)localserver::ParseInteger(text, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max());

  auto form = localserver::Form::Parse(text);
  if (!form) return 0;
  form->SetListLimit(8);
  // The names the handlers read, and whatever names the input brings.
  std::string names[] = {"email", "quantity", "ids", "platform", "flag"};
  if (!form->fields().empty()) names[4] = form->fields().front().first;
  for (const std::string& name : names) {
    (void)form->Has(name);
    (void)form->Get(name);
    Refusable([&] { (void)form->Text(name); });
    Refusable([&] { (void)form->Int(name, -5, 1000); });
    Refusable([&] { (void)form->Flag(name); });
    Refusable([&] { (void)form->FlagOr(name, true); });
    Refusable([&] { (void)form->PrintableText(name, 32, true); });
    Refusable([&] { (void)localserver::CommaList(*form, name); });
    Refusable([&] { (void)localserver::CommaInts(*form, name, 1, 1000); });
  }
  return 0;
}
