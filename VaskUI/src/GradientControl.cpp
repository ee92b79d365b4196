/*
 * Joins a range control, a ColourSlug, a summary and a colour control into one control over a
 * single Gradient. Create builds them as child windows; binding and colours are passed on to the
 * parts that exist and handed to the others when they are made, so they may be set before or after
 * Create. The gradient is shared by pointer and not deleted here. Delete and Backspace events are
 * forwarded to the colour control.
 */
#include "GradientControl.h"

#include <exception>

#include <wx/dc.h>

#include "ColourControl.h"
#include "ColourSlug.h"
#include "GradientSummary.h"
#include "GraphicsFunctions.h"
#include "dprintf.h"

const Color GradientControl::DEFAULT_COLOR_FG(200.0 / 255.0, 200.0 / 255.0, 200.0 / 255.0);
const Color GradientControl::DEFAULT_COLOR_BG(64.0 / 255.0, 64.0 / 255.0, 64.0 / 255.0);

wxBEGIN_EVENT_TABLE(GradientControl, GradientControlComp) EVT_KEY_DOWN(GradientControl::XOnKeyDown)
    EVT_VASK_WINDOW_KEY_DOWN(GradientControl::XGCOnKeyDown) EVT_VASK_WINDOW_KEY_UP(GradientControl::XGCOnKeyUp)
        wxEND_EVENT_TABLE()

            GradientControl::GradientControl()
{
    // This control uses number 105 in its own group and the parts use 101 to 104; the destructor
    // must give the same number back.
    m_group.Register(105u, this);
    SetFgColour(DEFAULT_COLOR_FG);
    SetBgColour(DEFAULT_COLOR_BG);
    SetDisplayRange(0.0, 1.0);
    m_rangeControl.SetDisplayRange(0.0, 1.0);
}

GradientControl::~GradientControl()
{
    // The parts were created with m_group, so they are deleted before this control leaves it.
    Clear();
    m_group.DeRegister(105u, true);
}

// Each pointer is nulled after its delete, so later setter calls skip that part and a second Clear
// does no harm.
void GradientControl::Clear()
{
    delete m_pSlug;
    m_pSlug = nullptr;
    delete m_pColourControl;
    m_pColourControl = nullptr;
    delete m_pSummary;
    m_pSummary = nullptr;
}

bool GradientControl::Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id,
                             VaskControlGroup *group, long style)
{
    try
    {
        // Read before the base class Create and set again after it, so that the colour chosen
        // earlier holds. The qualified call below reaches this window alone and does not pass the
        // colour on to the parts.
        const wxColour background = GetBgColour();
        const bool made = VaskControl::Create(x, y, w, h, parent, id, group, style);
        VaskWindow::SetBgColour(background);
        if (!made)
            return false;
        return MakeParts(res, w, h, style, background);
    }
    catch (const std::exception &)
    {
        return false;
    }
    catch (...)
    {
        return false;
    }
}

bool GradientControl::MakeParts(RESOURCES &res, int w, int h, long style, const wxColour &background)
{
    // The parts stack from the top: the range control covers 0 to 19, the summary 20 to 35, the
    // slug 35 to 109, and the colour control starts at 109. The slug thus shares one pixel row
    // with each neighbour.
    if (!m_rangeControl.Create(0, 0, w, 20, this, 101, &m_group, style))
        return false;
    m_rangeControl.SetSpace(15, 15);
    // Two thirds of the height, rounded down: h = 100 gives 66.
    m_rangeControl.SetBarHeight(static_cast<int>(2 * h / 3.0));

    const Color fg = WxCtoC(GetFgColour());
    const Color bg = WxCtoC(GetBgColour());
    m_pSlug = new ColourSlug;
    ColourSlug::RESOURCES slugRes;
    slugRes.leftButtonImages = res.leftButtonImages;
    slugRes.rightButtonImages = res.rightButtonImages;
    // The result is checked only after the slug is set up. m_pSlug already owns it, so on failure
    // it is left for Clear to delete.
    const bool slugMade = m_pSlug->Create(slugRes, 0, 35, w, 75, this, 102, &m_group, style);
    m_pSlug->Bind(m_pGradient);
    m_pSlug->SetFgColour(fg);
    m_pSlug->SetBgColour(bg);
    m_pSlug->SetDisplayRange(m_displayMin, m_displayMax);
    if (!slugMade)
        return false;

    // Held in a local until Create succeeds and deleted otherwise, so that m_pSummary never names
    // a part whose creation failed. The colour control below follows the same rule.
    auto *summary = new GradientSummary;
    if (!summary->Create(0, 20, w, 16, this, 103, &m_group, style))
    {
        delete summary;
        return false;
    }
    m_pSummary = summary;
    m_pSummary->Bind(m_pGradient);
    m_pSummary->SetFgColour(fg);
    m_pSummary->SetBgColour(bg);
    m_pSummary->SetSpace(15, 15);

    auto *bar = new ColourControl;
    ColourControl::RESOURCES barRes;
    barRes.assets = res.assets;
    barRes.treeBackground = WxCtoC(background);
    bar->SetFgColour(fg);
    bar->SetBgColour(bg);
    if (!bar->Create(barRes, 0, 109, w, 1000, this, 104, &m_group, style))
    {
        delete bar;
        return false;
    }
    m_pColourControl = bar;
    m_pColourControl->Bind(m_pGradient);
    m_pColourControl->SetSpace(15, 15);
    m_pColourControl->SetDisplayRange(m_displayMin, m_displayMax);
    return true;
}

