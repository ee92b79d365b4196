// The tree's sub-controls and edit boxes in one value group with a test
// sender: hints broadcast through the group set them without a report, and
// boxes commit through their own handlers.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITextConversions.h"
#include "VUITreeTestSupport.h"
#include "VaskStrings.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// The boxes are deleted in the destructor body, while the frame and the group they were made with
// still exist. Tests that make other widgets on the heap delete them themselves.
class SubControls : public ::testing::Test
{
protected:
    // One look for each box: 120 by 16 pixels with an inset of 2, black on white with blue for the
    // selection. The tests read texts and values, so the colours matter to none of the
    // expectations.
    SubControls()
    {
        info.left = 2;
        info.top = 2;
        info.width = 120;
        info.height = 16;
        info.textColour = *wxBLACK;
        info.backColour = *wxWHITE;
        info.selectColour = *wxBLUE;
    }
    // A box of the style in the group.
    template <class Box>
    Box *Make(int style, bool editable = true)
    {
        // Position and id come from the boxes made so far: the first sits at y 10 with id 500, the
        // second at y 40 with id 501. The separate ids keep the members of the group apart, and
        // the widgets the tests make by hand use 900 and up.
        auto *box = new Box(nullptr, info, 10, 10 + 30 * static_cast<int>(boxes.size()), frame.holder, 500 + count++,
                            editable, style, &group, 0);
        boxes.push_back(box);
        return box;
    }
    // The sender is a row that is no member under test, so each member takes the hint as coming
    // from elsewhere. Tests of a widget's own hint call group.Update with that widget as the
    // sender instead.
    void Send(VaskControlHint *hint) { group.Update(0, &sender, hint); }
    // Typing, as wx makes characters of unclaimed key-downs.
    void Type(wxWindow *w, const std::string &s)
    {
        for (char c : s)
        {
            wxKeyEvent ch(wxEVT_CHAR);
            ch.SetEventObject(w);
            ch.m_keyCode = c;
            ch.m_uniChar = c;
            w->ProcessWindowEvent(ch);
        }
    }
    // The key-down goes first, and the character follows only if no handler claimed it, which is
    // the order wx itself keeps. A box may therefore commit in either handler and the helper still
    // works, without a second Return after a claimed one.
    void Return(wxWindow *w)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.SetEventObject(w);
        down.m_keyCode = WXK_RETURN;
        if (!w->ProcessWindowEvent(down))
        {
            wxKeyEvent ch(wxEVT_CHAR);
            ch.SetEventObject(w);
            ch.m_keyCode = WXK_RETURN;
            w->ProcessWindowEvent(ch);
        }
    }
    // Control and A, sent the same way as Return. The character that follows an unclaimed key-down
    // carries code 1, the control character for A, and not the letter.
    void SelectAll(wxWindow *w)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.SetEventObject(w);
        down.m_keyCode = 'A';
        down.m_controlDown = true;
        if (!w->ProcessWindowEvent(down))
        {
            wxKeyEvent ch(wxEVT_CHAR);
            ch.SetEventObject(w);
            ch.m_keyCode = 1;
            ch.m_controlDown = true;
            w->ProcessWindowEvent(ch);
        }
    }
    // The texts of the StringValChanged hints the group carried from a box.
    std::vector<std::string> Commits() { return commits; }

    // Notes the text of each StringValChanged, whoever sent it, before the recording base handles
    // the call. A text hint broadcast by a test therefore counts as a commit too, and the expected
    // sizes below include it.
    class CommitGroup : public RecordingGroup
    {
    public:
        explicit CommitGroup(std::vector<std::string> &out) : out(out) {}
        void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
        {
            if (auto *s = dynamic_cast<StringValChanged *>(hint))
                out.push_back(s->m_sValue);
            RecordingGroup::Update(id, sender, hint);
        }
        std::vector<std::string> &out;
    };

    TreeFrame frame;
    VaskEditInfo info;
    // Must stand before the group, which keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the vector outlives its user.
    std::vector<std::string> commits;
    CommitGroup group{commits};
    PlainRow sender{1, 2, 3};
    std::vector<VaskEdit *> boxes;
    int count = 0;

