/*
 * Splits a path at the last '.' of its file name and swaps the extension: "a.b/c" has none, so
 * WithExtension with "png" gives "a.b/c.png".
 */
#include "OutputName.h"

OutputName OutputName::Of(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    OutputName name;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        name.extension = path.substr(dot + 1);
        name.base = path.substr(0, dot);
    }
    else
    {
        name.extension = path;
        name.base = path;
    }
    return name;
}

std::string OutputName::WithExtension(const std::string &path, const std::string &ext)
{
    return Of(path).base + "." + ext;
}
