// Writes the demo local database: fvlocaldb FILE (the file must not exist yet).

#include <QCoreApplication>
#include <iostream>

#include "LocalDemo.h"
#include "runtime/Error.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the database drivers are Qt plugins
  if (argc != 2) {
    std::cerr << "usage: fvlocaldb FILE\n";
    return 2;
  }
  try {
    demo::createLocalDemoDatabase(argv[1]);
  } catch (const rt::Error& e) {
    std::cerr << "fvlocaldb: error " << e.number() << ": " << e.description() << "\n";
    return 1;
  }
  std::cout << "Demo local database written: " << argv[1] << "\n";
  return 0;
}
