// The colour picker in a frame: its fields after creation, numbers typed
// into the edit fields through their own handlers (also under a comma
// locale), the saturation buttons, the owner's colours, and colours out of
// range drawn by the hue/value field.
#include "ColourTestSupport.h"

#include <clocale>
#include <cmath>

#include "ColourPicker.h"
#include "HueValueControl.h"
#include "SaturationPreview.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Holds a picker with plain skins inside a frame and an owner group that records what it is told.
// The owner stays silent in these tests even when the user edits, which several of them check.
class ColourPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The edit fields share one background bitmap owned by the fixture. The inner field of 56
        // by 14 leaves a border of 2 pixels in the 60 by 18 picture.
        for (ColourPicker::RESOURCES::EDITSKIN &skin : res.edits)
        {
            skin.background = &editBackground;
            skin.info.left = 2;
            skin.info.top = 2;
            skin.info.width = 56;
            skin.info.height = 14;
            skin.info.textColour = *wxBLACK;
            skin.info.backColour = *wxWHITE;
            skin.info.selectColour = wxColour(100, 100, 255);
        }
        res.upButtonImages = up.get();
        res.downButtonImages = down.get();
        picker = new ColourPicker;
        ASSERT_TRUE(picker->Create(res, 5, 5, 330, 170, frame, 42, &owner, 0));
        Pump();
    }
    // The picker goes first, while the frame, the group and the button skins it was given still
    // exist.
    void TearDown() override { delete picker; }

    std::string Text(ColourPicker::Field f)
    {
        std::string t;
        picker->GetEdit(f).GetText(t);
        return t;
    }

    wxBitmap editBackground{wxImage(60, 18)};
    std::unique_ptr<VaskwxBitmapCache> up = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 16, 10);
    std::unique_ptr<VaskwxBitmapCache> down = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 16, 10);
    ColourPicker::RESOURCES res;
    ShownFrame frame{wxSize(400, 260)};
    RecordingGroup owner;
    ColourPicker *picker = nullptr;
};

TEST_F(ColourPickerTest, CreatedWithRedItsPartsAndFieldsShowIt)
{
    // Create clears the background pointers in the caller's struct, so they have to be set again
    // before another Create with the same resources.
    for (const ColourPicker::RESOURCES::EDITSKIN &skin : res.edits)
        EXPECT_EQ(skin.background, nullptr);
    EXPECT_EQ(Text(ColourPicker::kRed), "1.000000");
    EXPECT_EQ(Text(ColourPicker::kSaturation), "1.000000");
    EXPECT_EQ(Text(ColourPicker::kValue), "1.000000");
    // A part that is 0 is shown as an empty field, and an empty field reads back as 0.
    EXPECT_EQ(Text(ColourPicker::kGreen), "");
    EXPECT_EQ(Text(ColourPicker::kBlue), "");
    EXPECT_EQ(Text(ColourPicker::kHue), "");
    EXPECT_EQ(picker->GetColourRGB(), Color(1, 0, 0));
    // A Color also carries hue, saturation and value, in r, g and b in that order; here hue 0,
    // saturation 1 and value 1.
    EXPECT_EQ(picker->GetField()->GetHSV(), Color(0, 1, 1));
    EXPECT_EQ(picker->GetField()->GetPrevRGB(), Color(0, 1, 0.5));
    EXPECT_EQ(picker->GetPreview()->GetSliderPos(), 3);
    int x = 0, y = 0;
    ASSERT_TRUE(picker->GetField()->GetColourPixelPos(0, 1, x, y));
    EXPECT_EQ(y, 11);
    // Placed as laid out.
    EXPECT_EQ(picker->GetField()->GetPosX(), 110);
    EXPECT_EQ(picker->GetPreview()->GetPosY(), 10);
    EXPECT_EQ(picker->GetEdit(ColourPicker::kValue).GetPosX(), 245);
    EXPECT_EQ(picker->GetEdit(ColourPicker::kValue).GetPosY(), 150);
    EXPECT_EQ(picker->GetUpButton().GetPosY(), 0);
    EXPECT_EQ(picker->GetDownButton().GetPosY(), 130);
    // Saturation 1: only the down button.
    EXPECT_FALSE(picker->GetUpButton().GetEnabled());
    EXPECT_TRUE(picker->GetDownButton().GetEnabled());
    // Building the parts and filling the fields must not look like a choice of the user to the
    // owner.
    EXPECT_TRUE(owner.Calls("Update").empty());
}

