// The text row: its fields per type with their skins and places, the texts
// after creation, values written and read back in every type (also under a
// comma-decimal locale), commits typed into a field and the node hints they
// send, typing kept over a write, its width, and its misuse.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "TextAssetSupport.h"
#include "VUISubEditBoxes.h"
#include "VUITreeTestSupport.h"
#include "VUITreeTextEdits.h"
#include "VaskEditInfo.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Focuses the box and replaces its whole text by typing.
void TypeOver(wxWindow *w, const std::string &text)
{
    // The focus stays in the box when the helper returns, so the text is typed but not yet
    // committed.
    SendFocus(w, true);
    // Ctrl+A arrives as character code 1 and selects the old text, so the first character typed
    // replaces it.
    TypeKey(w, 'A', 1, true);
    // A key event names a letter by its capital while the character keeps its case: 'x' is sent as
    // key 'X' with character 'x'. The cast keeps character codes above 127 from turning negative.
    for (char c : text)
        TypeKey(w, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, static_cast<unsigned char>(c));
}

// Commits the text; the box needs the focus first, which TypeOver leaves in place.
void Enter(wxWindow *w)
{
    TypeKey(w, WXK_RETURN, WXK_RETURN);
}

std::string Text(VUITreeSubEditBox *box)
{
    std::string t;
    box->GetText(t);
    return t;
}

class TextRows : public TreeRowTest
{
protected:
    // Hides the base's InTree, so the base version has to be called by its qualified name.
    VUITreeTextEdits *InTree(PTYPE type)
    {
        return TreeRowTest::InTree(new VUITreeTextEdits(&ShippedAssets(), "Value", false, type));
    }
    // Counts from the start of the test, so later checks compare running totals and not single
    // steps.
    int Changed() const { return Count(typeid(NodeChangedHint)); }
};

// What a row of one type should look like just after creation, before any value is written.
struct TypeCase
{
    PTYPE type;
    int fields;
    const char *skin;
    const char *zeroText;
};

// Types with one field use one skin and types with several use the other, so a new type needs its
// field count and skin to agree here.
const TypeCase kTypes[] = {
    {PTYPE_INT, 1, "vui_tree_textedit.sts", "0"},           {PTYPE_DOUBLE, 1, "vui_tree_textedit.sts", "0.000000"},
    {PTYPE_VEC2D, 2, "vui_tree_ntextedit.sts", "0.000000"}, {PTYPE_VEC3D, 3, "vui_tree_ntextedit.sts", "0.000000"},
    {PTYPE_VEC4D, 4, "vui_tree_ntextedit.sts", "0.000000"}, {PTYPE_QUATERNION, 4, "vui_tree_ntextedit.sts", "0.000000"},
    {PTYPE_COLOR, 3, "vui_tree_ntextedit.sts", "0.000000"}, {PTYPE_COLORA, 4, "vui_tree_ntextedit.sts", "0.000000"},
    {PTYPE_STRING, 1, "vui_tree_textedit.sts", ""},
};

// Whether the row's own interface reads the type's zero (or the empty text).
bool ReadsZero(VUITreeTextEdits &row)
{
    // Each branch reads through the overload of the row's own type, because another overload stops
    // the program. The variables start away from zero, so a read that leaves them untouched counts
    // as a failure.
    switch (row.GetType())
    {
    case PTYPE_INT:
    {
        int v = -1;
        row.GetValue(v);
        return v == 0;
    }
    case PTYPE_DOUBLE:
    {
        double v = -1;
        row.GetValue(v);
        return v == 0.0;
    }
    case PTYPE_VEC2D:
    {
        Vec2d v(1, 1);
        row.GetValue(v);
        return v == Vec2d();
    }
    case PTYPE_VEC3D:
    {
        Vec3d v(1, 1, 1);
        row.GetValue(v);
        return v == Vec3d();
    }
    case PTYPE_VEC4D:
    {
        Vec4d v(1, 1, 1, 1);
        row.GetValue(v);
        return v == Vec4d();
    }
    case PTYPE_QUATERNION:
    {
        Quaternion v(1, 1, 1, 1);
        row.GetValue(v);
        return v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0;
    }
    case PTYPE_COLOR:
    {
        Color v(1, 1, 1);
        row.GetValue(v);
        return v.r == 0 && v.g == 0 && v.b == 0;
    }
    case PTYPE_COLORA:
    {
        ColorA v(1, 1, 1, 1);
        row.GetValue(v);
        return v == ColorA(0, 0, 0, 0);
    }
    default:
    {
        std::string v = "x";
        row.GetValue(v);
        return v.empty();
    }
    }
}

