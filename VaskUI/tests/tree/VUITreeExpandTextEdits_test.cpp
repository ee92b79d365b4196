// The expandable vector row: its two forms and what each shows, the switch on
// the button's release, the wheel and the collapsed field with their node
// hints, writes in the collapsed form, the width in both forms, clean
// destruction in both forms, and its misuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TextAssetSupport.h"
#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITextConversions.h"
#include "VUITreeExpandTextEdits.h"
#include "VUITreeTestSupport.h"
#include "VaskEditInfo.h"
#include "VaskPushButton.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Gives the field the focus, selects its old text with Ctrl+A and types over it. Nothing is
// committed: the caller sends Return or takes the focus away.
void TypeOver(wxWindow *w, const std::string &text)
{
    SendFocus(w, true);
    TypeKey(w, 'A', 1, true);
    for (char c : text)
        TypeKey(w, c, static_cast<unsigned char>(c));
}

std::string Text(VUITreeSubEditBox *box)
{
    std::string t;
    box->GetText(t);
    return t;
}

class ExpandRows : public TreeRowTest
{
protected:
    VUITreeExpandTextEdits *InTree(PTYPE type)
    {
        return TreeRowTest::InTree(new VUITreeExpandTextEdits(&ShippedAssets(), "Scale", false, type));
    }
    // The press alone changes nothing; the row switches on the release. Calling this twice brings
    // back the first form, but not the components that collapsing dropped.
    void Toggle(VUITreeExpandTextEdits *row)
    {
        SendMouse(row->GetExpandButton(), wxEVT_LEFT_DOWN, 5, 5);
        SendMouse(row->GetExpandButton(), wxEVT_LEFT_UP, 5, 5);
        Pump();
    }
};

TEST_F(ExpandRows, CreatedExpandedWithOneFieldAComponent)
{
    for (PTYPE type : {PTYPE_VEC2D, PTYPE_VEC3D, PTYPE_VEC4D})
    {
        SCOPED_TRACE(type);
        auto *row = new VUITreeExpandTextEdits(&ShippedAssets(), "Scale", false, type);
        const int A = row->GetAllignmentPt();
        // Before Create there are no fields to measure, so the width is a fixed 50 past the
        // alignment point.
        EXPECT_EQ(row->GetMaxWidth(), A + 50);
        // Starts as ones, so that the zero vector expected below must have been written by
        // GetValue.
        Vec4d before(1, 1, 1, 1);
        // Only the four-component row is read here, because a vector type that does not match the
        // row's type stops the program.
        if (type == PTYPE_VEC4D)
        {
            row->SetValue(Vec4d(1, 2, 3, 4));
            row->GetValue(before);
            EXPECT_EQ(before, Vec4d()) << "before Create the zero vector";
        }
        AddToEnd(tree, row);
        tree->RefreshTree();
        Pump();

        const wxBitmap *skin = nullptr;
        VaskEditInfo info;
        ASSERT_TRUE(ShippedAssets().LoadEditWidgetCached("vui_tree_ntextedit.sts", skin, info));
        // The enum's value doubles as the number of components, and so of fields.
        const int n = type;
        EXPECT_TRUE(row->IsExpanded());
        ASSERT_EQ(row->GetFieldCount(), n);
        for (int i = 0; i < n; ++i)
        {
            VUITreeSubEditBox *box = row->GetField(i);
            EXPECT_TRUE(box->IsShown());
            EXPECT_EQ(Text(box), "0.000000");
            EXPECT_EQ(box->GetSize(), wxSize(skin->GetWidth(), skin->GetHeight()));
            // Fields stand 8 pixels apart and are centred in the 32 pixel row. With a skin 60 wide
            // they would start at A + 23, A + 91 and A + 159.
            EXPECT_EQ(ShownPosition(box), wxPoint(A + 23 + i * (skin->GetWidth() + 8), (32 - skin->GetHeight()) / 2));
        }
        EXPECT_FALSE(row->GetWheel()->IsShown());
        EXPECT_FALSE(row->GetCollapsedField()->IsShown());
        EXPECT_EQ(Text(row->GetCollapsedField()), "0.000000");
        VaskPushButton *button = row->GetExpandButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsShown());
        EXPECT_EQ(ShownPosition(button), wxPoint(A + 8, 2));
        EXPECT_EQ(button->GetSize(), wxSize(12, 12));
        // The wheel and the collapsed field already have their places while hidden.
        EXPECT_EQ(ShownPosition(row->GetWheel()), wxPoint(A + 4, 16));
        EXPECT_EQ(ShownPosition(row->GetCollapsedField()), wxPoint(A + 23, 0));
        VUITreeSubEditBox *last = row->GetField(n - 1);
        // The row ends exactly at the right edge of its last field.
        EXPECT_EQ(row->GetMaxWidth(), last->GetPosition().x + last->GetSize().GetWidth());
        EXPECT_EQ(row->GetMaxHeight(), 32);
        Vec4d v(1, 1, 1, 1);
        if (type == PTYPE_VEC4D)
        {
            row->GetValue(v);
            EXPECT_EQ(v, Vec4d());
        }
    }
}