public:
    // Runs before the members go, so the boxes leave while their parent window is still there. A
    // wx parent destroys the children it still has, which would make a later delete a second one.
    ~SubControls() override
    {
        for (VaskEdit *b : boxes)
            delete b;
    }
};

TEST_F(SubControls, TheToggleFollowsIntegersOnlyAndNeverItsOwnHints)
{
    // Declared before the toggle, which gets the bare pointer, so the skin is destroyed after it.
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({VIT_OFF, VIT_ON}, 12, 12);
    VUITreeSubButtonToggle toggle(skin.get(), 10, 200, 12, 12, frame.holder, 900, &group, 0);
    for (int n : {5, -1})
    {
        // The 0 switches the toggle off before each case, so that -1 has to switch it on by itself
        // and can't pass on the state left by 5. Any integer but 0 is expected to mean on.
        IntValChanged hint(0);
        Send(&hint);
        IntValChanged on(n);
        Send(&on);
        EXPECT_TRUE(toggle.GetOn()) << n;
    }
    RealValChanged real(0.0);
    Send(&real);
    StringValChanged text("0");
    Send(&text);
    NodeChangedHint none;
    Send(&none);
    EXPECT_TRUE(toggle.GetOn());
    IntValChanged off(0);
    // The same hint is sent twice, first with the toggle as the sender and then from outside. Only
    // the second may switch it off, which shows that the sender decides and not the value.
    group.Update(0, &toggle, &off);
    EXPECT_TRUE(toggle.GetOn());
    Send(&off);
    EXPECT_FALSE(toggle.GetOn());
    // Set without a report: the group heard only the test's own broadcasts.
    EXPECT_TRUE(group.Calls("ControlSelected").empty());
    // Four broadcasts in the loop, three that carry no integer, the toggle's own and the last 0
    // make nine. A tenth would be an answer from the toggle.
    EXPECT_EQ(group.Calls("Update").size(), 9u);
    group.DeRegister(900, true);
}

TEST_F(SubControls, AnEditBoxShowsRealsIntegersAndTextsByItsStyle)
{
    VUITreeSubEditBox *whole = Make<VUITreeSubEditBox>(0);
    VUITreeSubEditBox *real = Make<VUITreeSubEditBox>(1);
    VUITreeSubEditBox *text = Make<VUITreeSubEditBox>(2);
    // Halves round upwards in the whole style, as floor(v + 0.5) does: 1.5 gives 2, -1.5 gives -1
    // and 2.5 gives 3. A NaN becomes 0 in both number styles, while the text style prints it as it
    // is.
    struct Case
    {
        double v;
        const char *whole, *real, *text;
    } cases[] = {{1.5, "2", "1.500000", "1.500000"},
                 {-1.5, "-1", "-1.500000", "-1.500000"},
                 {2.5, "3", "2.500000", "2.500000"},
                 {std::nan(""), "0", "0.000000", "nan"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.v);
        RealValChanged hint(c.v);
        Send(&hint);
        EXPECT_EQ(GetText(whole), c.whole);
        EXPECT_EQ(GetText(real), c.real);
        EXPECT_EQ(GetText(text), c.text);
    }
    IntValChanged three(3);
    Send(&three);
    EXPECT_EQ(GetText(whole), "3");
    EXPECT_EQ(GetText(real), "3.000000");
    EXPECT_EQ(GetText(text), "3");
    // The text style keeps the words whole, and the real style reads the number in front and drops
    // the rest, so one hint leaves 2.5kg in one box and 2.500000 in the other.
    StringValChanged words("2.5kg");
    Send(&words);
    EXPECT_EQ(GetText(text), "2.5kg");
    EXPECT_EQ(GetText(real), "2.500000");
    // Its own hint and a hint without a value leave it alone.
    RealValChanged own(9.0);
    group.Update(0, text, &own);
    NodeChangedHint none;
    Send(&none);
    EXPECT_EQ(GetText(text), "2.5kg");
    // Nothing of it was reported.
    EXPECT_TRUE(commits.size() == 1 && commits[0] == "2.5kg");
}

