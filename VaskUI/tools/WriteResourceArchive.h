// Writes a resource archive: the 32-bit offset N of the table of contents, the
// entries' bytes one after another from offset 4, then at N the table of
// contents as one engine string, a line "name platform language sub-language
// start end" per entry with "NONE" for an empty key.
#ifndef VASKUI_WRITERESOURCEARCHIVE_H
#define VASKUI_WRITERESOURCEARCHIVE_H

#include <string>
#include <vector>

struct ResourceArchiveEntry
{
    std::string name;        // with its extension; the reader lower-cases it
    std::string platform;    // empty: any platform
    std::string language;    // empty: any language
    std::string sublanguage; // empty: any sub-language
    std::string bytes;
};

// Written to a temporary file beside the target and renamed into place, so a
// failed write leaves any earlier archive as it was. Refuses an empty name,
// white space in a name or key, and offsets the reader could not hold; then
// answers false with the reason in problem (if given) and writes nothing.
bool WriteResourceArchive(const std::string &path, const std::vector<ResourceArchiveEntry> &entries,
                          std::string *problem = nullptr);

// The archive's bytes without writing them (the same checks).
bool BuildResourceArchive(const std::vector<ResourceArchiveEntry> &entries, std::string &archive,
                          std::string *problem = nullptr);

#endif
