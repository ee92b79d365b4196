// The sub-editor button rows: their size and button place, the connector
// drawn to the button, each row's own skin, the push request, the function
// lists of the texture and function rows, and their nine value stores.
#include <gtest/gtest.h>

#include "VUITreeSubPrimBase.h"
#include "VUITreeTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// A row with the alignment point the test gives it.
template <class Row>
class At : public Row
{
public:
    // Passes the shipped assets first and forwards the rest, so a test writes only the alignment
    // point and the row's remaining arguments.
    template <class... Args>
    explicit At(int allign, Args &&...args) : Row(&ShippedAssets(), std::forward<Args>(args)...), allign(allign)
    {}
    // Fixes the point that button place, width and connector are measured from, so the tests can
    // check plain pixel numbers. A call made while the base constructor runs would still reach the
    // base's version, not this one.
    int GetAllignmentPt() override { return allign; }
    int allign;
};

class SubEditorRows : public TreeRowTest
{};

// Sends both halves of a click at a point inside the button. Tests that must tell the press from
// the release send the events themselves.
void Press(VaskWindow *button)
{
    SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(button, wxEVT_LEFT_UP, 3, 3);
}

// Opens the function button's list with a press and picks with keys.
void Pick(VaskListButton *button, std::initializer_list<int> keys)
{
    Press(button);
    ExpandedVaskListBox *list = button->GetExpandedBox();
    // A fatal check in a helper leaves only the helper; the calling test goes on and fails on its
    // own checks.
    ASSERT_NE(list, nullptr);
    for (int code : keys)
    {
        // The list is driven by character events alone, with the code set directly on the event,
        // so no key down or key up is involved.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        list->ProcessWindowEvent(key);
    }
    Pump();
}

TEST_F(SubEditorRows, TheButtonSitsRightOfTheConnectorAndSizesTheRow)
{
    auto skin = SolidSkin({VIT_OFF, VIT_ON}, 24, 16);
    auto *row = new At<VUITreeSubPrimBase>(40, "Bump", false);
    // Before a skin is set there is no button to make room for, and the width is the alignment
    // point plus 5: 40 + 5 = 45.
    EXPECT_EQ(row->GetMaxWidth(), 45);
    row->SetImageCache(skin.get());
    // With a skin the width is the alignment point, 35 and the image width: 40 + 35 + 24 = 99.
    // Setting the skin is enough; the row has not been created yet.
    EXPECT_EQ(row->GetMaxWidth(), 99);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    InTree(row);
    VaskPushButton *button = row->GetPushButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), row);
    EXPECT_EQ(button->GetImageCache(), skin.get());
    // The button starts 25 right of the alignment point, 40 + 25 = 65, and is centred in the 32
    // pixel row: (32 - 16) / 2 = 8.
    EXPECT_EQ(wxPoint(button->GetPosX(), button->GetPosY()), wxPoint(65, 8));
    EXPECT_EQ(wxSize(button->GetWidth(), button->GetHeight()), wxSize(24, 16));
    EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(row->GetWidth(), 99);

    const wxColour line = CtoWxC(row->GetLineCol());
    const wxColour back = CtoWxC(row->GetBackgroundCol());
    // If both colours were equal, the pixel checks below would pass whatever was drawn.
    ASSERT_NE(line, back);
    const wxBitmap drawn = DrawnBitmap(*row, 99, 32);
    // The line runs from 3 right of the alignment point up to the button's left edge at 65. The
    // checks at 15 and 17 show that it is one pixel thick.
    for (int x = 43; x < 65; ++x)
        EXPECT_EQ(PixelAt(drawn, x, 16), line) << x;
    EXPECT_EQ(PixelAt(drawn, 50, 15), back);
    EXPECT_EQ(PixelAt(drawn, 50, 17), back);
    // This point lies where the button stands. The row's own picture has plain background there,
    // so the line does not continue beneath the button.
    EXPECT_EQ(PixelAt(drawn, 70, 16), back);
    // The connector mark of the row base is part of the picture.
    EXPECT_EQ(PixelAt(drawn, 40, 0), line);
    EXPECT_EQ(PixelAt(drawn, 37, 16), line);
}

TEST_F(SubEditorRows, ASeventeenPixelImageAlsoSitsAtEight)
{
    // An odd height shows the rounding: (32 - 17) / 2 = 7.5 goes up to 8, where integer division
    // would give 7.
    auto skin = SolidSkin({VIT_OFF}, 17, 17);
    // Declared after the skin, so it is destroyed first and the skin outlives the row that points
    // to it.
    At<VUITreeSubPrimBase> row(60, "Tint", false);
    row.SetImageCache(skin.get());
    ASSERT_TRUE(row.Create(frame.holder, -1, nullptr, 0));
    EXPECT_EQ(row.GetPushButton()->GetPosY(), 8);
    // 60 + 25 = 85 for the button, and 60 + 35 + 17 = 112 for the row's width.
    EXPECT_EQ(row.GetPushButton()->GetPosX(), 85);
    EXPECT_EQ(row.GetMaxWidth(), 112);
}