// Typing 0.25 into the value field and leaving it.
void TypedValueReachesEveryPart(ColourPicker &picker)
{
    // The value is typed through the field's own handlers. With hue 0 and saturation 1 kept, value
    // 0.25 gives the red 0.25, so the red field must change along with the one typed into.
    TypeInto(&picker.GetEdit(ColourPicker::kValue), "0.25");
    EXPECT_EQ(picker.GetColourRGB(), Color(0.25, 0, 0));
    EXPECT_EQ(picker.GetPreview()->GetHSV().b, 0.25);
    // The preview is drawn before its samples are read, so they are looked at in the state after a
    // paint.
    DrawnBitmap(*picker.GetPreview(), 110, 120);
    EXPECT_EQ(picker.GetPreview()->GetSamples()[5].colour, Color(0.25, 0, 0));
    EXPECT_EQ(picker.GetField()->GetHSV().b, 0.25);
    std::string red;
    picker.GetEdit(ColourPicker::kRed).GetText(red);
    EXPECT_EQ(red, "0.250000");
    std::string value;
    picker.GetEdit(ColourPicker::kValue).GetText(value);
    EXPECT_EQ(value, "0.250000");
}

TEST_F(ColourPickerTest, ATypedValueReachesEveryPart)
{
    TypedValueReachesEveryPart(*picker);
    int x = 0, y = 0;
    ASSERT_TRUE(picker->GetField()->GetColourPixelPos(0, 0.25, x, y));
    const wxBitmap drawn = DrawnBitmap(*picker->GetField(), 212, 125);
    // A pixel 3 left and 3 above the colour's place belongs to the red cursor, so the cursor has
    // followed the typed value.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, x - 3, y - 3), 255, 0, 0));
    EXPECT_TRUE(owner.Calls("Update").empty());
}

