#pragma once
// Where the viewer finds a match's files on a file system whose names are case-sensitive.

#include <string>

// The commentary file that belongs to a recording: a ".fvr" ending (any case) becomes ".fvl", any other name
// gets ".fvl" appended; blanks around the path are dropped first.
std::string CommentaryPathFor(const std::string& recordingPath);
// The path itself when such a file exists, else a file in the same folder whose name differs only in letter
// case (the first in name order), else the path unchanged.
std::string ExistingFileLike(const std::string& path);
