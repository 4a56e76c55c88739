#pragma once
// A request the server turns down; its text goes back to the client inside the error answer.

#include <stdexcept>

namespace zolserver {

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zolserver
