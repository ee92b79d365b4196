// Shows one name field and one slider per scene state and passes the weights to the engine when
// asked. PostLoad builds the rows from globalCore; drags, dice and SetValues then change just the
// sliders and set m_valuesPending. The jump button acts only while that flag is set: it collects
// names and weights, hands them over and clears the flag. Two control groups route the events, one
// for drags and one for button presses, and both must outlive the controls that report to them.
#define APP_SOURCE "app/BUIEditPanels/BlendOMatic"
#include "BlendOMatic.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "Core.h"
#include "IdleBracket.h"
#include "MainWindowPanels.h"
#include "VaskAsset.h"
#include "VaskEdit.h"
#include "VaskRandom.h"
#include "VaskSettingsPanelWidget.h"
#include "VaskSliderA.h"

BlenderDragControlGroup::BlenderDragControlGroup(BlendOMatic *owner) : m_owner(owner) {}

bool BlenderDragControlGroup::Create(BlendOMatic *owner)
{
    m_owner = owner;
    return true;
}

void BlenderDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    // Slider ids start at 102, so id 104 is row 2. They overlap the button ids (103 is both row 1
    // and kRandomizeId), which works because the buttons report to the other group. A slider put
    // in that group would be taken for a button.
    if (id == BlendOMatic::kScrollBarId)
        m_owner->OnScrollChange();
    else if (id >= BlendOMatic::kFirstSliderId)
        m_owner->OnSliderChange(static_cast<int>(id - BlendOMatic::kFirstSliderId));
}

void BlenderDragControlGroup::ControlSelected(unsigned int, VaskControl *) {}

void BlenderDragControlGroup::ControlUnSelected(unsigned int, VaskControl *) {}

TwoDiceControlGroup::TwoDiceControlGroup(BlendOMatic *owner) : m_owner(owner) {}

bool TwoDiceControlGroup::Create(BlendOMatic *owner)
{
    m_owner = owner;
    return true;
}

void TwoDiceControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case BlendOMatic::kRandomizeId:
        m_owner->RandomizeValues();
        break;
    case BlendOMatic::kPerturbId:
        // Moves each weight by at most 0.1 either way.
        m_owner->PerturbValues(0.1);
        break;
    case BlendOMatic::kJumpId:
        m_owner->OnJumpButton();
        break;
    default:
        break;
    }
}

wxBEGIN_EVENT_TABLE(BlendOMatic, VaskWindow) EVT_PAINT(BlendOMatic::OnPaint) wxEND_EVENT_TABLE()

    namespace
{

    constexpr auto Image = FindImage;
    constexpr auto Skin = FindSkin;
    constexpr auto Colour = RequiredColour;

} // namespace

BlendOMatic::BlendOMatic(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, -1, style | wxNO_BORDER)
{
    // The groups come before the controls, whose Create calls take them.
    m_dragGroup = new BlenderDragControlGroup(this);
    m_diceGroup = new TwoDiceControlGroup(this);
    m_scrollOffset = 0;
    m_visibleRows = 6;

    m_sliderStart = Image("blender_control_start.sts");
    m_sliderEnd = Image("blender_control_end.sts");
    m_sliderTop = Image("blender_control_topcnr.sts");
    m_sliderMiddle = Image("blender_control_middle.sts");
    m_sliderBottom = Image("blender_control_botcnr.sts");
    m_sliderBar = Image("blender_control_bar.sts");
    // Row height and slider width come from the images, so new artwork changes the layout. The
    // scroll bar below is made with the row height, so this has to be known first.
    m_rowHeight = m_sliderMiddle->GetHeight();
    m_sliderWidth = m_sliderStart->GetWidth() + m_sliderBar->GetWidth() + m_sliderEnd->GetWidth();

    m_look.Create(GetWidth(), GetHeight(), "bui_blender_frame_top.sts", "bui_blender_frame.sts");
    m_background = Colour("darkgrey");
    m_scrollColour = Colour("lightblue");

    m_perturb.Create(Skin("blender_twodice_states.sts"), 210, 35, this, kPerturbId, m_diceGroup, 0);
    m_perturb.SetToolTip(g_VaskAsset->GetMessage("Perturb slider settings"));
    m_randomize.Create(Skin("blender_sixdice_states.sts"), 240, 35, this, kRandomizeId, m_diceGroup, 0);
    m_randomize.SetToolTip(g_VaskAsset->GetMessage("Randomize slider settings"));
    m_jump.Create(Skin("blender_jumpbtn_states.sts"), 130, 35, this, kJumpId, m_diceGroup, 0);
    m_jump.SetToolTip(g_VaskAsset->GetMessage("Jump to slider settings"));

    // The columns are windows of their own, so that rows outside their 152 pixels are clipped and
    // can be scrolled without moving the frame.
    m_nameColumn = new VaskWindow(12, 64, 135, 152, this, -1, 0);
    m_nameColumn->SetBgColour(m_background);
    m_sliderColumn = new VaskWindow(165, 64, 140, 152, this, -1, 0);
    m_sliderColumn->SetBgColour(m_background);

    AppAssert(g_VaskAsset->GetFont("bui_blender_label", m_labelFont));

    m_scrollBar.Create(Image("blender_scroll_off.sts"), Image("blender_scroll_up.sts"),
                       Image("blender_scroll_down.sts"), m_scrollColour, m_background, m_rowHeight * m_visibleRows, 150,
                       64, 152, this, kScrollBarId, m_dragGroup, 0);

    m_valuesPending = false;
}