// A hint that arrives during typing must not overwrite the unfinished text. The box drops the 4.0,
// and losing the focus commits what was typed, so 12 is the one text the group carries.
TEST_F(SubControls, ABoxWithTheFocusKeepsTheTypedText)
{
    VUITreeSubEditBox *box = Make<VUITreeSubEditBox>(2);
    SendFocus(box, true);
    Type(box, "12");
    RealValChanged hint(4.0);
    Send(&hint);
    EXPECT_EQ(GetText(box), "12");
    SendFocus(box, false);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], "12");
}

TEST_F(SubControls, AScaleBoxShowsTheFractionInItsRangeAndCommitsFractions)
{
    ScaleEditBox *box = Make<ScaleEditBox>(1);
    EXPECT_EQ(box->m_max, 100.0);
    EXPECT_EQ(box->m_min, 0.0);
    box->m_max = 360.0;
    RealValChanged half(0.5);
    Send(&half);
    EXPECT_EQ(GetText(box), "180.000000");
    IntValChanged one(1);
    Send(&one);
    EXPECT_EQ(GetText(box), "360.000000");

    SendFocus(box, true);
    // The box still shows 360.000000 from the last hint. Selecting it lets the typed 270 replace
    // that text instead of joining it.
    SelectAll(box);
    Type(box, "270");
    Return(box);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], "0.750000");
    EXPECT_EQ(GetText(box), "270.000000");
    SendFocus(box, false);

    ScaleEditBox *whole = Make<ScaleEditBox>(0);
    RealValChanged quarter(0.25);
    Send(&quarter);
    EXPECT_EQ(GetText(whole), "25");
}

// With both ends at 5 the fraction would be (7 - 5) / 0. The box commits 0 in its place, so no
// infinity reaches the group.
TEST_F(SubControls, AScaleBoxOfAnEmptyRangeCommitsZero)
{
    ScaleEditBox *box = Make<ScaleEditBox>(1);
    box->m_min = 5.0;
    box->m_max = 5.0;
    SendFocus(box, true);
    Type(box, "7");
    Return(box);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], "0.000000");
}

TEST_F(SubControls, DateAndTimeBoxesShowTheEnginesTextsAndTakeNoTyping)
{
    TimeEditBox *time = Make<TimeEditBox>(2);
    DateEditBox *date = Make<DateEditBox>(2);
    EXPECT_FALSE(time->IsEditable());
    EXPECT_FALSE(date->IsEditable());
    // Asking for editing after construction has no effect either: both boxes stay read-only
    // whatever the constructor or a caller passes.
    date->SetEditable(true);
    time->SetEditable(true);
    EXPECT_FALSE(date->IsEditable());
    EXPECT_FALSE(time->IsEditable());

    RealValChanged half(0.5);
    group.Update(0, &sender, &half);
    EXPECT_EQ(GetText(time), "12:00");
    RealValChanged zero(0.0);
    group.Update(0, &sender, &zero);
    EXPECT_EQ(GetText(date), "Jan 1");
    // A text hint is read as a number first and then formatted, so "0.5" gives the same 12:00 as
    // the real 0.5.
    StringValChanged text("0.5");
    group.Update(0, &sender, &text);
    EXPECT_EQ(GetText(time), "12:00");

    // The full round of focus, key, Return and focus loss must neither change the text nor commit.
    // The date still stands at the last broadcast, 0.5.
    SendFocus(date, true);
    Type(date, "9");
    Return(date);
    SendFocus(date, false);
    EXPECT_EQ(GetText(date), MakeDate(0.5));
    EXPECT_EQ(commits.size(), 1u); // the test's own text hint only
}

