#pragma once
// Opening a file for reading, with the platform's numbers for the reasons it fails.

#include <sys/stat.h>

#include <string>

namespace rt {

// The descriptor of the file at path, open for reading, which the caller closes; status receives what fstat tells
// of it. 53 when no such file exists, 70 when the user may not read it, 75 for a folder, a device, a FIFO (its open
// never waits for a writer) and any other failure.
int openInputFile(const std::string& path, const std::string& source, struct stat& status);

}  // namespace rt
