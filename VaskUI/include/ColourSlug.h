// The gradient editor's large colour strip: the bound gradient's colours over
// the displayed range, one column per pixel inside a frame, two auto-repeat
// buttons that scroll the range by its own width, and a press that adds a
// control point where it lands.
#ifndef VASKUI_COLOURSLUG_H
#define VASKUI_COLOURSLUG_H

#include <vector>

#include "Color.h"
#include "GradientControlAux.h"
#include "VaskControlGroup.h"
#include "VaskMomentBtn.h"

class VaskwxBitmapCache;

// The strip's private group: its buttons report here, the strip listens.
class SlugButtonGroup : public VaskControlGroup
{
public:
    ~SlugButtonGroup() override;
};

class ColourSlug : public GradientControlComp
{
public:
    struct RESOURCES
    {
        // Borrowed; the owner keeps them. The layout expects 15 pixels wide.
        const VaskwxBitmapCache *leftButtonImages = nullptr;
        const VaskwxBitmapCache *rightButtonImages = nullptr;
    };

    struct COLDATA
    {
        double position;
        Color colour;
    };

    ColourSlug();
    ~ColourSlug() override;

    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnMouseDownLeft() override;
    void SetDisplayRange(double min, double max) override;

    using GradientControlComp::Create;
    // Answers whether the strip's own window was made.
    bool Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                long style);

    // Width max(0, client width - 32), height 75.
    void GetInteriorSize(int &width, int &height) const;
    void RecalcColours();
    void DrawInterior(wxDC *dc, int x, int y, int width, int height);
    void DrawFrame(wxDC *dc);
    // A client x inside the interior as a position in the displayed range.
    bool GetValue(int x, int y, double &value) const;

    VaskMomentBtn &GetLeftButton() { return m_leftButton; }
    VaskMomentBtn &GetRightButton() { return m_rightButton; }
    const std::vector<COLDATA> &GetColourCache() const { return m_colours; }

private:
    void Scroll(bool towardsMaximum);
    void UpdateButtons();

    // Before the buttons, so that it outlives them: each leaves it as it goes.
    SlugButtonGroup m_buttonGroup;
    VaskMomentBtn m_leftButton;  // id 110
    VaskMomentBtn m_rightButton; // id 111
    std::vector<COLDATA> m_colours;
};

#endif
