// A client of the component that never creates an application object: it opens a session on the server
// given as its argument and prints what the call gave (number, source and description of an error, each on
// a line of its own).
#include <iostream>

#include "ZolClient.h"
#include "runtime/Error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: WithoutApplication SERVER-ADDRESS\n";
    return 2;
  }
  try {
    const auto connection = zol::clsZolConnection::Create();
    const bool opened = connection.SetConnection(argv[1], "demo", "demo");
    std::cout << "returned " << opened << '\n';
  } catch (const rt::Error& e) {
    std::cout << e.number() << '\n' << e.source() << '\n' << e.description() << '\n';
  }
  return 0;
}
