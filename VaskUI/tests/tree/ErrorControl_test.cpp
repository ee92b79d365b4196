// The error row: its value slots behind the nine interfaces, its drawing in
// fixed dark red with the tree's line colour, and rows too small to draw.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "ErrorControl.h"
#include "VUITreeTestSupport.h"
#include "VaskText.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Counts the row's repaint requests.
class CountingError : public ErrorControl
{
public:
    using ErrorControl::ErrorControl;
    // Counts on the virtual call and then forwards, so requests the base class makes itself are
    // counted too and the real repaint still happens.
    void Refresh(bool erase = true, const wxRect *rect = nullptr) override
    {
        ++refreshes;
        ErrorControl::Refresh(erase, rect);
    }
    int refreshes = 0;
};

// The row comes back without a window: a test that needs one calls Create on it first, while the
// casts work without.
std::unique_ptr<CountingError> MakeError(int w = 300, int h = 60)
{
    return std::make_unique<CountingError>(w, h, &ShippedAssets(), "no editor", "Roughness", "VUITreeSlider", "double");
}

TEST(ErrorControl, IsReachedThroughEveryInterfaceByACast)
{
    auto error = MakeError();
    // Held as the common base, so each cast below has to find its interface from the object's
    // run-time type, not from the declared one.
    VaskVUIControl *row = error.get();
    EXPECT_NE(dynamic_cast<IntVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<RealVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<Vec2dVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<Vec3dVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<Vec4dVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<QuaternionVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<ColorVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<ColorAVal *>(row), nullptr);
    EXPECT_NE(dynamic_cast<VaskStringVal *>(row), nullptr);
    // A row without the interface yields none.
    PlainRow plain(1, 2, 3);
    VaskVUIControl *other = &plain;
    EXPECT_EQ(dynamic_cast<IntVal *>(other), nullptr);
    EXPECT_EQ(dynamic_cast<VaskStringVal *>(other), nullptr);
}

TEST(ErrorControl, EachSlotReadsBackWhatWasSetAndNothingIsShownOrSent)
{
    TreeFrame frame;
    auto error = MakeError();
    ASSERT_TRUE(error->Create(frame.holder, -1, nullptr, 0));
    HintRecorder group;
    error->SetGroup(&group);
    // Each variable starts with a value other than the expected one (\"x\", 5, all ones), so a
    // GetValue that wrote nothing would fail the check.
    std::string s = "x";
    error->GetValue(s);
    EXPECT_EQ(s, "");
    int i = 5;
    error->GetValue(i);
    EXPECT_EQ(i, 0);
    Quaternion q0(1, 1, 1, 1);
    error->GetValue(q0);
    EXPECT_EQ(q0.w, 0.0);
    // Events left over from Create are handled before the count is taken; the check at the end
    // compares with this baseline, not with zero.
    Pump();
    const int before = error->refreshes;

    // Through the interfaces, as an owner does.
    static_cast<IntVal *>(error.get())->SetValue(-7);
    // All nine values are set before the first is read. If two types shared a slot, this 2.5 would
    // overwrite the -7 and the integer read below would fail.
    static_cast<RealVal *>(error.get())->SetValue(2.5);
    static_cast<Vec2dVal *>(error.get())->SetValue(Vec2d(1, 2));
    static_cast<Vec3dVal *>(error.get())->SetValue(Vec3d(1, 2, 3));
    static_cast<Vec4dVal *>(error.get())->SetValue(Vec4d(1, 2, 3, 4));
    static_cast<QuaternionVal *>(error.get())->SetValue(Quaternion(0.5, 0.5, 0.5, 0.5));
    static_cast<ColorVal *>(error.get())->SetValue(Color(0.1, 0.2, 0.3));
    static_cast<ColorAVal *>(error.get())->SetValue(ColorA(0.1, 0.2, 0.3, 0.4));
    static_cast<VaskStringVal *>(error.get())->SetValue("größe");

    error->GetValue(i);
    EXPECT_EQ(i, -7);
    double d = 0;
    error->GetValue(d);
    EXPECT_EQ(d, 2.5);
    Vec2d v2;
    error->GetValue(v2);
    // The components differ within each vector, so reading the last one also catches swapped or
    // missing components: here y must be 2, not 1.
    EXPECT_EQ(v2.y, 2);
    Vec3d v3;
    error->GetValue(v3);
    EXPECT_EQ(v3.z, 3);
    Vec4d v4;
    error->GetValue(v4);
    EXPECT_EQ(v4.w, 4);
    Quaternion q;
    error->GetValue(q);
    EXPECT_EQ(q.x, 0.5);
    Color c;
    error->GetValue(c);
    EXPECT_EQ(c.b, 0.3);
    ColorA ca;
    error->GetValue(ca);
    EXPECT_EQ(ca.a, 0.4);
    error->GetValue(s);
    EXPECT_EQ(s, "größe");
    // A value stored as one type is not seen through another.
    error->GetValue(d);
    EXPECT_EQ(d, 2.5);

    // Lets anything the setters may have queued arrive before the counts are compared.
    Pump();
    EXPECT_EQ(error->refreshes, before);
    EXPECT_TRUE(group.hints.empty());
    // The group is declared after the row and so is destroyed first; the tie is cut on both sides
    // before either goes.
    group.DeRegister(static_cast<unsigned int>(error->GetId()), true);
    error->SetGroup(nullptr);
}