TEST_F(SubEditorRows, TheRowPictureIsMadeOnceAndKept)
{
    auto skin = SolidSkin({VIT_OFF}, 20, 16);
    At<VUITreeSubPrimBase> row(40, "Bump", false);
    row.SetImageCache(skin.get());
    ASSERT_TRUE(row.Create(frame.holder, -1, nullptr, 0));
    // Taken before the colour is changed, since afterwards the row would return the new one.
    const wxColour first = CtoWxC(row.GetBackgroundCol());
    // Drawing once here makes sure the row's picture exists before the colour and the name change.
    const wxBitmap before = DrawnBitmap(row, row.GetMaxWidth(), 32);
    row.SetBackgroundCol(Color(1, 0, 0));
    row.ChangeName("Other");
    const wxBitmap after = DrawnBitmap(row, row.GetMaxWidth(), 32);
    // Still the old background: a change of colour after the first drawing does not reach the kept
    // picture.
    EXPECT_EQ(PixelAt(after, 50, 5), first);
    EXPECT_EQ(before.ConvertToImage().GetData()[0], after.ConvertToImage().GetData()[0]);
}

TEST_F(SubEditorRows, EachRowHasItsOwnSkinAndOnlyTextureAndFunctionRowsAFunctionButton)
{
    struct Case
    {
        const char *script;
        VUITreeSubPrimBase *row;
        // Texture and function rows take a third argument that turns the function button on; it is
        // true here. The other three rows have no such argument.
        bool functionButton;
    } cases[] = {
        {"vui_tree_t.sts", new VUITreeTextureButton(&ShippedAssets(), "Colour map", true), true},
        {"vui_tree_f.sts", new VUITreeFunctionButton(&ShippedAssets(), "Height", true), true},
        {"vuitree_curvebtn.sts", new VUITreeCurveButton(&ShippedAssets(), "Profile"), false},
        {"vui_tree_gradbutton.sts", new VUITreeGradientButton(&ShippedAssets(), "Ramp"), false},
        {"vui_tree_m.sts", new VUITreeMaterialButton(&ShippedAssets(), "Rock"), false},
    };
    std::vector<const VaskwxBitmapCache *> skins;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.script);
        InTree(c.row);
        const VaskwxBitmapCache *expected = nullptr;
        ASSERT_TRUE(ShippedAssets().LoadImagesCached(c.script, expected));
        // The cached load hands out the same object for the same script, so comparing pointers is
        // enough to tell which skin a row uses.
        EXPECT_EQ(c.row->GetImageCache(), expected);
        EXPECT_EQ(c.row->GetFunctionButton() != nullptr, c.functionButton);
        // At most 32 high, so the button fits the row.
        EXPECT_LE(expected->GetHeight(), 32);
        EXPECT_EQ(c.row->GetMaxWidth(), c.row->GetAllignmentPt() + expected->GetWidth() + 35);
        // Adding 0.5 before the cast rounds halves up: height 17 gives 7.5 + 0.5 = 8, and height
        // 16 gives 8.5, cut to 8. The cast cuts toward zero, which fits only because heights up to
        // 32 keep the result from going negative.
        EXPECT_EQ(c.row->GetPushButton()->GetPosY(), static_cast<int>((32 - expected->GetHeight()) / 2.0 + 0.5));
        skins.push_back(expected);
    }
    // Compares every pair once, so two rows sharing a script by mistake would be found.
    for (size_t i = 0; i < skins.size(); ++i)
        for (size_t j = i + 1; j < skins.size(); ++j)
            EXPECT_NE(skins[i], skins[j]);
}

TEST_F(SubEditorRows, APressSendsOnePushHintWithTheNodeId)
{
    VUITreeCurveButton *row = InTree(new VUITreeCurveButton(&ShippedAssets(), "Profile"));
    const int nodeID = row->GetVUIControlNode()->GetNodeID();
    // Only the press is sent, to show that the request goes out on button down and does not wait
    // for the release.
    SendMouse(row->GetPushButton(), wxEVT_LEFT_DOWN, 3, 3);
    // Fatal, because the checks below index the first hint.
    ASSERT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(*recorder.hints[0].type, typeid(NodeButtonPushHint));
    EXPECT_EQ(recorder.hints[0].nodeID, nodeID);
    // The cast matters: with several base classes the address of the VaskControl part may differ
    // from that of the row.
    EXPECT_EQ(recorder.hints[0].sender, static_cast<VaskControl *>(row));
    EXPECT_EQ(recorder.hints[0].id, 0u);
    // The release adds nothing.
    SendMouse(row->GetPushButton(), wxEVT_LEFT_UP, 3, 3);
    EXPECT_EQ(recorder.hints.size(), 1u);
}

