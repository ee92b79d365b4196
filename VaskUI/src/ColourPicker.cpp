/*
 * Lets the user choose a colour through a hue/value field, a saturation preview with two buttons,
 * and six number boxes. The parts talk through the private group m_group: a change is sent as an
 * RGB or HSV hint, and OnUpdate stores the colour in both forms and refreshes the boxes. HSV
 * colours use the same Color type, with hue in r, saturation in g and value in b. An edit by the
 * user comes back as a hint, becomes a new colour and goes round the group once more.
 */
#include "ColourPicker.h"

#include <wx/dc.h>

#include "GraphicsFunctions.h"
#include "HueValueControl.h"
#include "SaturationPreview.h"
#include "VaskNumbers.h"
#include "VaskText.h"

namespace {
const int kFieldId = 101;
const int kPreviewId = 102;
const int kFirstEditId = 103; // red; then green, blue, hue, saturation, value
const int kDownId = 109;
const int kUpId = 110;
// Index i is the field number: red, green and blue stand in the row at y = 130, hue, saturation
// and value at y = 150.
const int kEditX[6] = {115, 180, 245, 115, 180, 245};
const int kEditY[6] = {130, 130, 130, 150, 150, 150};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

ColourPicker::ColourPicker() : m_pField(new HueValueControl), m_pPreview(new SaturationPreview)
{
    m_rgb = Color(1.0, 0.0, 0.0);
    m_hsv = m_rgb;
    // Converts in place, so the RGB colour has to be copied first.
    m_hsv.RGBtoHSV();
    m_prev = Color(0.0, 1.0, 0.5);
    m_group.Register(static_cast<VaskControl *>(this));
}

ColourPicker::~ColourPicker()
{
    // The children were given a pointer to m_group, so they are deleted while it still exists.
    delete m_pField;
    m_pField = nullptr;
    delete m_pPreview;
    m_pPreview = nullptr;
    m_group.DeRegister(static_cast<VaskControl *>(this));
}

// Reads the number at the start of a text and ignores what follows: " 0.5abc" gives 0.5, and a
// text without digits, such as "-" or ".", gives 0. Nothing is clamped, so "1.7" stays 1.7.
double ColourPicker::ReadNumber(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && IsWhiteSpaceByte(text[i]))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // The exponent counts only if a digit follows it: "2e-1" is read whole, while "2e" ends before
    // the e and gives 2.
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j]))
        {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            end = j;
        }
    }
    double value = 0.0;
    CReadDouble(text.substr(start, end - start).c_str(), value);
    return value;
}

// Builds the child controls in the private group; only the picker itself joins the caller's group.
// A failure returns false at once, and the field and preview are left to the destructor.
bool ColourPicker::Create(RESOURCES &res, int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group,
                          long)
{
    if (m_pField == nullptr || m_pPreview == nullptr)
        return false;
    if (!VaskControl::Create(x, y, w, h, parent, id, group, 0))
        return false;
    if (!m_pField->Create(110, 5, 212, 125, this, kFieldId, &m_group, 0))
        return false;
    if (!m_pPreview->Create(5, 10, 110, 120, this, kPreviewId, &m_group, 0))
        return false;
    for (int i = 0; i < 6; ++i)
    {
        RESOURCES::EDITSKIN &skin = res.edits[i];
        m_edits[i].Create(skin.background, skin.info, kEditX[i], kEditY[i], this, kFirstEditId + i, true,
                          VaskEdit::kReal, &m_group, 0);
        // The edit box has been given the background, so the resources no longer refer to it.
        skin.background = nullptr;
    }
    m_upButton.Create(res.upButtonImages, 85, 0, this, kUpId, &m_group, 0, 250, 50);
    m_downButton.Create(res.downButtonImages, 85, 130, this, kDownId, &m_group, 0, 250, 50);
    // Sent only now that all children exist, so that the boxes and the other parts start with the
    // same colours.
    SetColourRGB(m_rgb);
    SetInitialRGB(m_prev);
    SetFgColour(WxCtoC(GetFgColour()));
    SetBgColour(WxCtoC(GetBgColour()));
    return true;
}

void ColourPicker::SetFgColour(const Color &colour)
{
    VaskWindow::SetFgColour(colour);
    if (m_pField != nullptr)
        m_pField->VaskWindow::SetFgColour(colour);
    if (m_pPreview != nullptr)
        m_pPreview->VaskWindow::SetFgColour(colour);
}

void ColourPicker::SetBgColour(const Color &colour)
{
    VaskWindow::SetBgColour(colour);
    // The child object exists from the constructor on, but its window only after its Create.
    if (m_pField != nullptr && m_pField->GetHandle() != nullptr)
        m_pField->VaskWindow::SetBgColour(colour);
    if (m_pPreview != nullptr && m_pPreview->GetHandle() != nullptr)
        m_pPreview->VaskWindow::SetBgColour(colour);
}