TEST_F(TextRows, EachTypeGetsItsFieldsSkinsAndZeroTexts)
{
    for (const TypeCase &c : kTypes)
    {
        SCOPED_TRACE(c.type);
        auto *row = new VUITreeTextEdits(&ShippedAssets(), "Value", false, c.type);
        const int A = row->GetAllignmentPt();
        // Without fields the width is only a fixed 50 past the alignment point; it is measured
        // again once the fields exist.
        EXPECT_EQ(row->GetMaxWidth(), A + 50);
        EXPECT_EQ(row->GetMaxHeight(), 32);
        // Read before the row enters the tree, so this covers the state without any boxes.
        EXPECT_TRUE(ReadsZero(*row));
        AddToEnd(tree, row);
        tree->RefreshTree();
        Pump();

        const wxBitmap *skin = nullptr;
        VaskEditInfo info;
        // Fatal, since the sizes and places below are worked out from this bitmap.
        ASSERT_TRUE(ShippedAssets().LoadEditWidgetCached(c.skin, skin, info));
        ASSERT_EQ(row->GetFieldCount(), c.fields);
        for (int i = 0; i < c.fields; ++i)
        {
            VUITreeSubEditBox *box = row->GetField(i);
            EXPECT_EQ(box->GetParent(), row);
            EXPECT_EQ(box->GetSize(), wxSize(skin->GetWidth(), skin->GetHeight()));
            // Fields start 15 right of the alignment point with gaps of 8, so the third is at A +
            // 15 + 2 * (width + 8). The vertical place uses integer division: a height of 17 would
            // give 7.
            EXPECT_EQ(ShownPosition(box), wxPoint(A + 15 + i * (skin->GetWidth() + 8), (32 - skin->GetHeight()) / 2));
            EXPECT_TRUE(box->IsShown());
            EXPECT_EQ(Text(box), c.zeroText);
        }
        VUITreeSubEditBox *last = row->GetField(c.fields - 1);
        // After creation the row ends exactly at the right edge of its last field, with no margin
        // added.
        EXPECT_EQ(row->GetMaxWidth(), last->GetPosition().x + last->GetSize().GetWidth());
        EXPECT_TRUE(ReadsZero(*row));
    }
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(TextRows, ValuesBeforeCreateAreZeroAndWritesDoNothing)
{
    // The text row has no store apart from its boxes: a value written before Create is dropped,
    // not kept for later. The slider and sub-editor rows differ here and do keep theirs.
    VUITreeTextEdits vec(&ShippedAssets(), "V", false, PTYPE_VEC3D);
    vec.SetValue(Vec3d(1, 2, 3));
    EXPECT_TRUE(ReadsZero(vec));
    VUITreeTextEdits quat(&ShippedAssets(), "Q", false, PTYPE_QUATERNION);
    quat.SetValue(Quaternion(1, 2, 3, 4));
    EXPECT_TRUE(ReadsZero(quat));
    VUITreeTextEdits text(&ShippedAssets(), "S", false, PTYPE_STRING);
    text.SetValue(std::string("abc"));
    EXPECT_TRUE(ReadsZero(text));
    VUITreeTextEdits number(&ShippedAssets(), "I", false, PTYPE_INT);
    number.SetValue(5);
    EXPECT_TRUE(ReadsZero(number));
}

TEST_F(TextRows, ComponentsShowInStorageOrderAndReadBackUnderEveryLocale)
{
    auto *colour = InTree(PTYPE_COLORA);
    auto *vec = InTree(PTYPE_VEC3D);
    auto *real = InTree(PTYPE_DOUBLE);
    auto *number = InTree(PTYPE_INT);
    // Copied at once, because the setlocale calls in the loop may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale missing: run scripts/setup.sh";
        // Four different components, so two fields in the wrong order would show.
        colour->SetValue(ColorA(0.25, 0.5, 0.75, 1));
        const char *shown[] = {"0.250000", "0.500000", "0.750000", "1.000000"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Text(colour->GetField(i)), shown[i]);
        ColorA back;
        colour->GetValue(back);
        // Quarters are exact in binary and in six decimals, so nothing is lost on the way through
        // the text.
        EXPECT_EQ(back, ColorA(0.25, 0.5, 0.75, 1));

        vec->SetValue(Vec3d(1, 2.5, -3));
        EXPECT_EQ(Text(vec->GetField(0)), "1.000000");
        EXPECT_EQ(Text(vec->GetField(1)), "2.500000");
        EXPECT_EQ(Text(vec->GetField(2)), "-3.000000");
        Vec3d v;
        vec->GetValue(v);
        EXPECT_EQ(v, Vec3d(1, 2.5, -3));

        real->SetValue(0.1);
        EXPECT_EQ(Text(real->GetField(0)), "0.100000");
        double d = 0;
        real->GetValue(d);
        // The value is parsed back from "0.100000" as a double, which gives exactly 0.1 again.
        EXPECT_EQ(d, 0.1);
        // The field keeps the single-precision value it shows.
        real->SetValue(123456.789);
        // The nearest float to 123456.789 is 123456.7890625, printed with six decimals as
        // 123456.789062. Reading the row parses that text, so the number first written is lost.
        EXPECT_EQ(Text(real->GetField(0)), "123456.789062");
        real->GetValue(d);
        EXPECT_EQ(d, 123456.789062);

        number->SetValue(-42);
        int n = 0;
        number->GetValue(n);
        EXPECT_EQ(n, -42);
    }
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(recorder.hints.empty()) << "a write sends no node hint";
}