TEST_F(ExpandRows, TheWheelsLimitsAreUnboundedAndItsStepAsGiven)
{
    auto *row = InTree(PTYPE_VEC2D);
    // Infinite limits mean that no value written to the row is clamped by the wheel.
    EXPECT_EQ(row->GetWheel()->GetMaxValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(row->GetWheel()->GetMinValue(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(row->GetWheel()->GetStepAmount(), 20.0);
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 0.0f);
}

TEST_F(ExpandRows, ToggledTheRowKeepsTheFirstComponentForAll)
{
    auto *row = InTree(PTYPE_VEC2D);
    const int width = row->GetMaxWidth();
    row->SetValue(Vec2d(3, 4));

    // Press and release are sent apart here, not through Toggle, to show which of them switches.
    SendMouse(row->GetExpandButton(), wxEVT_LEFT_DOWN, 5, 5);
    Pump();
    EXPECT_TRUE(row->IsExpanded()) << "the press alone does not switch";
    SendMouse(row->GetExpandButton(), wxEVT_LEFT_UP, 5, 5);
    Pump();
    EXPECT_FALSE(row->IsExpanded());
    EXPECT_TRUE(row->GetWheel()->IsShown());
    EXPECT_TRUE(row->GetCollapsedField()->IsShown());
    EXPECT_FALSE(row->GetField(0)->IsShown());
    EXPECT_FALSE(row->GetField(1)->IsShown());
    EXPECT_EQ(Text(row->GetCollapsedField()), "3.000000");
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 3.0f);
    Vec2d v;
    row->GetValue(v);
    // Collapsed, one number stands for every component: (3, 4) reads back as (3, 3), and the 4 is
    // gone.
    EXPECT_EQ(v, Vec2d(3, 3));
    // Both forms report the same width, so switching does not change the room the row asks for.
    EXPECT_EQ(row->GetMaxWidth(), width);

    row->SetValue(Vec2d(5, 6));
    row->GetValue(v);
    EXPECT_EQ(v, Vec2d(5, 5));
    EXPECT_EQ(Text(row->GetCollapsedField()), "5.000000");
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 5.0f);

    Toggle(row);
    EXPECT_TRUE(row->IsExpanded());
    EXPECT_FALSE(row->GetWheel()->IsShown());
    EXPECT_FALSE(row->GetCollapsedField()->IsShown());
    EXPECT_EQ(Text(row->GetField(0)), "5.000000");
    // The 6 written while collapsed was never kept, so the second field opens with the first
    // component's 5.
    EXPECT_EQ(Text(row->GetField(1)), "5.000000");
    EXPECT_TRUE(row->GetField(1)->IsShown());
    EXPECT_EQ(row->GetMaxWidth(), width);
    EXPECT_TRUE(recorder.hints.empty()) << "neither the switch nor a write sends a node hint";
}