TEST_F(SubControls, UnderACommaDecimalLocaleTextsStillReadAsTyped)
{
    // Copied into a string because the next setlocale call may overwrite the buffer the returned
    // pointer refers to. The locale belongs to the whole process, so the last line puts it back
    // for the tests that follow.
    const std::string before = setlocale(LC_ALL, nullptr);
    if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    ScaleEditBox *box = Make<ScaleEditBox>(1);
    SendFocus(box, true);
    // In the range 0 to 100 this is the fraction 0.505. A conversion that followed the locale
    // would stop at the point, read 50 and write a comma.
    Type(box, "50.5");
    Return(box);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], "0.505000");
    VUITreeSubEditBox *real = Make<VUITreeSubEditBox>(1);
    RealValChanged half(0.5);
    Send(&half);
    EXPECT_EQ(GetText(real), "0.500000");
    setlocale(LC_ALL, before.c_str());
}

TEST_F(SubControls, TheValueWidgetsFollowRealsIntegersAndTextsWithoutAReport)
{
    const ColorA ink(1, 1, 1, 1), ground(0, 0, 0, 1);
    auto *slider = new VUITreeSubSlider(*wxBLACK, *wxWHITE, 10, 200, 100, 16, frame.holder, 901, &group, 0);
    auto *caliper = new VUITreeSubAngleClippers(ground, ink, ink, 4, 120, 200, 40, 40, frame.holder, 902, &group, 0);
    auto *dial = new VUITreeSubAngle(ground, ink, 170, 200, 40, 40, frame.holder, 903, &group, 0);
    BitmapA face(20, 40, 3, 0), texture(20, 60, 3, 0), window(20, 40, 3, 0);
    auto *wheel = new VUITreeSubThumbWheel(&face, &texture, &window, 220, 200, true, 20, frame.holder, 904, &group, 0);
    Pump();
    // Making and pumping the widgets may leave calls in the record. Clearing them lets the count
    // at the end cover the broadcasts below and nothing else.
    group.calls.clear();

    // The slider and the caliper hold their value within 0 and 1, so 1.7 stops at 1 and -0.2 at 0.
    // The wheel has no such limits and keeps -0.2 as a float.
    RealValChanged big(1.7);
    Send(&big);
    EXPECT_EQ(slider->GetValue(), 1.0);
    EXPECT_EQ(caliper->GetValue(), 1.0);
    RealValChanging low(-0.2);
    Send(&low);
    EXPECT_EQ(slider->GetValue(), 0.0);
    EXPECT_EQ(caliper->GetValue(), 0.0);
    EXPECT_FLOAT_EQ(wheel->GetCurrentValue(), -0.2f);
    RealValChanged quarter(0.25);
    Send(&quarter);
    EXPECT_FLOAT_EQ(dial->GetValue(), 0.25f);
    RealValChanged huge(1e10);
    Send(&huge);
    EXPECT_EQ(wheel->GetCurrentValue(), 1e10f);
    // Too large for a float, so the wheel ends at infinity, whereas the 1e10 before it still fits.
    RealValChanged beyond(1e300);
    Send(&beyond);
    EXPECT_EQ(wheel->GetCurrentValue(), std::numeric_limits<float>::infinity());

    StringValChanged text("2.5kg");
    Send(&text);
    EXPECT_EQ(wheel->GetCurrentValue(), 2.5f);
    EXPECT_EQ(slider->GetValue(), 1.0);
    StringValChanged words("kg");
    Send(&words);
    EXPECT_EQ(wheel->GetCurrentValue(), 0.0f);
    EXPECT_EQ(caliper->GetValue(), 0.0);
    StringValChanged half("0.5");
    Send(&half);
    EXPECT_EQ(slider->GetValue(), 0.5);
    EXPECT_EQ(caliper->GetValue(), 0.5);

    // Integers, but not into the slider's group.
    group.DeRegister(901, true);
    slider->SetGroup(nullptr);
    IntValChanged one(1);
    Send(&one);
    EXPECT_EQ(caliper->GetValue(), 1.0);
    EXPECT_EQ(wheel->GetCurrentValue(), 1.0f);

    // A widget's own hint leaves it alone and sets the others.
    RealValChanged own(0.0);
    group.Update(0, wheel, &own);
    EXPECT_EQ(wheel->GetCurrentValue(), 1.0f);
    EXPECT_EQ(caliper->GetValue(), 0.0);
    RealValChanged back(0.75);
    group.Update(0, caliper, &back);
    EXPECT_EQ(caliper->GetValue(), 0.0);
    EXPECT_EQ(wheel->GetCurrentValue(), 0.75f);
    // A hint without a value leaves every one alone.
    NodeChangedHint none;
    Send(&none);
    EXPECT_EQ(wheel->GetCurrentValue(), 0.75f);
    EXPECT_EQ(caliper->GetValue(), 0.0);

    // Nothing came back from the widgets themselves.
    for (const GroupCall &c : group.calls)
        EXPECT_EQ(c.what, "Update");
    // Five numbers, three texts, one integer, two hints sent in a widget's name and one without a
    // value make twelve. Any report from a widget would raise the count or fail the loop above.
    EXPECT_EQ(group.Calls("Update").size(), 12u);
    delete slider;
    delete caliper;
    delete dial;
    delete wheel;
}