BlendOMatic::~BlendOMatic()
{
    // The rows are children of the two columns; deleting a column first would destroy them and
    // leave the vectors with dangling pointers.
    DeleteRows();
    delete m_sliderColumn;
    delete m_nameColumn;
    // The groups let the member controls go; the members follow this body.
    delete m_dragGroup;
    delete m_diceGroup;
}

void BlendOMatic::DeleteRows()
{
    for (VaskSliderA *slider : m_sliders)
        delete slider;
    for (VaskEdit *name : m_names)
        delete name;
    // Emptied so that a later call, from PostLoad or the destructor, does not delete the same rows
    // twice.
    m_sliders.clear();
    m_names.clear();
}

void BlendOMatic::PostLoad()
{
    // Scrolls back to the top before rows are made, since they are placed at i * m_rowHeight in an
    // unscrolled column. With an offset of 40 left over, they would not agree with the scroll bar.
    m_scrollBar.SetValue(0.0);
    OnScrollChange();

    DeleteRows();

    TList<SceneState *> &states = globalCore->sceneStates;
    m_stateCount = states.Count();
    // The range starts at one row height, and the loop adds another for each state: with rows 20
    // high and 3 states, 20 and then three times 20.
    m_scrollBar.SetRange(m_rowHeight);
    for (int i = 0; i < m_stateCount; ++i)
    {
        const SceneState *state = states.Get(i);
        // Made as the bottom piece, since no row follows yet; the next pass turns it into a top or
        // middle piece.
        auto *slider = new VaskSliderA(VaskSliderA::SliderBottom, m_sliderStart, m_sliderEnd, m_sliderTop,
                                       m_sliderMiddle, m_sliderBottom, m_sliderBar, 0, i * m_rowHeight, m_rowHeight,
                                       m_sliderWidth, m_background, m_sliderColumn, kFirstSliderId + i, m_dragGroup, 0);
        m_sliders.push_back(slider);

        const wxBitmap *editSkin = nullptr;
        VaskEditInfo info;
        g_VaskAsset->LoadEditWidgetCached("bui_blender_edit.sts", editSkin, info);
        auto *name =
            new VaskEdit(editSkin, info, 0, i * m_rowHeight, m_nameColumn, -1, false, VaskEdit::kText, nullptr, 0);
        m_names.push_back(name);
        // A null state still gets its row, with an empty name and weight 0, so row numbers keep
        // matching state numbers.
        name->SetText(state ? state->name : std::string(), true);
        name->SetFont(m_labelFont);

        slider->SetValue(state ? state->weight : 0.0, false);

        // Corrects the shapes as the list grows. With three states, row 0 goes from alone to top,
        // row 1 from bottom to middle, and row 2 stays bottom.
        if (i == 0)
            slider->SetSliderType(VaskSliderA::SliderAlone);
        else if (i == 1)
            m_sliders[0]->SetSliderType(VaskSliderA::SliderTop);
        else
            m_sliders[i - 1]->SetSliderType(VaskSliderA::SliderMiddle);

        m_scrollBar.AddToRange(m_rowHeight, true);
    }
    Refresh(false);

    // Without rows there is nothing to roll or send, so the three buttons are disabled.
    const bool any = m_stateCount > 0;
    m_randomize.SetEnabled(any);
    m_perturb.SetEnabled(any);
    m_jump.SetEnabled(any);
}