TEST_F(ExpandRows, ADraggedWheelSendsChangingHintsThenOneChanged)
{
    auto *row = InTree(PTYPE_VEC2D);
    row->SetValue(Vec2d(3, 4));
    Toggle(row);
    VUITreeSubThumbWheel *wheel = row->GetWheel();
    const int y = wheel->GetSize().GetHeight() / 2;
    SendMouse(wheel, wxEVT_LEFT_DOWN, 10, y);
    // Built by hand, because a drag needs the left button marked as held during the motion.
    wxMouseEvent move(wxEVT_MOTION);
    for (int x : {20, 35, 50})
    {
        move.m_x = x;
        move.m_y = y;
        move.m_leftDown = true;
        move.SetEventObject(wheel);
        wheel->ProcessWindowEvent(move);
        Vec2d during;
        row->GetValue(during);
        // The row's value follows the wheel during the drag and does not wait for the release.
        EXPECT_EQ(during.x, wheel->GetCurrentValue());
        EXPECT_EQ(during.y, during.x);
    }
    // One for each of the three moves; the press itself sends none.
    EXPECT_EQ(Count(typeid(NodeChangingHint)), 3);
    EXPECT_EQ(Count(typeid(NodeChangedHint)), 0);
    // Released at the x of the last move, so the release adds no further turn.
    SendMouse(wheel, wxEVT_LEFT_UP, 50, y);
    Pump();
    EXPECT_EQ(Count(typeid(NodeChangedHint)), 1);
    EXPECT_EQ(recorder.hints.back().type, &typeid(NodeChangedHint));
    EXPECT_EQ(recorder.hints.back().nodeID, row->GetVUIControlNode()->GetNodeID());
    // How far the wheel turns is its own affair, so the value is read back and only its direction
    // is checked.
    const double value = wheel->GetCurrentValue();
    EXPECT_GT(value, 3.0) << "dragged right, the wheel grows";
    Vec2d v;
    row->GetValue(v);
    EXPECT_EQ(v, Vec2d(value, value));
    EXPECT_EQ(Text(row->GetCollapsedField()), MakeString(value));
}

TEST_F(ExpandRows, ACommitInTheCollapsedFieldSetsTheWheel)
{
    auto *row = InTree(PTYPE_VEC3D);
    Toggle(row);
    VUITreeSubEditBox *box = row->GetCollapsedField();
    // 2.5 is exact in binary, so it passes through the field's text and the wheel without
    // rounding.
    TypeOver(box, "2.5");
    TypeKey(box, WXK_RETURN, WXK_RETURN);
    EXPECT_EQ(Count(typeid(NodeChangedHint)), 1);
    // The commit also moves the wheel, but that adds no hint of its own.
    EXPECT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 2.5f);
    Vec3d v;
    row->GetValue(v);
    EXPECT_EQ(v, Vec3d(2.5, 2.5, 2.5));
    Toggle(row);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(row->GetField(i)), "2.500000");
}

TEST_F(ExpandRows, ExpandedEveryComponentCommitSendsOneChangedHint)
{
    auto *row = InTree(PTYPE_VEC4D);
    row->SetValue(Vec4d(1, 2, 3, 4));
    VUITreeSubEditBox *box = row->GetField(2);
    TypeOver(box, "-7");
    TypeKey(box, WXK_RETURN, WXK_RETURN);
    // Losing the focus is a second chance to commit. The text was already sent on Return, so the
    // count must stay at one.
    SendFocus(box, false);
    EXPECT_EQ(Count(typeid(NodeChangedHint)), 1);
    EXPECT_EQ(Text(row->GetField(0)), "1.000000") << "a field's text reaches no other field";
    EXPECT_EQ(Text(box), "-7.000000");
    Vec4d v;
    row->GetValue(v);
    EXPECT_EQ(v, Vec4d(1, 2, -7, 4));
    // A write leaves the field being typed in.
    TypeOver(row->GetField(3), "9");
    // The 9 is typed but not committed. The write fills the first three fields and passes over the
    // one in use, and GetValue takes that field's text as it stands: (5, 6, 7, 9).
    row->SetValue(Vec4d(5, 6, 7, 8));
    row->GetValue(v);
    EXPECT_EQ(v, Vec4d(5, 6, 7, 9));
    EXPECT_EQ(Count(typeid(NodeChangedHint)), 1);
}