// The picture the drawing rules give for text drawn at a place, on the error
// row's background, to compare with the row's own.
wxBitmap TextAt(int w, int h, const wxFont &font, const wxColour &ink, const std::string &text, int x, int y)
{
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    // The ground must match the row's before the text is drawn, because smoothed glyph edges blend
    // with what lies beneath them and the comparison is exact.
    dc.SetBackground(wxBrush(wxColour(51, 0, 0)));
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(ink);
    dc.DrawText(ToWx(text), x, y);
    // Takes the bitmap out of the DC before it is returned, since it should not be read while
    // still selected.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Whether the rectangle of a equals that of b.
bool SameIn(const wxBitmap &a, const wxBitmap &b, const wxRect &r)
{
    // Converted once, outside the loops, as each conversion copies the whole bitmap. GetBottom and
    // GetRight are inclusive: a top of 15 and a height of 12 compare rows 15 to 26. The rectangle
    // must lie inside both bitmaps.
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            if (ia.GetRed(x, y) != ib.GetRed(x, y) || ia.GetGreen(x, y) != ib.GetGreen(x, y) ||
                ia.GetBlue(x, y) != ib.GetBlue(x, y))
                return false;
    return true;
}

TEST(ErrorControl, AtHeightEightyTheThreeLinesStartAt15_35And60)
{
    TreeFrame frame;
    auto *tree = new VaskMainVUITreeControl;
    ASSERT_TRUE(tree->Create(200, &ShippedAssets(), 0, 0, 600, 400, frame.holder, -1, nullptr, 0));
    // Yellow and green are both far from the row's dark red, so the pixels show which of the
    // tree's colours the row takes up.
    tree->SetLineCol(Color(1.0, 1.0, 0.0));
    tree->SetBackgroundCol(Color(0.0, 0.5, 0.0));
    auto *error = new ErrorControl(500, 80, &ShippedAssets(), "no editor", "Roughness", "Slider", "double");
    AddToEnd(tree, error);
    tree->RefreshTree();
    const int A = error->GetAllignmentPt();
    EXPECT_EQ(A, error->GetNameWidth() + 25);
    // Starts from blue, so a spot the row failed to paint would not pass for its background.
    const wxBitmap drawn = DrawnBitmap(*error, 500, 80, *wxBLUE);
    const wxColour line(255, 255, 0);
    // Dark red whatever the tree's background; connector in the line colour.
    EXPECT_EQ(PixelAt(drawn, 499, 79), wxColour(51, 0, 0));
    EXPECT_EQ(PixelAt(drawn, A, 2), line);
    // At row 30 the connector is 3 to the right of where it was at row 2, and column A itself is
    // background again.
    EXPECT_EQ(PixelAt(drawn, A + 3, 30), line);
    EXPECT_EQ(PixelAt(drawn, A, 30), wxColour(51, 0, 0));

    const wxFont small(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
    // The area is the part compared. With a name 70 wide, A is 95: the first two texts start at x
    // 115, and the error text is compared over columns 0 to 90 only, short of the connector.
    struct Line
    {
        std::string text;
        int x, y;
        wxRect area;
    } lines[] = {
        {"Widget: Slider", A + 20, 15, wxRect(A + 20, 15, 150, 12)},
        {"ValType: double", A + 20, 35, wxRect(A + 20, 35, 150, 12)},
        {"Error: no editor", 0, 60, wxRect(0, 60, A - 4, 20)},
    };
    for (const Line &l : lines)
    {
        SCOPED_TRACE(l.text);
        const wxBitmap expected = TextAt(500, 80, small, line, l.text, l.x, l.y);
        EXPECT_TRUE(SameIn(drawn, expected, l.area));
        // One pixel lower is another picture: the place is exact.
        const wxBitmap lower = TextAt(500, 80, small, line, l.text, l.x, l.y + 1);
        // This also proves that the area holds ink, since two blank areas would match at either
        // height.
        EXPECT_FALSE(SameIn(drawn, lower, l.area));
    }
    tree->Destroy();
}

TEST(ErrorControl, RowsTooSmallToDrawDrawNothingWithoutAWxAssertion)
{
    TreeFrame frame;
    // Both sides zero, a negative width, and a zero height alone, so each dimension is tried as
    // the bad one.
    for (wxSize size : {wxSize(0, 0), wxSize(-5, 10), wxSize(10, 0)})
    {
        SCOPED_TRACE(size.x);
        ErrorControl error(size.x, size.y, &ShippedAssets(), "e", "Name", "w", "t");
        EXPECT_GT(error.GetNameWidth(), 0);
        // The target is a valid 8 by 8 bitmap even though the row has no area; blue left at its
        // middle shows that nothing was painted there.
        const wxBitmap drawn = DrawnBitmap(error, 8, 8, *wxBLUE);
        EXPECT_EQ(PixelAt(drawn, 4, 4), *wxBLUE);
    }
}

} // namespace