// A parent control with a group, and the forwarding group of its children.
TEST(ChildToParentControlGroup, ForwardsAsTheParentsOwnAndSwallowsWithoutAGroup)
{
    TreeFrame frame;
    RecordingGroup valueGroup;
    RecordingGroupOf<VaskControlGroup> plainGroup;
    PlainRow parent(1, 2, 3);
    ASSERT_TRUE(parent.Create(frame.holder, 321, nullptr, 0));
    PlainRow child(1, 2, 3);
    ChildToParentControlGroup forward(&parent);
    // The children's side passes id 1 and the child. What arrives must carry the parent's id 321
    // and the parent as the sender instead, so that the outer group sees one control.
    auto all = [&] {
        forward.ControlSelected(1, &child);
        forward.ControlUnSelected(1, &child);
        forward.ControlDrag(1, &child);
        forward.ControlShapeChanged(1, &child);
    };
    all(); // the parent has no group yet
    parent.SetGroup(&valueGroup);
    all();
    ASSERT_EQ(valueGroup.calls.size(), 4u);
    const char *expected[] = {"ControlSelected", "ControlUnSelected", "ControlDrag", "ControlShapeChanged"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(valueGroup.calls[i].what, expected[i]);
        EXPECT_EQ(valueGroup.calls[i].id, 321u);
        EXPECT_EQ(valueGroup.calls[i].sender, static_cast<VaskControl *>(&parent));
    }
    valueGroup.DeRegister(321, true);
    // A plain VaskControlGroup receives only two of the four calls, selected and unselected. The
    // drag and the shape change are dropped without an error.
    parent.SetGroup(&plainGroup);
    all();
    ASSERT_EQ(plainGroup.calls.size(), 2u);
    EXPECT_EQ(plainGroup.calls[0].what, "ControlSelected");
    EXPECT_EQ(plainGroup.calls[1].what, "ControlUnSelected");
    plainGroup.DeRegister(321, true);
    parent.SetGroup(nullptr);
    // Without a parent at all.
    ChildToParentControlGroup orphan;
    orphan.ControlSelected(1, &child);
    orphan.ControlDrag(1, &child);
    // Value hints stay with its members.
    RealValChanged hint(1.0);
    forward.Update(0, &child, &hint);
    EXPECT_EQ(plainGroup.calls.size(), 2u);
}

// The suffix DeathTest makes GoogleTest run these tests before the ordinary suites, and the
// fixture is otherwise the same.
class SubControlsDeathTest : public SubControls
{};

TEST_F(SubControlsDeathTest, AnIntegerHintToASliderStops)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // fatal statement, so the fixture and the slider are built there again. The parent survives
    // and can delete its own slider.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto *slider = new VUITreeSubSlider(*wxBLACK, *wxWHITE, 10, 200, 100, 16, frame.holder, 901, &group, 0);
    IntValChanged n(3);
    EXPECT_DEATH(Send(&n), "src/VUISubControls.*VUITreeSubSlider::OnUpdate.*integer");
    delete slider;
}

TEST_F(SubControlsDeathTest, AnIntegerHintToADateBoxStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DateEditBox *date = Make<DateEditBox>(2);
    (void)date;
    IntValChanged n(3);
    EXPECT_DEATH(Send(&n), "src/VUISubControls.*integer");
}

} // namespace
