#pragma once
// The viewer's start-up: the recording file from the command line, then the main window, shown modally.

#include <string>
#include <vector>

// The arguments after the program's name joined with blanks, blanks at both ends removed, and one pair of
// double quotes around the whole taken off. A lone double quote stays as it is.
std::string GetCommandLineFile(const std::vector<std::string>& arguments);

// Runs the program until its window closes.
void Main(const std::vector<std::string>& arguments);
