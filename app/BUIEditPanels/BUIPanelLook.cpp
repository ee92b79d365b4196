/*
 * Keeps an off-screen picture built from a background colour and up to two borrowed images, and
 * copies it to a window. Create must come first, as Compose and Blit do nothing without a valid
 * bitmap; Paint runs both in turn.
 */
#include "BUIPanelLook.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "AssetManager.h"
#include "BUILayout.h"
#include "VaskAsset.h"

namespace {
const wxBitmap *Skin(const char *name)
{
    // Null stands for "no image" here, and CopyAt skips it.
    if (name == nullptr || *name == '\0' || g_VaskAsset == nullptr)
        return nullptr;
    const wxBitmap *image = nullptr;
    g_VaskAsset->LoadImageCached(name, image);
    return image;
}

void CopyAt(wxMemoryDC &dc, const wxBitmap *image, int y)
{
    if (image == nullptr || !image->IsOk())
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(*image);
    dc.Blit(0, y, image->GetWidth(), image->GetHeight(), &source, 0, 0, wxCOPY);
}
} // namespace

void BUIPanelLook::Create(int w, int h, const char *frameTopSkin, const char *frameSkin)
{
    Create(w, h, Skin(frameTopSkin), Skin(frameSkin));
}

void BUIPanelLook::Create(int w, int h, const wxBitmap *frameTop, const wxBitmap *frame)
{
    m_pFrameTop = frameTop;
    m_pFrame = frame;
    // A bitmap needs at least one pixel each way, so a size of 0 x 40 becomes 1 x 40.
    m_picture = wxBitmap(w > 0 ? w : 1, h > 0 ? h : 1, -1);
}

void BUIPanelLook::Compose(const wxColour &background)
{
    if (!m_picture.IsOk())
        return;
    wxMemoryDC dc(m_picture);
    dc.SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    CopyAt(dc, m_pFrameTop, 0);
    // A frame-top 20 pixels high puts the frame at y = 20; without a frame-top it starts at 0.
    const int below = (m_pFrameTop != nullptr && m_pFrameTop->IsOk()) ? m_pFrameTop->GetHeight() : 0;
    CopyAt(dc, m_pFrame, below);
    dc.SelectObject(wxNullBitmap);
}

void BUIPanelLook::Blit(wxDC &dc, int w, int h) const
{
    if (!m_picture.IsOk())
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(m_picture);
    dc.Blit(0, 0, w, h, &source, 0, 0, wxCOPY);
}

void BUIPanelLook::Paint(wxDC &dc, const wxColour &background, int w, int h)
{
    Compose(background);
    Blit(dc, w, h);
}

wxPoint BUIPanelLook::CloseButtonPos(int steps)
{
    return wxPoint(CloseBtnStart.x + steps * ButtonWidth, CloseBtnStart.y);
}