TEST_F(TextRows, AStringRowKeepsEveryCharacterSetOrTyped)
{
    auto *row = InTree(PTYPE_STRING);
    // Outer spaces and the characters | and ; must survive, so the text may be neither trimmed nor
    // split on its way in or out.
    row->SetValue(std::string("  x|y;z "));
    std::string s;
    row->GetValue(s);
    EXPECT_EQ(s, "  x|y;z ");
    EXPECT_EQ(Text(row->GetField(0)), "  x|y;z ");

    TypeOver(row->GetField(0), " a;b|c  ");
    Enter(row->GetField(0));
    row->GetValue(s);
    EXPECT_EQ(s, " a;b|c  ");
    // Only the typed commit counts; the SetValue before it sent nothing.
    EXPECT_EQ(Changed(), 1);
}

TEST_F(TextRows, ACommittedIntIsReformattedAndSendsOneChangedHint)
{
    auto *row = InTree(PTYPE_INT);
    VUITreeSubEditBox *box = row->GetField(0);
    // Reading an int stops at the decimal point, so 7.9 gives 7 and is not rounded to 8, and the
    // trailing letter is ignored.
    TypeOver(box, "7.9x");
    EXPECT_EQ(Changed(), 0) << "typing alone sends nothing";
    int n = -1;
    row->GetValue(n);
    EXPECT_EQ(n, 7) << "the value is read from the text being typed";
    Enter(box);
    // The commit rewrites the box from the number read, so the text and the value agree again.
    EXPECT_EQ(Text(box), "7");
    row->GetValue(n);
    EXPECT_EQ(n, 7);
    ASSERT_EQ(recorder.hints.size(), 1u);
    EXPECT_EQ(recorder.hints[0].type, &typeid(NodeChangedHint));
    EXPECT_EQ(recorder.hints[0].nodeID, row->GetVUIControlNode()->GetNodeID());
    // Both sides are compared as plain addresses, so the row is first cast to VaskControl, the
    // part whose address the hint carries.
    EXPECT_EQ(recorder.hints[0].sender, static_cast<const void *>(static_cast<VaskControl *>(row)));

    // Text without a number reads 0 and is rewritten as 0 when committed.
    TypeOver(box, "abc");
    // Losing the focus commits too, provided the text was changed.
    SendFocus(box, false);
    EXPECT_EQ(Text(box), "0");
    row->GetValue(n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Changed(), 2);
}

