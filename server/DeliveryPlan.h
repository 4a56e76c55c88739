#pragma once
// How an answer goes out on its connection: the writes, pauses and the close, as a fault mode shapes them.

#include <chrono>
#include <string>
#include <vector>

#include "Fault.h"

namespace zolserver {

struct DeliveryStep {
  enum class Action {
    Write,     // send `bytes`
    Wait,      // wait `pause` (Fault::Held: until released)
    Close,     // close once everything is sent
    StayOpen,  // keep the connection until the client closes it
    Endless,   // send `bytes` again and again, `pause` between, until the client closes
  };
  Action action = Action::Write;
  std::string bytes;
  std::chrono::milliseconds pause{0};
};

using DeliveryPlan = std::vector<DeliveryStep>;

// The steps that deliver the HTTP answer under the fault (Kind::None: one write, then the close).
// An endless answer ignores `answer` and sends its own.
DeliveryPlan planDelivery(const std::string& answer, const Fault& fault);

}  // namespace zolserver
