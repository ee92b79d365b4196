// The vertical scroll bar that needs no skin: 11 pixels wide, every image
// drawn in code from three colours. It holds a value from 0 to 1 and the
// visible fraction of the content (the tab's length); the user drags the tab
// or holds one of the two auto-repeat arrow buttons. Value changes reach
// subclasses through OnSliderChange only.
#ifndef VASKUI_VASKSIMPLESCROLLBAR_H
#define VASKUI_VASKSIMPLESCROLLBAR_H

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "VaskControl.h"
#include "VaskImageCache.h"

class VaskControlGroupValue;
class VaskMomentBtn;

class VaskSimpleScrollBar : public VaskControl
{
public:
    // Create must follow.
    VaskSimpleScrollBar();
    ~VaskSimpleScrollBar() override;

    void OnDraw(wxDC *dc) override;
    // The arrow buttons' first press and repeats.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton() override;
    void OnMouseLeaving() override;
    // After every value change made with notification.
    virtual void OnSliderChange();
    virtual void MakeTabImages();
    virtual void MakeButtonImages();

    using VaskControl::Create;
    bool Create(const wxColour &line, const wxColour &fill, const wxColour &highlight, int x, int y, int h,
                wxWindow *parent, int id, VaskControlGroupValue *group, long style);

    double GetSliderVal() const { return m_sliderVal; }
    // Clamped to 0..1; a value that is not finite is ignored, an equal one
    // changes nothing.
    void SetSliderVal(double value, bool notify);
    double GetFractionVal() const { return m_fractionVal; }
    // Clamped to 0.0001..0.9999; a value that is not finite is ignored.
    void SetFractionVal(double fraction);
    double GetInitialStepVal() const { return m_initialStepVal; }
    void SetInitialStepVal(double step) { m_initialStepVal = step; }
    double GetMomentStepVal() const { return m_momentStepVal; }
    void SetMomentSetpVal(double step) { m_momentStepVal = step; }
    bool GetLeft() const { return m_bLeft; }
    void SetLeft(bool left) { m_bLeft = left; }
    bool GetEndButtons() const { return m_bEndButtons; }
    void SetEndButtons(bool buttons) { m_bEndButtons = buttons; }
    int GetScrollHeight() const;
    int GetScrollStart() const;

    // The tab's top row and height (0 before the tab images exist).
    int GetTabTop() const;
    int GetTabHeight() const;
    bool IsDragging() const { return m_bDragging; }
    bool IsTabHot() const { return m_bTabHot; }
    VaskMomentBtn *GetUpButton() const { return m_pUpButton; }
    VaskMomentBtn *GetDownButton() const { return m_pDownButton; }
    const VaskwxBitmapCache *GetUpImages() const { return m_pUpImages.get(); }
    const VaskwxBitmapCache *GetDownImages() const { return m_pDownImages.get(); }

    // The four end caps of a tab in the line colour on the fill colour: top,
    // bottom, top with arrow, bottom with arrow. Every output must be null on
    // entry, or the program stops.
    static void MakeBaseTabImages(wxBitmap *&base, wxBitmap *&bottomBase, wxBitmap *&arrow, wxBitmap *&bottomArrow,
                                  const wxColour &line, const wxColour &fill);
    // The tab's height on a track: track height x visible fraction, truncated;
    // 28 or less becomes 29.
    static int TabHeight(int trackHeight, double fraction);
    // One tab image, 11 wide and height high, at screen depth: the fill, the
    // two side lines in the pen colour from y = 12 to height - 12, then the
    // caps at the top and the bottom, without mask.
    static std::unique_ptr<wxBitmap> MakeTab(int height, const wxColour &pen, const wxColour &fill,
                                             const wxBitmap &topCap, const wxBitmap &bottomCap);

protected:
    // For subclasses that redraw the arrow images after the base made them.
    VaskwxBitmapCache *UpImages() { return m_pUpImages.get(); }
    const wxColour &LineColour() const { return m_LineColour; }
    const wxColour &FillColour() const { return m_FillColour; }
    const wxColour &HighlightColour() const { return m_HighlightColour; }

private:
    bool HasUsableSize() const { return GetWidth() >= 1 && GetHeight() >= 1; }
    bool OnTab(int y) const;
    void DrawNow();
    void DeleteTabImages();

    wxBitmap *m_pBase = nullptr;
    wxBitmap *m_pBottomBase = nullptr;
    wxBitmap *m_pArrow = nullptr;
    wxBitmap *m_pBottomArrow = nullptr;
    wxBitmap *m_pHotBase = nullptr;
    wxBitmap *m_pHotBottomBase = nullptr;
    wxBitmap *m_pHotArrow = nullptr;
    wxBitmap *m_pHotBottomArrow = nullptr;
    std::unique_ptr<wxBitmap> m_pBuffer;
    std::unique_ptr<VaskControlGroup> m_pButtonGroup;
    bool m_bLeft = true;
    bool m_bEndButtons = true;
    double m_sliderVal = 0.0;
    bool m_bDragging = false;
    bool m_bTabHot = false;
    int m_dragStartY = 0;
    double m_dragStartVal = 0.0;
    double m_fractionVal = 0.2;
    double m_momentStepVal = 5.0;
    double m_initialStepVal = 20.0;
    VaskMomentBtn *m_pUpButton = nullptr; // child windows, deleted by the bar
    VaskMomentBtn *m_pDownButton = nullptr;
    wxColour m_LineColour;
    wxColour m_FillColour;
    wxColour m_HighlightColour;
    std::unique_ptr<wxBitmap> m_pTab;
    std::unique_ptr<wxBitmap> m_pTabAtEnd;
    std::unique_ptr<wxBitmap> m_pTabAtStart;
    std::unique_ptr<wxBitmap> m_pHotTab;
    std::unique_ptr<wxBitmap> m_pHotTabAtEnd;
    std::unique_ptr<wxBitmap> m_pHotTabAtStart;
    std::unique_ptr<VaskwxBitmapCache> m_pUpImages;
    std::unique_ptr<VaskwxBitmapCache> m_pDownImages;
};

#endif
