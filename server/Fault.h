#pragma once
// A way for the server to misbehave on purpose, so that tests can see how a client copes.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolserver {

struct Fault {
  enum class Kind {
    None,
    SplitAnswer,         // the answer in pieces cut at `splitAt`, `pause` between them
    HeaderFirst,         // status line and headers alone, `pause`, then the body
    Delay,               // `pause` before the answer
    Silence,             // the request is read and never answered; the connection stays open
    Trickle,             // `chunk` bytes at a time, `pause` between them
    Endless,             // a header and an answer that never ends, `pause` between pieces
    NotFound,            // 404
    FatalError,          // 500 with the text of a PHP fatal error
    Garbage,             // bytes that are no HTTP answer at all
    SessionTimeout,      // the error answer "Session timeout ..." (not to logins)
    KeepAlive,           // the answer with "Connection: keep-alive", then the connection stays open
    CloseWithoutAnswer,  // the request is read, then the connection is closed
    ErrorAnswer,         // the error answer with `text`
  };
  // A pause that lasts until the test releases it (ZolServer::release), for exact tests of pieces.
  static constexpr std::chrono::milliseconds Held{-1};

  Kind kind = Kind::None;
  std::vector<std::size_t> splitAt;                // byte positions in the whole answer, header included
  std::optional<std::chrono::milliseconds> pause;  // unset: 2 ms for Trickle, 10 ms for Endless, else 50 ms
  std::size_t chunk = 1;                           // Trickle
  std::string text;                                // ErrorAnswer
  int requests = 0;                                // how many requests it spoils; 0: all until cleared
  std::string script;                              // only requests for this script; empty: all five

  std::chrono::milliseconds effectivePause() const;
  // Whether it spoils a request for the script (a session timeout never spoils a login).
  bool appliesTo(std::string_view requestScript) const;

  // From a command-line text: a kind, then options "key=value" after colons; "text" takes the rest.
  //   split:at=40,120:pause=100  header-first  delay:pause=2000  silence  trickle:chunk=4:pause=5  endless
  //   404  500  garbage  session-timeout:count=2  keep-alive  close  error:text=Access denied
  // Further options: count=N (requests spoiled), script=ExecuteQuery.php, pause=held. rt::Error 5 when malformed.
  static Fault parse(std::string_view faultText);
};

}  // namespace zolserver