TEST(ColourPickerNumbers, OnlyTheWhiteSpaceOfTheCLocaleIsSkippedUnderAnyLocale)
{
    // The name is copied into a string because the next setlocale call may overwrite the one
    // returned here.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
    // These six are the white space characters of the C locale, and leading ones are skipped.
    EXPECT_EQ(ColourPicker::ReadNumber(" \t\n\v\f\r0.75"), 0.75);
    // A no-break space (Latin-1 and UTF-8) is no white space: no number.
    EXPECT_EQ(ColourPicker::ReadNumber("\xa0"
                                       "0.75"),
              0.0);
    // The literal is split so that the 0 of the number is not taken as another digit of the hex
    // escape.
    EXPECT_EQ(ColourPicker::ReadNumber("\xc2\xa0"
                                       "0.75"),
              0.0);
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(ColourPickerTest, TypedNumbersReadTheSameUnderACommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
    // In this locale the decimal sign is a comma, so a reader that followed it would stop at the
    // point and take 0.25 as 0.
    TypedValueReachesEveryPart(*picker);
    // Leading blanks are skipped, 0.5e0 is the number, and the x ends it without spoiling it.
    TypeInto(&picker->GetEdit(ColourPicker::kGreen), "  0.5e0x");
    EXPECT_EQ(picker->GetColourRGB(), Color(0.25, 0.5, 0));
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(ColourPickerTest, RgbFieldsAndTheLeadingNumberRule)
{
    TypeInto(&picker->GetEdit(ColourPicker::kBlue), "0.5");
    EXPECT_EQ(picker->GetColourRGB(), Color(1, 0, 0.5));
    EXPECT_EQ(picker->GetField()->GetRGB(), Color(1, 0, 0.5));
    EXPECT_EQ(picker->GetPreview()->GetRGB(), Color(1, 0, 0.5));
    // Taken as typed, not clamped.
    TypeInto(&picker->GetEdit(ColourPicker::kRed), "2");
    EXPECT_EQ(picker->GetColourRGB(), Color(2, 0, 0.5));

    // The longest leading number counts and the rest is ignored: " -1.5e2z" gives -150 and "2,5"
    // gives 2. An exponent without digits is dropped, so "1e+" is 1. Words such as nan and inf,
    // and the hex form, are not read as such.
    struct Case
    {
        const char *text;
        double value;
    } cases[] = {{"", 0.0},  {"abc", 0.0}, {" -1.5e2z", -150.0}, {"+.5", 0.5}, {"3.", 3.0},   {"1e", 1.0}, {"1e+", 1.0},
                 {"-", 0.0}, {".", 0.0},   {"nan", 0.0},         {"inf", 0.0}, {"0x10", 0.0}, {"2,5", 2.0}};
    for (const Case &c : cases)
        EXPECT_EQ(ColourPicker::ReadNumber(c.text), c.value) << c.text;
}

TEST_F(ColourPickerTest, SaturationButtonsFollowTheSaturation)
{
    // A button is off only at the exact end of the range: 1e-9 is not 0, so down stays on.
    struct Case
    {
        double s;
        bool up, down;
    } cases[] = {{0.0, true, false}, {1.0, false, true}, {0.5, true, true}, {1e-9, true, true}};
    for (const Case &c : cases)
    {
        picker->SetColourHSV(Color(0.2, c.s, 0.8));
        EXPECT_EQ(picker->GetUpButton().GetEnabled(), c.up) << c.s;
        EXPECT_EQ(picker->GetDownButton().GetEnabled(), c.down) << c.s;
    }
}

TEST_F(ColourPickerTest, MomentHintsStepThePreviewAndARealPressToo)
{
    picker->SetColourHSV(Color(0.2, 0.5, 0.8));
    SaturationPreview *preview = picker->GetPreview();
    ASSERT_EQ(preview->GetSliderPos(), 59);
    VaskMomentHint hint(true);
    // The down button moves the slider one position further and so lowers the saturation; up goes
    // the other way. The hint is handed over directly, so no timing is involved.
    picker->OnUpdate(0, &picker->GetDownButton(), &hint);
    EXPECT_EQ(preview->GetSliderPos(), 60);
    EXPECT_EQ(picker->GetColourRGB(), preview->GetRGB());
    picker->OnUpdate(0, &picker->GetUpButton(), &hint);
    picker->OnUpdate(0, &picker->GetUpButton(), &hint);
    EXPECT_EQ(preview->GetSliderPos(), 58);
    EXPECT_DOUBLE_EQ(picker->GetField()->GetHSV().g, preview->PosToSat(58));

    SendMouse(&picker->GetUpButton(), wxEVT_LEFT_DOWN, 4, 4);
    // One press and release is one step, from 58 to 57.
    SendMouse(&picker->GetUpButton(), wxEVT_LEFT_UP, 4, 4);
    EXPECT_EQ(preview->GetSliderPos(), 57);
    EXPECT_DOUBLE_EQ(picker->GetColourRGB().r, preview->GetRGB().r);
    std::string s;
    picker->GetEdit(ColourPicker::kSaturation).GetText(s);
    EXPECT_NE(s, "0.500000");
    EXPECT_TRUE(owner.Calls("Update").empty());
}

TEST_F(ColourPickerTest, AGreyFromTheOwnerKeepsThePreviousHueInTheParts)
{
    picker->SetColourRGB(Color(0.3, 0.3, 0.3));
    Color grey(0.3, 0.3, 0.3);
    // The conversion works in place, so r now holds the hue computed for the grey.
    grey.RGBtoHSV();
    EXPECT_EQ(picker->GetColourRGB(), Color(0.3, 0.3, 0.3));
    Color prev(0, 1, 0.5);
    prev.RGBtoHSV();
    // A grey has no hue of its own, so field and preview take that of the previous colour. Their
    // cursors then stay where they were instead of jumping.
    EXPECT_EQ(picker->GetField()->GetHSV().r, prev.r);
    EXPECT_EQ(picker->GetPreview()->GetHSV().r, prev.r);
    EXPECT_NE(prev.r, grey.r);
    std::string hue;
    picker->GetEdit(ColourPicker::kHue).GetText(hue);
    // The edit field differs on purpose: it shows the hue computed from the grey itself.
    EXPECT_EQ(ColourPicker::ReadNumber(hue), grey.r);
    EXPECT_FALSE(picker->GetDownButton().GetEnabled());
}

TEST_F(ColourPickerTest, AClickInTheFieldReachesThePickerAndItsFields)
{
    HueValueControl *field = picker->GetField();
    // The field is drawn once before the click, so the click meets a field that has been painted.
    DrawnBitmap(*field, 212, 125);
    SendMouse(field, wxEVT_LEFT_DOWN, 106, 55);
    SendMouse(field, wxEVT_LEFT_UP, 106, 55);
    EXPECT_EQ(picker->GetColourRGB(), field->GetRGB());
    EXPECT_EQ(picker->GetPreview()->GetHSV(), field->GetHSV());
    EXPECT_EQ(Text(ColourPicker::kHue), "0.500000");
    EXPECT_EQ(Text(ColourPicker::kValue), "0.500000");
    EXPECT_TRUE(owner.Calls("Update").empty());
}

TEST_F(ColourPickerTest, HugeTypedSaturationGivesSaturatedBytes)
{
    // Typed numbers are not clamped, so this saturation reaches the conversion and yields colour
    // parts far outside 0 to 1.
    TypeInto(&picker->GetEdit(ColourPicker::kSaturation), "1e30");
    HueValueControl *field = picker->GetField();
    ASSERT_GT(field->GetHSV().g, 1e29);
    DrawnBitmap(*field, 212, 125);
    const Bitmap &image = field->GetFieldImage();
    int outside = 0;
    // Checks every third column and row of the 200 by 98 image, recomputing each colour from the
    // hue and value caches as a reference.
    for (int j = 0; j < 98; j += 3)
        for (int i = 0; i < 200; i += 3)
        {
            Color c(field->GetHueCache()[i], field->GetHSV().g, field->GetValueCache()[j]);
            c.HSVtoRGB();
            const double comps[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k)
            {
                if (comps[k] < 0.0 || comps[k] > 1.0)
                {
                    ++outside;
                    // Parts below 0 must become 0 and parts above 1 must become 255; a plain cast
                    // to a byte could give anything.
                    EXPECT_EQ(image.Pixel(i, j)[k], comps[k] < 0.0 ? 0 : 255) << i << "," << j;
                }
            }
        }
    // Makes sure that the check inside the loop was reached at all.
    EXPECT_GT(outside, 0);
}

TEST_F(ColourPickerTest, AnOwnersNaNColourDrawsNoCursorAndNoCircle)
{
    // The previous colour is made NaN as well, so it cannot supply a usable hue in place of the
    // missing one.
    picker->SetInitialRGB(Color(NAN, NAN, NAN));
    picker->SetColourRGB(Color(NAN, NAN, NAN));
    // The cursor and the circle are the red marks counted here; with no valid position neither may
    // appear.
    EXPECT_EQ(CountPixels(DrawnBitmap(*picker->GetField(), 212, 125), *wxRED), 0);
    picker->SetColourHSV(Color(NAN, 0.5, 0.5));
    EXPECT_EQ(CountPixels(DrawnBitmap(*picker->GetField(), 212, 125), *wxRED), 0);
    // A NaN hue does not disturb the slider, which follows the saturation 0.5 alone.
    EXPECT_EQ(picker->GetPreview()->GetSliderPos(), 59);
    DrawnBitmap(*picker->GetPreview(), 110, 120);
    picker->SetColourHSV(Color(0.5, NAN, 0.5));
    // A NaN saturation puts the slider at 117 instead of turning NaN into an arbitrary pixel.
    EXPECT_EQ(picker->GetPreview()->GetSliderPos(), 117);
    DrawnBitmap(*picker->GetPreview(), 110, 120);
    DrawnBitmap(*picker->GetField(), 212, 125);
}

TEST_F(ColourPickerTest, ColoursOfTheOwnersGroupReachOnlyThePicker)
{
    ColourHintCurrentRGB hint(Color(0, 0, 1));
    // A colour from the owner's group changes the picker's own colour and its edit fields, but is
    // not passed on: the hue/value field stays red.
    owner.Update(0, nullptr, &hint);
    EXPECT_EQ(picker->GetColourRGB(), Color(0, 0, 1));
    EXPECT_EQ(picker->GetField()->GetRGB(), Color(1, 0, 0));
    EXPECT_EQ(Text(ColourPicker::kBlue), "1.000000");
}

TEST(ColourPickerLife, AnUncreatedPickerHasItsDefaultsAndIsDestroyedCleanly)
{
    // Without Create there are no windows, so the getters must answer from the constructor's
    // values and the destructor must cope with missing parts.
    auto *picker = new ColourPicker;
    EXPECT_EQ(picker->GetColourRGB(), Color(1, 0, 0));
    EXPECT_EQ(picker->GetPrevRGB(), Color(0, 1, 0.5));
    EXPECT_EQ(picker->GetHSV(), Color(0, 1, 1));
    delete picker;
}

} // namespace
