#pragma once
// An output path split for the image-file handlers, the one rule for the
// still's save, the batch and the render queue: only the file's own name can
// carry the extension, so a '.' in a folder's name never moves an output out
// of its folder.
#include <string>

struct OutputName
{
    // The text after the last '.' of the file's own name; the whole path
    // when that name has no '.'.
    std::string extension;
    // The path without that '.' and extension; the whole path without one.
    std::string base;

    static OutputName Of(const std::string &path);
    // The path with its extension replaced by ext (one added without one).
    static std::string WithExtension(const std::string &path, const std::string &ext);
};
