/*
 * Finds the next free place on the sheet, draws the image there and records it; both size checks
 * come before the drawing, so a refusal changes nothing.
 */
#include "VaskwxBitmapWallpaper.h"

#include <wx/dcmemory.h>

VaskwxBitmapWallpaper::VaskwxBitmapWallpaper() : sheet(new wxBitmap(kSide, kSide, wxBITMAP_SCREEN_DEPTH)) {}

VaskwxBitmapWallpaper::~VaskwxBitmapWallpaper() = default;

bool VaskwxBitmapWallpaper::AddImage(const wxBitmap *image, WallpaperImageInfo<wxBitmap> &info)
{
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (width > kSide || height > kSide)
        return false;

    int x = 0, y = 0;
    // An empty sheet has no last placement to read, so its first image goes to 0, 0.
    if (rowBottom != -1)
    {
        const WallpaperImageInfo<wxBitmap> &last = placements.back();
        x = last.x + last.width;
        y = last.y;
        // After an image at x 600 of width 200, one 300 wide would end at 1100, so it starts the
        // next row.
        if (x + width > kSide)
        {
            x = 0;
            y = rowBottom;
        }
        if (y + height > kSide)
            return false;
    }

    wxMemoryDC dc(*sheet);
    dc.DrawBitmap(*image, x, y, false);
    // GTK may keep the drawing in the DC until it lets go of the sheet.
    dc.SelectObject(wxNullBitmap);

    if (y + height > rowBottom)
        rowBottom = y + height;
    info.x = x;
    info.y = y;
    info.width = width;
    info.height = height;
    info.wallpaper = sheet.get();
    placements.push_back(info);
    return true;
}