TEST_F(SubEditorRows, OutsideATreeThePushCarriesMinusOneAndWithoutAGroupNothing)
{
    // Used as the row's group in place of the tree's recorder, and declared first so that it
    // outlives the row that sends to it.
    HintRecorder own;
    VUITreeMaterialButton grouped(&ShippedAssets(), "Rock");
    ASSERT_TRUE(grouped.Create(frame.holder, -1, &own, 0));
    Press(grouped.GetPushButton());
    ASSERT_EQ(own.hints.size(), 1u);
    EXPECT_EQ(*own.hints[0].type, typeid(NodeButtonPushHint));
    // A row outside a tree has no node to take an ID from, so receivers must expect -1.
    EXPECT_EQ(own.hints[0].nodeID, -1);

    VUITreeGradientButton alone(&ShippedAssets(), "Ramp");
    ASSERT_TRUE(alone.Create(frame.holder, -1, nullptr, 0));
    Press(alone.GetPushButton());
    EXPECT_EQ(alone.GetGroup(), nullptr);
    // The press without a group reached neither recorder: the count here is still the one from the
    // grouped row.
    EXPECT_EQ(own.hints.size(), 1u);
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(SubEditorRows, TheFunctionListsShowTheOwnModeFirstAndReportTheOthers)
{
    struct Case
    {
        VUITreeDriverButton *row;
        const char *entries[3];
        // The numbers follow from the cases: Widget is mode 0, Texture 1 and Function 2. This
        // field is the row's own mode, the next two are the modes behind the entries at list
        // positions 2 and 3.
        int own;
        int atTwo;
        int atThree;
    } cases[] = {
        {new VUITreeTextureButton(&ShippedAssets(), "Colour map", true), {"Texture", "Widget", "Function"}, 1, 0, 2},
        {new VUITreeFunctionButton(&ShippedAssets(), "Height", true), {"Function", "Widget", "Texture"}, 2, 0, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.entries[0]);
        InTree(c.row);
        VaskListButton *button = c.row->GetFunctionButton();
        ASSERT_NE(button, nullptr);
        const int nodeID = c.row->GetVUIControlNode()->GetNodeID();
        // The trailing underscore keeps the helper function Pick visible; a local type of the same
        // name would hide it from the call below.
        struct Pick_
        {
            std::initializer_list<int> keys;
            int newMode; // -1: nothing sent
        } picks[] = {
            {{WXK_HOME, WXK_RETURN}, -1},
            {{WXK_HOME, WXK_DOWN, WXK_RETURN}, c.atTwo},
            {{WXK_END, WXK_RETURN}, c.atThree},
        };
        for (const Pick_ &p : picks)
        {
            // Each pick is judged alone, so hints from the pick before must go first.
            recorder.hints.clear();
            Pick(button, p.keys);
            // Three modes and the unselectable entry at position 1 make four.
            ASSERT_EQ(button->GetCount(), 4);
            EXPECT_EQ(button->GetItemText(0), c.entries[0]);
            // Down from position 0 passes over this entry, which is why one Down is enough to
            // reach position 2.
            EXPECT_FALSE(button->elements[1]->IsSelectable());
            EXPECT_EQ(button->GetItemText(2), c.entries[1]);
            EXPECT_EQ(button->GetItemText(3), c.entries[2]);
            if (p.newMode < 0)
            {
                // Choosing the mode the row already has closes the matter without a request.
                EXPECT_TRUE(recorder.hints.empty());
                continue;
            }
            ASSERT_EQ(recorder.hints.size(), 1u);
            EXPECT_EQ(*recorder.hints[0].type, typeid(FunctionButtonPushHint));
            EXPECT_EQ(recorder.hints[0].nodeID, nodeID);
            EXPECT_EQ(recorder.hints[0].newMode, p.newMode);
            // The hint carries the old mode beside the new one, so for the texture row's second
            // entry the pair is new 0, current 1.
            EXPECT_EQ(recorder.hints[0].currentMode, c.own);
        }
    }
}

TEST_F(SubEditorRows, EachTypeHasItsOwnStoreStartingEmpty)
{
    // The casts give both list elements one type, without which the list could not be deduced.
    for (VUITreeDriverButton *row :
         {static_cast<VUITreeDriverButton *>(new VUITreeTextureButton(&ShippedAssets(), "T", false)),
          static_cast<VUITreeDriverButton *>(new VUITreeFunctionButton(&ShippedAssets(), "F", false))})
    {
        // The rows are never created, so the stores are shown to work without a window; the
        // pointer deletes each row at the end of its pass.
        std::unique_ptr<VUITreeDriverButton> owned(row);
        // All targets start with something other than the expected empty value, so a GetValue that
        // wrote nothing would be noticed.
        int i = -1;
        double d = -1;
        Vec2d v2(1, 1);
        Vec3d v3(1, 1, 1);
        Vec4d v4(1, 1, 1, 1);
        Quaternion q(1, 1, 1, 1);
        Color c(1, 1, 1);
        ColorA ca(1, 1, 1, 1);
        std::string s = "x";
        row->GetValue(i);
        row->GetValue(d);
        row->GetValue(v2);
        row->GetValue(v3);
        row->GetValue(v4);
        row->GetValue(q);
        row->GetValue(c);
        row->GetValue(ca);
        row->GetValue(s);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(d, 0.0);
        EXPECT_EQ(v2.x + v2.y, 0.0);
        EXPECT_EQ(v3.x + v3.y + v3.z, 0.0);
        EXPECT_EQ(v4.x + v4.y + v4.z + v4.w, 0.0);
        EXPECT_EQ(q.x + q.y + q.z + q.w, 0.0);
        EXPECT_EQ(c, Color(0, 0, 0));
        EXPECT_EQ(ca, ColorA(0, 0, 0, 0));
        EXPECT_EQ(s, "");

        // The argument's type picks the overload and with it the store: 7 goes to the int store,
        // 3.5 to the real one.
        row->SetValue(7);
        row->SetValue(3.5);
        row->SetValue(Vec2d(1, 2));
        row->SetValue(Vec3d(3, 4, 5));
        row->SetValue(Vec4d(6, 7, 8, 9));
        row->SetValue(Quaternion(0.1, 0.2, 0.3, 0.4));
        row->SetValue(Color(0.5, 0.25, 0.125));
        row->SetValue(ColorA(0.1, 0.2, 0.3, 0.9));
        row->SetValue(std::string("rock"));
        // A real does not reach the int store, nor the other way round.
        row->SetValue(3.5);
        row->GetValue(i);
        EXPECT_EQ(i, 7);
        // The other direction: after writing the int 9, the real store must still hold 3.5.
        row->SetValue(9);
        row->GetValue(d);
        EXPECT_EQ(d, 3.5);
        row->GetValue(v2);
        EXPECT_EQ(v2.y, 2.0);
        row->GetValue(v3);
        EXPECT_EQ(v3.z, 5.0);
        row->GetValue(v4);
        EXPECT_EQ(v4.w, 9.0);
        row->GetValue(q);
        // An exact comparison, which holds only if the store keeps full double precision; 0.4
        // passed through a float would come back different.
        EXPECT_EQ(q.w, 0.4);
        row->GetValue(c);
        EXPECT_EQ(c, Color(0.5, 0.25, 0.125));
        row->GetValue(ca);
        EXPECT_EQ(ca, ColorA(0.1, 0.2, 0.3, 0.9));
        row->GetValue(s);
        EXPECT_EQ(s, "rock");
    }
    // Setting values sends nothing.
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(SubEditorRows, MisuseStopsTheProgram)
{
    auto skin = SolidSkin({VIT_OFF});
    // The skin must be set before Create, since the button is made from it. The patterns name the
    // source path, the method and the condition, so renaming any of these breaks the match.
    EXPECT_DEATH(
        {
            VUITreeSubPrimBase row(&ShippedAssets(), "Bump", false);
            row.Create(frame.holder, -1, nullptr, 0);
        },
        "src/VUIControls.*Create.*m_ImageCache != nullptr");
    // A skin can be set only once; a second call stops the program even with the same skin.
    EXPECT_DEATH(
        {
            VUITreeSubPrimBase row(&ShippedAssets(), "Bump", false);
            row.SetImageCache(skin.get());
            row.SetImageCache(skin.get());
        },
        "src/VUIControls.*SetImageCache.*m_ImageCache");
    // With the third argument false the row has no function list, and asking it to fill one is
    // treated as a programming error.
    EXPECT_DEATH(
        {
            VUITreeTextureButton row(&ShippedAssets(), "T", false);
            VaskListButton list;
            row.UpDateData(&list);
        },
        "src/VUIControls.*UpDateData.*m_functionable");
}

} // namespace
