// Fixture images of the image loading and image-script tests: PNG bytes made
// by the GUI library's writer from a pixel rule, and a manager with the
// placeholder colours, whose warnings go to a recording services object.
#ifndef VASKUI_IMAGE_TEST_SUPPORT_H
#define VASKUI_IMAGE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>

#include "AssetManager.h"
#include "Bitmap.h"
#include "TextAssetSupport.h"
#include "ToolkitTestSupport.h"

struct Rgba
{
    unsigned char r, g, b, a;
};

// PNG bytes of a w x h image; with alpha when `withAlpha`.
inline std::string PngBytes(int w, int h, const std::function<Rgba(int, int)> &pixel, bool withAlpha = false)
{
    wxImage image(w, h);
    if (withAlpha)
        image.SetAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba p = pixel(x, y);
            image.SetRGB(x, y, p.r, p.g, p.b);
            if (withAlpha)
                image.SetAlpha(x, y, p.a);
        }
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

inline std::string SolidPng(int w, int h, Rgba c)
{
    return PngBytes(w, h, [c](int, int) { return c; });
}

inline Rgba PixelOf(const BitmapA &image, int x, int y)
{
    const unsigned char *p = image.Pixel(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

inline bool operator==(const Rgba &a, const Rgba &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline std::ostream &operator<<(std::ostream &out, const Rgba &c)
{
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Every pixel of the image equals c.
inline ::testing::AssertionResult AllPixels(const BitmapA &image, Rgba c)
{
    if (image.Empty() || image.format != 3)
        return ::testing::AssertionFailure() << "no RGBA image";
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!(PixelOf(image, x, y) == c))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << PixelOf(image, x, y) << ", not " << c;
    return ::testing::AssertionSuccess();
}

// The placeholder colours as the shipped table has them, with a half-transparent one.
struct PlaceholderColour
{
    const char *name;
    Rgba rgba;
};

const PlaceholderColour kPlaceholders[] = {
    {"pink", {255, 160, 200, 255}},  {"red", {220, 30, 30, 255}},         {"blue", {40, 60, 220, 255}},
    {"purple", {140, 40, 170, 255}}, {"brown", {140, 90, 40, 255}},       {"green", {40, 170, 60, 255}},
    {"orange", {250, 150, 20, 255}}, {"lightblue", {140, 200, 250, 255}}, {"glass", {10, 20, 30, 128}},
};

class ImageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const PlaceholderColour &c : kPlaceholders)
            manager.SetColour(c.name, c.rgba.r, c.rgba.g, c.rgba.b, c.rgba.a);
    }
    MemoryTextAsset *Add(const std::string &name, const std::string &bytes)
    {
        return AddTextAsset(manager, name, bytes);
    }
    std::string Shown() const
    {
        std::string all;
        for (size_t i = 0; i < ui.messages.size(); ++i)
            all += "\n  " + ui.captions[i] + ": " + ui.messages[i];
        return all;
    }

    RecordingUIServices ui;
    ScopedServices installed{&ui};
    AssetManager manager;
};

#endif
