// Packs the images and scripts of a resource tree into one archive. A file's
// folder gives its keys as the asset tree's levels do: files at the root have
// none, "<platform>/" (Generic for every platform) sets the platform, the next
// folder the language and the one below it the sub-language. Entries go in a
// fixed order (folder, then name, byte-wise), so the same tree always gives
// the same bytes whatever order the file system lists it in.
#ifndef VASKUI_PACKRESOURCES_H
#define VASKUI_PACKRESOURCES_H

#include <string>
#include <vector>

#include "WriteResourceArchive.h"

// The extensions packed by default (the rest of the tree is copied as files).
const std::vector<std::string> &DefaultPackedExtensions();

// The entries for every file under root whose extension (after the last dot,
// exact case) is listed. False with the reason when the tree cannot be read,
// a file lies more than three folders deep, or two files would give the same
// name and keys (names and keys are compared lower-cased, as the reader stores them).
bool CollectResourceTree(const std::string &root, const std::vector<std::string> &extensions,
                         std::vector<ResourceArchiveEntry> &entries, std::string *problem = nullptr);

// CollectResourceTree, then WriteResourceArchive (atomic).
bool PackResourceTree(const std::string &root, const std::string &archive, const std::vector<std::string> &extensions,
                      std::string *problem = nullptr);

#endif