TEST_F(TextRows, EnterInAnUnchangedFieldSendsAHintLeavingItDoesNot)
{
    auto *row = InTree(PTYPE_VEC2D);
    VUITreeSubEditBox *box = row->GetField(1);
    // Going in and out without typing must not count as an edit, or moving through the fields
    // would report changes.
    SendFocus(box, true);
    SendFocus(box, false);
    EXPECT_EQ(Changed(), 0);
    SendFocus(box, true);
    // Enter is an explicit commit and reports even when the text is the same.
    Enter(box);
    EXPECT_EQ(Changed(), 1);
    // The Enter above has already committed the field, so leaving it does not send a second hint.
    SendFocus(box, false);
    EXPECT_EQ(Changed(), 1);

    // A changed field committed by leaving it; the other field is left alone.
    TypeOver(row->GetField(0), "2.5e1");
    SendFocus(row->GetField(0), false);
    EXPECT_EQ(Changed(), 2);
    EXPECT_EQ(Text(row->GetField(0)), "25.000000");
    Vec2d v;
    row->GetValue(v);
    EXPECT_EQ(v, Vec2d(25, 0));
}

TEST_F(TextRows, AWriteLeavesTheFieldBeingTypedIn)
{
    auto *row = InTree(PTYPE_VEC3D);
    VUITreeSubEditBox *typing = row->GetField(1);
    // The typed 8.5 is left uncommitted with the focus still in the box, which is the state a
    // write must respect.
    TypeOver(typing, "8.5");
    row->SetValue(Vec3d(1, 2, 3));
    EXPECT_EQ(Text(row->GetField(0)), "1.000000");
    EXPECT_EQ(Text(typing), "8.5");
    EXPECT_EQ(Text(row->GetField(2)), "3.000000");
    Vec3d v;
    row->GetValue(v);
    // The result is a mixture: 1 and 3 come from the write, 8.5 from the typing. The written 2 is
    // dropped and does not return later.
    EXPECT_EQ(v, Vec3d(1, 8.5, 3));
    EXPECT_TRUE(recorder.hints.empty());
}

