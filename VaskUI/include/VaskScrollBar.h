// The skinned vertical scroll bar of lists taller than their window. The
// thumb is a skin image (one for mid travel, one for each end of the travel);
// the track, a line along its right edge and two rounded end caps are drawn
// in code. The bar holds a range and a visible span; its value is the
// thumb's place mapped onto range - span, the content's scroll offset. It
// reports the press, every thumb move and the release to its value group and
// sends no hints: owners read GetValue when told.
#ifndef VASKUI_VASKSCROLLBAR_H
#define VASKUI_VASKSCROLLBAR_H

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include "VaskControl.h"
#include "VaskControlGroup.h"
#include "VaskImageCache.h"
#include "VaskMomentBtn.h"

class VaskScrollBar : public VaskControl
{
public:
    // No window; Create must follow.
    VaskScrollBar();
    // As Create; a missing thumb image leaves the bar uncreated.
    VaskScrollBar(const wxBitmap *thumb, const wxBitmap *thumbAtBottom, const wxBitmap *thumbAtTop,
                  const wxColour &outline, const wxColour &background, double span, int x, int y, int height,
                  wxWindow *parent, int id, VaskControlGroupValue *group, long style);
    ~VaskScrollBar() override;

    void OnDraw(wxDC *dc) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;
    // The value group; null once the group has let the bar go.
    virtual VaskControlGroupValue *GetGroup() const;

    using VaskControl::Create;
    // The bar is the thumb's width + 1 wide. All three images are required:
    // without one it answers false and makes no window.
    bool Create(const wxBitmap *thumb, const wxBitmap *thumbAtBottom, const wxBitmap *thumbAtTop,
                const wxColour &outline, const wxColour &background, double span, int x, int y, int height,
                wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    // A fraction of the travel, clamped to 0..1 (not a number counts as 0);
    // reports a drag even when the thumb stays.
    void SetValue(double fraction);
    // The scroll offset in range units; 0 without travel or when the range
    // does not exceed the span.
    double GetValue() const;
    void SetRange(double range) { m_range = range; }
    double GetRange() const { return m_range; }
    double GetSpan() const { return m_span; }
    // A range that falls to or below the span leaves the thumb at the bottom.
    void AddToRange(double amount, bool notify);
    // One drag step to the pointer's y.
    void SetValue(int x, int y);

    // The bar has no arrow buttons: these do nothing.
    void SetScrollButtons(const VaskwxBitmapCache *up, const VaskwxBitmapCache *down);
    void MoveScrollUp();
    void MoveScrollDown();

    bool CreateItems();
    void Init();

    int GetThumbTop() const { return m_thumbTop; }
    int GetTravelEnd() const { return m_travelEnd; }
    int GetCapSize() const { return m_capSize; }
    bool IsDragging() const { return m_bDragging; }
    // The arrow buttons, never given a window.
    const VaskMomentBtn &GetUpButton() const { return m_upButton; }
    const VaskMomentBtn &GetDownButton() const { return m_downButton; }

private:
    const wxBitmap *m_pThumb = nullptr; // the caller's
    const wxBitmap *m_pThumbAtBottom = nullptr;
    const wxBitmap *m_pThumbAtTop = nullptr;
    wxBitmap m_buffer;
    wxColour m_OutlineColour;
    wxColour m_BackgroundColour;
    double m_range = 0.0;
    double m_span = 0.0;
    int m_travelEnd = 0;
    int m_thumbTop = 0;
    int m_lastY = 0;
    int m_thumbHeight = 0;
    int m_capSize = 0;
    bool m_bDragging = false;
    VaskControlGroupValue *m_pValueGroup = nullptr; // not owned
    VaskMomentBtn m_upButton;
    VaskMomentBtn m_downButton;
    std::unique_ptr<wxImage> m_pTopCap;
    std::unique_ptr<wxImage> m_pBottomCap;
};

// The group of the bar's two arrow buttons: id 100 scrolls up, 101 down.
class VaskScrollBarControlGroup : public VaskControlGroup
{
public:
    explicit VaskScrollBarControlGroup(VaskScrollBar *bar);
    ~VaskScrollBarControlGroup() override;

    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    VaskScrollBar *m_pBar; // not owned
};

#endif
