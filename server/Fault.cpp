/*
 * Reads a fault from command-line text and tells how long it pauses and which requests it
 * concerns. Parsing takes the kind up to the first colon, then hands the options one by one to a
 * setter that fills the matching field. Options are not checked against the kind, so a delay may
 * carry a chunk that its plan ignores.
 */
#include "Fault.h"

#include <charconv>
#include <utility>

#include "runtime/Error.h"

namespace zolserver {
namespace {

constexpr std::pair<std::string_view, Fault::Kind> KindNames[] = {
    {"split", Fault::Kind::SplitAnswer},    {"header-first", Fault::Kind::HeaderFirst},
    {"delay", Fault::Kind::Delay},          {"silence", Fault::Kind::Silence},
    {"trickle", Fault::Kind::Trickle},      {"endless", Fault::Kind::Endless},
    {"404", Fault::Kind::NotFound},         {"500", Fault::Kind::FatalError},
    {"garbage", Fault::Kind::Garbage},      {"session-timeout", Fault::Kind::SessionTimeout},
    {"keep-alive", Fault::Kind::KeepAlive}, {"close", Fault::Kind::CloseWithoutAnswer},
    {"error", Fault::Kind::ErrorAnswer},
};

[[noreturn]] void malformed(std::string_view faultText, std::string_view why) {
  rt::raise(rt::err::InvalidArgument, "Fault.parse",
            "Bad fault \"" + std::string(faultText) + "\": " + std::string(why));
}

std::size_t number(std::string_view faultText, std::string_view text) {
  std::size_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end pointer is compared too;
  // otherwise 12x would pass as 12. A minus sign or a value too large for the type is refused as
  // well.
  if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
    malformed(faultText, "\"" + std::string(text) + "\" is no number");
  return value;
}

void setOption(Fault& fault, std::string_view faultText, std::string_view key, std::string_view value) {
  if (key == "at") {
    // Positions may be unsorted or repeated, since planDelivery puts them in order. A trailing
    // comma adds nothing, but an empty entry between two commas is refused.
    while (!value.empty()) {
      const std::size_t comma = value.find(',');
      fault.splitAt.push_back(number(faultText, value.substr(0, comma)));
      value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
  } else if (key == "pause") {
    // Held is negative and number reads no minus sign, so it needs a word of its own.
    fault.pause = value == "held" ? Fault::Held : std::chrono::milliseconds(number(faultText, value));
  } else if (key == "chunk") {
    fault.chunk = number(faultText, value);
    // planDelivery advances by this amount through the answer, so 0 would loop forever.
    if (fault.chunk == 0) malformed(faultText, "chunk must be at least 1");
  } else if (key == "count") {
    fault.requests = static_cast<int>(number(faultText, value));
  } else if (key == "script") {
    fault.script = value;
  } else {
    malformed(faultText, "unknown option \"" + std::string(key) + "\"");
  }
}

}  // namespace

std::chrono::milliseconds Fault::effectivePause() const {
  // An explicit pause wins over the defaults, even when it is 0 or Held.
  if (pause) return *pause;
  if (kind == Kind::Trickle) return std::chrono::milliseconds(2);
  if (kind == Kind::Endless) return std::chrono::milliseconds(10);
  return std::chrono::milliseconds(50);
}

bool Fault::appliesTo(std::string_view requestScript) const {
  if (kind == Kind::None) return false;
  // Tested before the script filter, so even script=SetSession.php cannot make a session timeout
  // hit a login.
  if (kind == Kind::SessionTimeout && requestScript == "SetSession.php") return false;
  return script.empty() || script == requestScript;
}

Fault Fault::parse(std::string_view faultText) {
  Fault fault;
  std::string_view rest = faultText;
  const std::size_t colon = rest.find(':');
  const std::string_view name = rest.substr(0, colon);
  rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  bool known = false;
  for (const auto& [kindName, kind] : KindNames)
    if (kindName == name) {
      fault.kind = kind;
      known = true;
    }
  if (!known) malformed(faultText, "unknown kind \"" + std::string(name) + "\"");
  while (!rest.empty()) {
    const std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos) malformed(faultText, "an option needs key=value");
    const std::string_view key = rest.substr(0, eq);
    // This option must come last: in error:text=a:count=2 the text becomes a:count=2 and the count
    // stays 0.
    if (key == "text") {
      fault.text = rest.substr(eq + 1);
      break;
    }
    const std::size_t end = rest.find(':');
    // For split:at=40,120:pause=100 the first round passes at with 40,120 and the second pause
    // with 100. A colon before the equals sign ends up inside the key, which setOption then
    // refuses as unknown.
    setOption(fault, faultText, key, rest.substr(eq + 1, end == std::string_view::npos ? end : end - eq - 1));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return fault;
}

}  // namespace zolserver
