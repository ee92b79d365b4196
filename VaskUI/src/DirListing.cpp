/*
 * Splits a pattern at its last slash, lists the plain files there that match the rest, and returns
 * them sorted with the directory part put back in front.
 */
#include "DirListing.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/log.h>

#include "VaskText.h"

std::vector<std::string> ListMatchingFiles(const std::string &pattern)
{
    const size_t slash = pattern.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string wildcard = pattern.substr(directory.size());

    std::vector<std::string> names;
    wxLogNull quiet; // an unreadable directory simply lists nothing
    const wxString where = ToWx(directory.empty() ? std::string(".") : directory);
    wxDir dir;
    if (!wxDir::Exists(where) || !dir.Open(where))
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, ToWx(wildcard), wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(FromWx(name));
    std::sort(names.begin(), names.end());
    for (std::string &n : names)
        n = directory + n;
    return names;
}
