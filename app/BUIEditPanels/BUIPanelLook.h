#pragma once
// The picture every tool panel shares: an off-screen bitmap of the panel's
// size, filled with the panel's background colour, with the frame-top image
// at the top and the frame image right below it, copied whole to the window
// (so the panel never needs its background erased). Also where a panel's
// close button stands.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

class BUIPanelLook
{
public:
    BUIPanelLook() = default;
    BUIPanelLook(const BUIPanelLook &) = delete;
    BUIPanelLook &operator=(const BUIPanelLook &) = delete;

    // Takes the two skins from the asset manager (borrowed; null or empty
    // name for none) and makes the off-screen bitmap, w x h at screen depth.
    void Create(int w, int h, const char *frameTopSkin, const char *frameSkin);
    // The same with images the caller already holds (borrowed).
    void Create(int w, int h, const wxBitmap *frameTop, const wxBitmap *frame);

    // Fills the off-screen bitmap with the colour, then the frame-top image at
    // (0, 0) and the frame image at (0, frame-top height), each in its own size.
    void Compose(const wxColour &background);
    // Copies the off-screen bitmap to dc at (0, 0), w x h (the client size).
    void Blit(wxDC &dc, int w, int h) const;
    // Compose, then Blit: for the panels that repaint the picture every time.
    void Paint(wxDC &dc, const wxColour &background, int w, int h);

    // The off-screen bitmap, for a panel that draws more into it.
    wxBitmap &GetBitmap() { return m_picture; }
    const wxBitmap &GetBitmap() const { return m_picture; }
    const wxBitmap *GetFrameTop() const { return m_pFrameTop; }
    const wxBitmap *GetFrame() const { return m_pFrame; }
    bool IsOk() const { return m_picture.IsOk(); }

    // A tool panel's close button: CloseBtnStart plus steps whole ButtonWidths.
    static wxPoint CloseButtonPos(int steps);

private:
    const wxBitmap *m_pFrameTop = nullptr; // the asset manager's
    const wxBitmap *m_pFrame = nullptr;    // the asset manager's
    wxBitmap m_picture;
};