// The pointer goes to the parts on every call, but the control becomes dirty only when it differs.
// Null is passed on as well. The gradient must outlive the binding, as only its address is kept.
void GradientControl::Bind(Gradient *gradient)
{
    const bool changed = gradient != m_pGradient;
    m_pGradient = gradient;
    if (m_pSlug != nullptr)
        m_pSlug->Bind(gradient);
    if (m_pSummary != nullptr)
        m_pSummary->Bind(gradient);
    if (m_pColourControl != nullptr)
        m_pColourControl->Bind(gradient);
    if (changed)
        SetDirty(true);
}

void GradientControl::SetFgColour(const Color &colour)
{
    VaskWindow::SetFgColour(colour);
    m_rangeControl.SetFgColour(colour);
    if (m_pSlug != nullptr)
        m_pSlug->SetFgColour(colour);
    if (m_pColourControl != nullptr)
        m_pColourControl->SetFgColour(colour);
    if (m_pSummary != nullptr)
        m_pSummary->SetFgColour(colour);
}

void GradientControl::SetBgColour(const Color &colour)
{
    VaskWindow::SetBgColour(colour);
    m_rangeControl.SetBgColour(colour);
    if (m_pSlug != nullptr)
        m_pSlug->SetBgColour(colour);
    if (m_pColourControl != nullptr)
        m_pColourControl->SetBgColour(colour);
    if (m_pSummary != nullptr)
        m_pSummary->SetBgColour(colour);
}

void GradientControl::SetDirty(bool dirty)
{
    VaskControl::SetDirty(dirty);
    // Only setting the flag is passed on; clearing it, as Recalc does, concerns this control
    // alone.
    if (!dirty)
        return;
    if (m_pSlug != nullptr)
        m_pSlug->SetDirty();
    if (m_pSummary != nullptr)
        m_pSummary->SetDirty();
}

void GradientControl::Recalc()
{
    ClearDirty();
}

void GradientControl::OnDraw(wxDC *dc)
{
    if (IsDirty())
        Recalc();
    // Only the background is painted here, over the whole client area; the parts are child windows
    // with their own drawing.
    const wxColour bg = GetBgColour();
    const wxSize size = GetClientSize();
    dc->SetPen(wxPen(bg));
    dc->SetBrush(wxBrush(bg));
    dc->DrawRectangle(0, 0, size.x, size.y);
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}

void GradientControl::DeleteKeyPressed()
{
    // Before the parts are made, or after Clear, the key has no effect.
    if (m_pColourControl != nullptr)
        m_pColourControl->DeleteKeyPressed();
}

void GradientControl::PickColour(int, int, Color &colour)
{
    colour = Color(1.0, 0.5, 0.3);
}

void GradientControl::XOnKeyDown(wxKeyEvent &event)
{
    dprintf("GradientControl: On X Key down (code = %d)\n", event.GetKeyCode());
}

void GradientControl::XGCOnKeyDown(VaskWindowKeyEvent &event)
{
    dprintf("GradientControl: Vask Key Down (code = %d)\n", static_cast<int>(event.m_keyCode));
    if (event.m_keyCode == WXK_DELETE || event.m_keyCode == WXK_BACK)
        DeleteKeyPressed();
}

void GradientControl::XGCOnKeyUp(VaskWindowKeyEvent &)
{
    dprintf("GradientControl: Vask Key Up\n");
}