TEST_F(TextRows, ForcedStyleAndEditableReachTheFields)
{
    auto *row = new VUITreeTextEdits(&ShippedAssets(), "Value", false, PTYPE_DOUBLE);
    // Must come before the row enters the tree, because a box takes its style when it is made.
    row->ForceStyle(VaskEdit::kTwoDecimals);
    AddToEnd(tree, row);
    tree->RefreshTree();
    Pump();
    row->SetValue(2.0 / 3.0);
    EXPECT_EQ(Text(row->GetField(0)), "0.67");
    row->ForceStyle(VaskEdit::kInteger);
    row->SetValue(1.5);
    // With the integer style in force the box would show no decimals; the two that remain prove
    // that the later call did not reach it.
    EXPECT_EQ(Text(row->GetField(0)), "1.50") << "a box keeps the style it was made with";

    auto *colour = InTree(PTYPE_COLOR);
    // Allowed only after creation, as the call acts on the existing boxes.
    colour->SetEditable(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(colour->GetField(i)->IsEditable());
    TypeOver(colour->GetField(0), "9");
    Enter(colour->GetField(0));
    EXPECT_EQ(Text(colour->GetField(0)), "0.000000");
    // Enter in an unchanged editable field would send a hint, so this also shows that a read-only
    // field does not commit at all.
    EXPECT_EQ(Changed(), 0);
    colour->SetEditable(true);
    EXPECT_TRUE(colour->GetField(2)->IsEditable());
}

TEST_F(TextRows, CreatedRowsOfEveryTypeAreDestroyedCleanly)
{
    VaskControlGroup group;
    // A box or row left behind as a child of the holder would make the count at the end larger.
    const size_t before = frame.holder->GetChildren().GetCount();
    for (const TypeCase &c : kTypes)
    {
        auto *row = new VUITreeTextEdits(&ShippedAssets(), "Value", true, c.type);
        ASSERT_TRUE(row->Create(frame.holder, -1, &group, 0));
        Pump();
        delete row;
    }
    // Covers the destructor of a row whose boxes were never made.
    delete new VUITreeTextEdits(&ShippedAssets(), "Never made", false, PTYPE_VEC4D);
    Pump();
    EXPECT_EQ(frame.holder->GetChildren().GetCount(), before);
}

TEST(TextRowsMisuseDeathTest, MisuseStopsTheProgram)
{
    // The overload must match the row's type; a two-part vector is not filled from the first
    // fields of a three-part row.
    EXPECT_DEATH(
        {
            VUITreeTextEdits row(&ShippedAssets(), "V", false, PTYPE_VEC3D);
            Vec2d v;
            row.GetValue(v);
        },
        "src/VUIControls.*GetValue");
    // An int row does not convert a real, even a whole one such as 1.0.
    EXPECT_DEATH(
        {
            VUITreeTextEdits row(&ShippedAssets(), "I", false, PTYPE_INT);
            row.SetValue(1.0);
        },
        "src/VUIControls.*SetValue");
    EXPECT_DEATH(
        {
            VUITreeTextEdits row(&ShippedAssets(), "I", false, PTYPE_INT);
            row.SetEditable(false);
        },
        "src/VUIControls.*SetEditable.*m_created");
    // The value 9 is not a type the row knows, and the constructor itself stops, before any
    // Create.
    EXPECT_DEATH({ VUITreeTextEdits row(&ShippedAssets(), "X", false, static_cast<PTYPE>(9)); }, "src/VUIControls.*0");
}

// Separate from TextRows because the flag must be set before the windows are made. GoogleTest also
// runs suites whose names end in DeathTest ahead of the others.
class TextRowsDeathTest : public TextRows
{
protected:
    void SetUp() override
    {
        // In this style the child process runs the test again from the start, so it does not
        // inherit a half-copied state of other threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        TextRows::SetUp();
    }
};

// A skin whose script fails gives no bitmap to lay a field out by: Create
// stops, naming the skin, before the box is made.
TEST_F(TextRowsDeathTest, AFailingFieldSkinStopsCreateNamingIt)
{
    // The replacement takes the platform and language fields of the shipped asset, so that it
    // stands in for the same variant. The swap happens inside the death statement, in the child
    // process, so the parent's shared assets keep the working skin.
    EXPECT_DEATH(
        {
            RecordingUIServices ui;
            ScopedServices installed(&ui);
            Asset *shipped = nullptr;
            ShippedAssets().GetAsset("vui_tree_ntextedit.sts", shipped);
            auto *broken = new MemoryTextAsset("vui_tree_ntextedit.sts", "size rgb 4 2\nfinish\n");
            broken->platform = shipped->platform;
            broken->language = shipped->language;
            broken->sublanguage = shipped->sublanguage;
            ShippedAssets().SetAsset(broken);
            auto *row = new VUITreeTextEdits(&ShippedAssets(), "V", false, PTYPE_VEC3D);
            row->Create(frame.holder, -1, nullptr, 0);
        },
        "src/VUIControls.*LoadFieldSkin.*vui_tree_ntextedit\\.sts");
}

} // namespace
