#pragma once
// Puts a planet file's bytes in place without ever leaving a half-written or
// truncated file: the previous file stays byte for byte unless the new one is
// complete. A symbolic link is followed, so the link stays a link, and the
// file's permission bits are kept.
#include <string>

class PlanetFileWriter
{
public:
    static bool Place(const std::string &path, const std::string &bytes);
    // The file a path names once symbolic links are followed (the path itself
    // when it names none).
    static std::string ResolveLinks(const std::string &path);
};