void ColourPicker::SetColourRGB(const Color &colour)
{
    // Nothing is stored here. The null sender lets the hint pass the sender test in OnUpdate,
    // which then stores the colour.
    ColourHintCurrentRGB hint(colour);
    m_group.Update(0, nullptr, &hint);
}

void ColourPicker::SetColourHSV(const Color &colour)
{
    ColourHintCurrentHSV hint(colour);
    m_group.Update(0, nullptr, &hint);
}

void ColourPicker::SetInitialRGB(const Color &colour)
{
    ColourHintPrev hint(colour);
    m_group.Update(0, nullptr, &hint);
}

// Writes three components into the boxes from first on, either RGB or HSV. A box is rewritten only
// if its text reads as another number, so a typed "0.5" is not replaced by "0.500".
void ColourPicker::UpdateEdits(const Color &colour, Field first)
{
    const double components[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
    {
        VaskEdit &edit = m_edits[first + i];
        std::string text;
        edit.GetText(text);
        if (ReadNumber(text) != components[i])
            edit.SetText(CFormat("%0.3f", components[i]), true);
    }
}

void ColourPicker::UpdateEditRGB(const Color &colour)
{
    UpdateEdits(colour, kRed);
}

void ColourPicker::UpdateEditHSV(const Color &colour)
{
    UpdateEdits(colour, kHue);
}

void ColourPicker::UpdateButtons()
{
    // Saturation 0 leaves nothing to scroll down to and saturation 1 nothing to scroll up to.
    // Hints already arrive while Create runs, before the buttons have windows.
    if (m_downButton.GetHandle() != nullptr)
        m_downButton.SetEnabled(m_hsv.g != 0.0);
    if (m_upButton.GetHandle() != nullptr)
        m_upButton.SetEnabled(m_hsv.g != 1.0);
}

void ColourPicker::OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    if (auto *rgb = dynamic_cast<ColourHintCurrentRGB *>(hint))
    {
        m_rgb = rgb->colour;
        m_hsv = rgb->colour;
        m_hsv.RGBtoHSV();
        UpdateEditRGB(m_rgb);
        UpdateEditHSV(m_hsv);
    }
    else if (auto *hsv = dynamic_cast<ColourHintCurrentHSV *>(hint))
    {
        // The HSV colour is kept as given and not derived from RGB, since a grey would lose its
        // hue on the way.
        m_hsv = hsv->colour;
        m_rgb = hsv->colour;
        m_rgb.HSVtoRGB();
        UpdateEditRGB(m_rgb);
        UpdateEditHSV(m_hsv);
    }
    else if (auto *prev = dynamic_cast<ColourHintPrev *>(hint))
        m_prev = prev->colour;
    else if (dynamic_cast<VaskMomentHint *>(hint) != nullptr)
    {
        if (sender == &m_upButton && m_pPreview != nullptr)
            m_pPreview->ScrollUp();
        else if (sender == &m_downButton && m_pPreview != nullptr)
            m_pPreview->ScrollDown();
    }
    else if (auto *changed = dynamic_cast<VUIControlChanged *>(hint))
    {
        int field = -1;
        for (int i = 0; i < 6; ++i)
            if (sender == &m_edits[i])
                field = i;
        // Text set by UpdateEdits is skipped: 1/3 is shown as 0.333, and reading that back would
        // replace the exact component.
        if (field >= 0 && !changed->m_bProgrammatic)
        {
            std::string text;
            m_edits[field].GetText(text);
            const double value = ReadNumber(text);
            if (field < kHue)
            {
                Color c = m_rgb;
                (field == kRed ? c.r : field == kGreen ? c.g : c.b) = value;
                ColourHintCurrentRGB out(c);
                // The edit box is the sender, so this same method accepts the hint, stores the
                // colour and updates the other boxes.
                m_group.Update(0, &m_edits[field], &out);
            }
            else
            {
                Color c = m_hsv;
                (field == kHue ? c.r : field == kSaturation ? c.g : c.b) = value;
                ColourHintCurrentHSV out(c);
                m_group.Update(0, &m_edits[field], &out);
            }
        }
    }
    UpdateButtons();
}

void ColourPicker::OnDraw(wxDC *dc)
{
    const wxColour bg = GetBgColour();
    const wxSize size = GetClientSize();
    dc->SetPen(wxPen(bg));
    dc->SetBrush(wxBrush(bg));
    dc->DrawRectangle(0, 0, size.x, size.y);
    dc->SetPen(wxNullPen);
    dc->SetBrush(wxNullBrush);
}