void BlendOMatic::SetValues(std::vector<SceneState> &states)
{
    // Rows are matched by name and not by position, so the stored list may be in another order or
    // lack some states; a row without a match keeps its weight.
    for (size_t row = 0; row < m_names.size(); ++row)
    {
        std::string name;
        m_names[row]->GetText(name);
        for (const SceneState &state : states)
            if (state.name == name)
                m_sliders[row]->SetValue(state.weight, false);
    }
    // Lets the next press of the jump button send the loaded weights.
    m_valuesPending = true;
    Refresh(false);
}

void BlendOMatic::SetEnabled(bool enable)
{
    Show(enable);
    m_dragGroup->SetEnableAll(nullptr, enable, nullptr);
    m_diceGroup->SetEnableAll(nullptr, enable, nullptr);
    Refresh(true);
}

void BlendOMatic::OnScrollChange()
{
    const int offset = static_cast<int>(m_scrollBar.GetValue());
    // Old offset minus new: scrolling from 0 to 30 gives -30, which moves the contents up. Both
    // columns take the same step, child windows included, so names stay beside their sliders.
    const int dy = m_scrollOffset - offset;
    m_sliderColumn->ScrollWindow(0, dy, nullptr);
    m_nameColumn->ScrollWindow(0, dy, nullptr);
    m_scrollOffset = offset;
}

void BlendOMatic::TellSettingsPanel()
{
    SettingsPanelOfMainWindow()->SliderChanged();
}

void BlendOMatic::OnSliderChange(int)
{
    // The index is not needed, because OnJumpButton reads every slider again. A lit jump button
    // shows that weights are waiting.
    m_valuesPending = true;
    TellSettingsPanel();
    m_jump.SetOn(true);
}

void BlendOMatic::PerturbValues(double amount)
{
    if (m_sliders.empty())
        return;
    m_valuesPending = true;
    TellSettingsPanel();
    for (VaskSliderA *slider : m_sliders)
    {
        // Maps a draw from 0..1 to -amount..+amount: with amount 0.1, a draw of 0.75 adds 0.05.
        // The limits below keep the weight in 0..1, so 0.98 + 0.05 ends at 1.
        double w = slider->GetValue() + amount * (2.0 * vaskdrand48() - 1.0);
        if (w < 0.0)
            w = 0.0;
        else if (w > 1.0)
            w = 1.0;
        slider->SetValue(w, false);
    }
    Refresh(false);
    m_jump.SetOn(true);
}

void BlendOMatic::RandomizeValues()
{
    if (m_sliders.empty())
        return;
    m_valuesPending = true;
    TellSettingsPanel();
    // Unlike PerturbValues, the new weight does not depend on the old one.
    for (VaskSliderA *slider : m_sliders)
        slider->SetValue(vaskdrand48(), false);
    Refresh(false);
    m_jump.SetOn(true);
}

void BlendOMatic::OnJumpButton()
{
    // Leaves before the busy cursor is set, so each wxBeginBusyCursor here meets its
    // wxEndBusyCursor.
    if (!m_valuesPending)
        return;
    wxBeginBusyCursor();
    m_jump.SetOn(false);
    m_valuesPending = false;

    std::vector<SceneState> states;
    for (size_t row = 0; row < m_sliders.size(); ++row)
    {
        SceneState state;
        // The name travels with the weight, read back from the row's own field.
        m_names[row]->GetText(state.name);
        state.weight = m_sliders[row]->GetValue();
        states.push_back(state);
    }
    std::vector<SceneState> before;
    // Read before the change, to compare with the engine's values afterwards.
    globalCore->GetSceneStateValues(before);
    {
        // The inner block limits the bracket to the engine call; it has ended before the values
        // are read back.
        IdleBracket idle;
        globalCore->SetSceneStateValues(states);
    }
    // A blend that changes the planet is a change to save, as a log entry is.
    std::vector<SceneState> after;
    globalCore->GetSceneStateValues(after);
    // Compares what the engine holds, not what was asked for, so a jump that leaves every weight
    // as it was does not mark the planet modified. The double bound covers lists of different
    // lengths.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (after[i].weight != before[i].weight)
            globalCore->modified = 1;
    wxEndBusyCursor();
}

void BlendOMatic::Draw(wxDC &dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    m_look.Paint(dc, m_background, w, h);
}

void BlendOMatic::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}
