// The gradient editor's control-point bar: a marker for every point inside
// the displayed range with a dot per colour channel under it, the selected
// point's pin, its line to the colour dot, and the selection, dragging,
// channel switching and deleting of points; below the bar a small tree of
// slider rows shows and edits the selected point's position and colour.
#ifndef VASKUI_COLOURCONTROL_H
#define VASKUI_COLOURCONTROL_H

#include "Color.h"
#include "Gradient.h"
#include "GradientControlAux.h"
#include "VaskStopWatch.h"

class AssetManager;
class VaskMainVUITreeControl;
class VUITreeSlider;

class ColourControl : public GradientControlComp
{
public:
    struct RESOURCES
    {
        AssetManager *assets = nullptr; // not owned
        Color treeBackground;
    };

    ColourControl();
    ~ColourControl() override;

    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownLeft() override;
    void SetSelect(unsigned int id) override;
    // Another window took the capture: a drag ends as a release at the last
    // pointer position.
    void OnMouseCaptureLost() override;

    using GradientControlComp::Create;
    // Once only.
    bool Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                long style);
    void SetSpace(int left, int right);
    int GetActiveWidth() const;
    double CalcLogicalPosition(int x) const;
    int CalcPixelPosition(double position) const;
    void RecalcColours();
    using GradientControlComp::SetBgColour;
    using GradientControlComp::SetFgColour;
    void SetBgColour(const Color &colour);
    void SetFgColour(const Color &colour);
    // The selected point moves to the position (clamped into [0, 1]).
    void TrackDrag(double position);
    void DeleteKeyPressed();
    void CCOnKeyDown(wxKeyEvent &event);
    void DrawUnselected(wxDC *dc);
    void DrawSelected(wxDC *dc);
    void DrawColourDot(wxDC *dc);

    // The rows into the point; whether any value differed.
    bool GetTree(Gradient::CONTROL_POINT &point);
    // One row by node id (1 position, 2 red, 3 green, 4 blue); false for any
    // other id.
    bool GetTree(Gradient::CONTROL_POINT &point, unsigned int node);
    // Only the rows whose value differs from what they show.
    void SetTree(const Gradient::CONTROL_POINT &point);
    // Only the rows whose field differs between the two points.
    void SetTree(const Gradient::CONTROL_POINT &newPoint, const Gradient::CONTROL_POINT &oldPoint);
    // A row's edit into the selected point; false without one.
    bool TreeChanged(unsigned int node);

    bool IsDragging() const { return m_bDragSelected; }
    bool IsDragPending() const { return m_bDragPending; }
    VaskStopWatch &GetDragWatch() { return m_dragWatch; }
    VaskMainVUITreeControl *GetTreeWindow() const { return m_pTree; }
    VUITreeSlider *GetPositionRow() const { return m_pNodePos; }
    VUITreeSlider *GetRedRow() const { return m_pNodeRed; }
    VUITreeSlider *GetGreenRow() const { return m_pNodeGreen; }
    VUITreeSlider *GetBlueRow() const { return m_pNodeBlue; }

private:
    // Where markers and dots of a position are drawn.
    int MarkerX(double position) const;
    void EndDrag();
    void RepaintNow();

    int m_spaceLeft = 0;
    int m_spaceRight = 0;
    bool m_bDragSelected = false;
    bool m_bDragPending = false;
    VaskStopWatch m_dragWatch;
    bool m_bDotArmed[3] = {false, false, false};
    int m_dotArmedX = 0;
    bool m_bInit = false;
    int m_lastMotionX = 0;
    int m_lastMotionY = 0;
    VaskMainVUITreeControl *m_pTree = nullptr; // owned
    // Owned by the tree.
    VUITreeSlider *m_pNodePos = nullptr;
    VUITreeSlider *m_pNodeRed = nullptr;
    VUITreeSlider *m_pNodeGreen = nullptr;
    VUITreeSlider *m_pNodeBlue = nullptr;
};

#endif