TEST_F(ExpandRows, CreatedRowsAreDestroyedCleanlyInEitherForm)
{
    VaskControlGroup group;
    // Counted before any row is made. The same number at the end shows that no row left a child
    // window behind in the holder.
    const size_t before = frame.holder->GetChildren().GetCount();
    for (bool collapse : {false, true})
        for (PTYPE type : {PTYPE_VEC2D, PTYPE_VEC3D, PTYPE_VEC4D})
        {
            // Made functionable, so the function button is among the parts to be destroyed too.
            auto *row = new VUITreeExpandTextEdits(&ShippedAssets(), "Scale", true, type);
            ASSERT_TRUE(row->Create(frame.holder, -1, &group, 0));
            Pump();
            if (collapse)
            {
                SendMouse(row->GetExpandButton(), wxEVT_LEFT_DOWN, 5, 5);
                SendMouse(row->GetExpandButton(), wxEVT_LEFT_UP, 5, 5);
                ASSERT_FALSE(row->IsExpanded());
            }
            // These rows never joined a tree, so the test deletes them itself, and before the
            // group they report to goes.
            delete row;
            Pump();
        }
    // Without Create there are no sub-controls, and the destructor has to cope with that.
    delete new VUITreeExpandTextEdits(&ShippedAssets(), "Never made", false, PTYPE_VEC3D);
    EXPECT_EQ(frame.holder->GetChildren().GetCount(), before);
}

TEST(ExpandRowsMisuseDeathTest, MisuseStopsTheProgram)
{
    // A colour is not one of the vector types, so the constructor itself stops.
    EXPECT_DEATH({ VUITreeExpandTextEdits row(&ShippedAssets(), "C", false, PTYPE_COLOR); }, "src/VUIControls.*0");
    // The row has three components and the variable two. It was never created, so the stop does
    // not depend on its fields being there.
    EXPECT_DEATH(
        {
            VUITreeExpandTextEdits row(&ShippedAssets(), "V", false, PTYPE_VEC3D);
            Vec2d v;
            row.GetValue(v);
        },
        "src/VUIControls.*GetValue");
    EXPECT_DEATH(
        {
            VUITreeExpandTextEdits row(&ShippedAssets(), "V", false, PTYPE_VEC2D);
            row.SetValue(Vec4d());
        },
        "src/VUIControls.*SetValue");
}

class ExpandRowsDeathTest : public ExpandRows
{
protected:
    void SetUp() override
    {
        // In this style the child runs the test from its start, so SetUp builds a frame there as
        // well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ExpandRows::SetUp();
    }
};

// A skin whose script fails gives no bitmap to lay a field out by: Create
// stops, naming the skin, before the box is made.
TEST_F(ExpandRowsDeathTest, AFailingFieldSkinStopsCreateNamingIt)
{
    // The whole block runs only in the child process, so the broken skin put into the shared
    // assets does not reach the tests that follow. The replacement takes over the shipped asset's
    // platform, language and sublanguage, to stand under the same key.
    EXPECT_DEATH(
        {
            RecordingUIServices ui;
            ScopedServices installed(&ui);
            Asset *shipped = nullptr;
            ShippedAssets().GetAsset("vui_tree_control_text.sts", shipped);
            auto *broken = new MemoryTextAsset("vui_tree_control_text.sts", "size rgb 4 2\nfinish\n");
            broken->platform = shipped->platform;
            broken->language = shipped->language;
            broken->sublanguage = shipped->sublanguage;
            ShippedAssets().SetAsset(broken);
            auto *row = new VUITreeExpandTextEdits(&ShippedAssets(), "V", false, PTYPE_VEC3D);
            row->Create(frame.holder, -1, nullptr, 0);
        },
        "src/VUIControls.*LoadFieldSkin.*vui_tree_control_text\\.sts");
}

} // namespace
