// The complete gradient editor: the range bar, the summary strip, the colour
// strip and the control-point bar in one control, bound to one engine
// gradient and linked through a private group; the Delete and Backspace keys
// delete the selected point. The caller learns of edits by reading the
// gradient.
#ifndef VASKUI_GRADIENTCONTROL_H
#define VASKUI_GRADIENTCONTROL_H

#include "Color.h"
#include "GradientControlAux.h"
#include "GradientRangeControl.h"
#include "VaskControlGroup.h"
#include "VaskWindowKeyEvent.h"

class AssetManager;
class ColourControl;
class ColourSlug;
class GradientSummary;
class VaskwxBitmapCache;

class GradientControl : public GradientControlComp
{
public:
    struct RESOURCES
    {
        // Borrowed; the owner keeps them.
        const VaskwxBitmapCache *leftButtonImages = nullptr;
        const VaskwxBitmapCache *rightButtonImages = nullptr;
        AssetManager *assets = nullptr;
    };

    static const Color DEFAULT_COLOR_FG; // 200/255 grey
    static const Color DEFAULT_COLOR_BG; // 64/255 grey

    GradientControl();
    ~GradientControl() override;

    // Deletes the colour strip, the control-point bar and the summary strip.
    void Clear() override;
    void OnDraw(wxDC *dc) override;
    void Bind(Gradient *gradient) override;
    using GradientControlComp::Create;
    // False when a window could not be made or building the parts threw.
    virtual bool Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                        long style);
    // Fills the colour the control-point bar's colour dot asks for, given the
    // click's screen position; this one answers a fixed colour.
    virtual void PickColour(int x, int y, Color &colour);

    using GradientControlComp::SetBgColour;
    using GradientControlComp::SetFgColour;
    void SetFgColour(const Color &colour);
    void SetBgColour(const Color &colour);
    // True also marks the two strips dirty.
    void SetDirty(bool dirty);
    void SetDirty() { SetDirty(true); }
    void Recalc();
    void DeleteKeyPressed();

    int GetAllignmentPt() const { return 200; }
    int GetMaxWidth() const { return 10000; }
    int GetMaxHeight() const { return 220; }
    int GetMinWidth() const { return 400; }
    int GetMinHeight() const { return 220; }

    void XOnKeyDown(wxKeyEvent &event);
    void XGCOnKeyDown(VaskWindowKeyEvent &event);
    void XGCOnKeyUp(VaskWindowKeyEvent &event);

    GradientRangeControl &GetRangeControl() { return m_rangeControl; }
    ColourSlug *GetSlug() const { return m_pSlug; }
    GradientSummary *GetSummary() const { return m_pSummary; }
    ColourControl *GetColourControl() const { return m_pColourControl; }
    VaskControlGroupValue &GetPartsGroup() { return m_group; }

private:
    bool MakeParts(RESOURCES &res, int w, int h, long style, const wxColour &background);

    // Before the range bar, so that it outlives it.
    VaskControlGroupValue m_group;
    GradientRangeControl m_rangeControl;
    ColourSlug *m_pSlug = nullptr;             // owned
    GradientSummary *m_pSummary = nullptr;     // owned
    ColourControl *m_pColourControl = nullptr; // owned

    wxDECLARE_EVENT_TABLE();
};

#endif
