// vkmpack <archive> <resource folder> [extension...]
// Packs the folder's images and scripts (by default png, sts and lbs) into one
// resource archive; see PackResources.h for the levels and the order.
#include <cstdio>
#include <string>
#include <vector>

#include "PackResources.h"

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: vkmpack <archive.vkm> <resource folder> [extension...]\n");
        return 2;
    }
    std::vector<std::string> extensions(argv + 3, argv + argc);
    if (extensions.empty())
        extensions = DefaultPackedExtensions();
    std::string problem;
    if (!PackResourceTree(argv[2], argv[1], extensions, &problem))
    {
        std::fprintf(stderr, "vkmpack: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
