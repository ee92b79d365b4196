/*
 * Checks against tables of paths how OutputName splits a path into base and extension, and how it
 * puts a new extension on one.
 */
#include <gtest/gtest.h>

#include "OutputName.h"

TEST(OutputNameTest, OnlyTheFilesOwnNameCarriesTheExtension)
{
    // A path with no dot after its last slash comes back whole as both extension and base, and a
    // trailing dot gives an empty extension.
    struct Case
    {
        const char *path, *extension, *base;
    } cases[] = {
        {"/data/a.b.tga", "tga", "/data/a.b"},
        {"/data/picture", "/data/picture", "/data/picture"},
        {"/data/pics.old/shot", "/data/pics.old/shot", "/data/pics.old/shot"},
        {"/data/pics.old/shot.tif", "tif", "/data/pics.old/shot"},
        {"/data/pano.MOV", "MOV", "/data/pano"},
        {"shot.png", "png", "shot"},
        {"/data/shot.", "", "/data/shot"},
    };
    for (const Case &c : cases)
    {
        const OutputName name = OutputName::Of(c.path);
        EXPECT_EQ(name.extension, c.extension) << c.path;
        EXPECT_EQ(name.base, c.base) << c.path;
    }
}

TEST(OutputNameTest, ANewExtensionStaysInTheFilesOwnName)
{
    // Without an extension the new one is appended, and a.b.png loses just its last part.
    struct Case
    {
        const char *path, *ext, *renamed;
    } cases[] = {
        {"/home/ann/Untitled3.png", "mov", "/home/ann/Untitled3.mov"},
        {"/home/ann/shots.v2/Untitled3", "mov", "/home/ann/shots.v2/Untitled3.mov"},
        {"/home/ann/shots.v2/pano.tga", "png", "/home/ann/shots.v2/pano.png"},
        {"Untitled3", "png", "Untitled3.png"},
        {"a.b.png", "mov", "a.b.mov"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OutputName::WithExtension(c.path, c.ext), c.renamed) << c.path;
}
