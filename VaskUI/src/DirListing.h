// Directory listings for the loaders: the plain files that match a pattern, in
// name order (bytes), so that every machine resolves equal keys alike.
#ifndef VASKUI_DIRLISTING_H
#define VASKUI_DIRLISTING_H

#include <string>
#include <vector>

// The pattern is a directory part ending in "/" and a wildcard, e.g.
// "root/Generic/*.*"; each result is the directory part followed by a file
// name. Hidden files are not listed; a directory that cannot be read lists nothing.
std::vector<std::string> ListMatchingFiles(const std::string &pattern);

#endif
