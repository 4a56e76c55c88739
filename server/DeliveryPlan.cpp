/*
 * Turns a finished HTTP answer and a fault into a list of steps, without sending anything itself.
 * The modes that cut the answer only choose byte positions and share one cutting routine; the
 * others build their short lists directly. A plan ends in a close, in holding the connection open
 * or in an endless repetition.
 */
#include "DeliveryPlan.h"

#include <algorithm>

#include "TaggedAnswer.h"

namespace zolserver {
namespace {

using Action = DeliveryStep::Action;

DeliveryStep write(std::string bytes) { return {Action::Write, std::move(bytes), {}}; }
DeliveryStep wait(std::chrono::milliseconds pause) { return {Action::Wait, {}, pause}; }
DeliveryStep close() { return {Action::Close, {}, {}}; }

// Pieces cut at the positions (outside the answer or repeated ones are dropped), a pause between two pieces.
DeliveryPlan pieces(const std::string& answer, std::vector<std::size_t> cuts, std::chrono::milliseconds pause) {
  // For a 100-byte answer, the cuts 120, 40, 40 shrink to 40, and the plan is bytes 0 to 39, a
  // pause, bytes 40 to 99, close.
  std::erase_if(cuts, [&](std::size_t cut) { return cut == 0 || cut >= answer.size(); });
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // The end counts as a cut, so the loop also writes the last piece; an empty answer still gives
  // one empty write.
  cuts.push_back(answer.size());
  DeliveryPlan plan;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    if (from > 0) plan.push_back(wait(pause));
    plan.push_back(write(answer.substr(from, cut - from)));
    from = cut;
  }
  plan.push_back(close());
  return plan;
}

DeliveryPlan endless(std::chrono::milliseconds pause) {
  std::string start = httpHead(200, std::nullopt, Closing::Close);
  // QUERYDATA and QUERYRESULT stay open, so the repeated rows never complete the answer.
  start += ackAnswer("OK") +
           "<QUERYRESULT><QUERYSTRUCTURE><FIELD TYPE=\"string\" TABLE=\"\" FLAGS=\"\">Endless"
           "</FIELD></QUERYSTRUCTURE><QUERYDATA>";
  std::string rows;
  for (int i = 0; i < 100; ++i) rows += "<DATAROW><VALUE>endless</VALUE></DATAROW>";
  // The lower bound also turns Held, which is -1 ms, into 1 ms, so an endless answer cannot be
  // held.
  return {write(std::move(start)), {Action::Endless, std::move(rows), std::max(pause, std::chrono::milliseconds(1))}};
}

}  // namespace

DeliveryPlan planDelivery(const std::string& answer, const Fault& fault) {
  const std::chrono::milliseconds pause = fault.effectivePause();
  switch (fault.kind) {
    case Fault::Kind::SplitAnswer: return pieces(answer, fault.splitAt, pause);
    case Fault::Kind::HeaderFirst: return pieces(answer, {headLength(answer)}, pause);
    case Fault::Kind::Delay: return {wait(pause), write(answer), close()};
    case Fault::Kind::Trickle: {
      std::vector<std::size_t> cuts;
      // A 10-byte answer with chunk 4 is cut at 4 and 8, giving 4, 4 and 2 bytes.
      for (std::size_t cut = fault.chunk; cut < answer.size(); cut += fault.chunk) cuts.push_back(cut);
      return pieces(answer, std::move(cuts), pause);
    }
    case Fault::Kind::Endless: return endless(pause);
    case Fault::Kind::Silence: return {{Action::StayOpen, {}, {}}};
    case Fault::Kind::KeepAlive: return {write(answer), {Action::StayOpen, {}, {}}};
    case Fault::Kind::CloseWithoutAnswer: return {close()};
    default: return {write(answer), close()};
  }
}

}  // namespace zolserver
