// The value radio set's two sides: buttons of the set register on the
// radio-set side, removal by id looks there first and then on the value side,
// and a destroyed member is gone from both.
#include "ControlTestSupport.h"

#include "VaskMoonButton.h"
#include "VaskRadioButton.h"
#include "VaskScrollBar.h"
#include "VaskValueControlGroup1ofN.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// An owner's group: the callbacks of both sides in one log, in order. (Update
// is left alone: each side broadcasts to its own members.)
class RecordingValueSet : public VaskValueControlGroup1ofN
{
public:
    void ControlSelected(unsigned int id, VaskControl *) override { Log("ControlSelected", id); }
    void ControlUnSelected(unsigned int id, VaskControl *) override { Log("ControlUnSelected", id); }
    void ControlDoubleClick(unsigned int id, VaskControl *) override { Log("ControlDoubleClick", id); }
    void ControlDrag(unsigned int id, VaskControl *) override { Log("ControlDrag", id); }
    void ControlShapeChanged(unsigned int id, VaskControl *) override { Log("ControlShapeChanged", id); }

    CallLog log;

private:
    void Log(const std::string &what, unsigned int id) { log.push_back(what + " " + std::to_string(id)); }
};

class VaskValueControlGroup1ofNTest : public ::testing::Test
{
protected:
    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3});
    VaskValueControlGroup1ofN set;
};

TEST_F(VaskValueControlGroup1ofNTest, DeRegisterByIdLooksAtTheRadioSideFirstThenTheValueSide)
{
    RecordingControlOf<VaskRadioButton> onRadio(skin.get(), 0, 0, frame, 71, &set, 0);
    RecordingControl onValue(20, 0, 10, 10, frame, 72, &set.ValueSide(), 0);
    RecordingControl other(40, 0, 10, 10, frame, 74, &set.ValueSide(), 0);
    VaskControlGroupValue &value = set;
    VaskControlGroup1ofN &radio = set;
    EXPECT_EQ(onRadio.GetGroup(), &radio);

    set.DeRegister(99u, true); // neither side holds it: nothing changes
    radio.Update(0, nullptr, nullptr);
    value.Update(0, nullptr, nullptr);
    EXPECT_EQ(onRadio.updates.size(), 1u);
    EXPECT_EQ(onValue.updates.size(), 1u);

    value.DeRegister(71u, true); // through the value side, held by the radio side
    radio.Update(0, nullptr, nullptr);
    EXPECT_EQ(onRadio.updates.size(), 1u);
    EXPECT_TRUE(radio.IsEmpty());

    radio.DeRegister(72u, true); // through the radio side, held by the value side
    value.Update(0, nullptr, nullptr);
    EXPECT_EQ(onValue.updates.size(), 1u);
    EXPECT_EQ(other.updates.size(), 2u); // untouched on the value side
}

TEST_F(VaskValueControlGroup1ofNTest, ADestroyedRadioButtonIsGoneFromTheSet)
{
    auto *gone = new VaskRadioButton(skin.get(), 0, 0, frame, 81, &set, 0);
    VaskRadioButton kept(skin.get(), 20, 0, frame, 82, &set, 0);
    delete gone;
    set.RadioSide().Update(0, nullptr, nullptr); // would reach freed memory
    set.ValueSide().Update(0, nullptr, nullptr);
    kept.SetOn(true);
    set.SetOnAll(static_cast<VaskControl *>(&kept), false, nullptr); // would reach freed memory
    EXPECT_EQ(set.GetSelected(), 82u);
    EXPECT_TRUE(set.ValueSide().IsEmpty());
}

TEST_F(VaskValueControlGroup1ofNTest, ADestroyedButtonIsGoneFromBothSidesAndNoLaterBroadcastReachesIt)
{
    RecordingValueSet owner;
    auto *gone = new RecordingControlOf<VaskRadioButton>(skin.get(), 0, 0, frame, 83, &owner, 0);
    RecordingControlOf<VaskRadioButton> kept(skin.get(), 20, 0, frame, 84, &owner, 0);
    owner.RadioSide().Update(0, nullptr, nullptr);
    EXPECT_EQ(gone->updates.size(), 1u);
    delete gone;
    owner.RadioSide().Update(0, nullptr, nullptr);
    owner.ValueSide().Update(0, nullptr, nullptr);
    owner.SetOnAll(static_cast<VaskControl *>(nullptr), true, nullptr);
    EXPECT_TRUE(kept.GetOn());
    EXPECT_EQ(kept.updates.size(), 2u);
    owner.DeRegister(83u, false); // already gone: ignored
    owner.ValueSide().DeRegister(84u, true);
    EXPECT_TRUE(owner.RadioSide().IsEmpty());
    EXPECT_EQ(kept.GetGroup(), nullptr);
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(VaskValueControlGroup1ofNTest, APressSwitchesTheOthersOffThroughTheRadioSideAndADragReachesTheOwner)
{
    RecordingValueSet owner;
    VaskRadioButton a(skin.get(), 0, 0, frame, 85, &owner, 0);
    VaskRadioButton b(skin.get(), 20, 0, frame, 86, &owner, 0);
    VaskMoonButton moon(skin.get(), 40, 0, frame, 87, &owner, 0);
    a.SetOn(true);
    SendMouse(&b, wxEVT_LEFT_DOWN, 4, 4);
    SendMouse(&b, wxEVT_LEFT_UP, 4, 4);
    EXPECT_FALSE(a.GetOn());
    EXPECT_TRUE(b.GetOn());
    EXPECT_FALSE(moon.GetOn());
    EXPECT_EQ(owner.RadioSide().GetSelected(), 86u);

    // The moon button reports its drag on the value side; a scroll bar in the
    // value side reports there too.
    wxImage thumb(9, 20);
    const wxBitmap t(thumb);
    VaskScrollBar bar(&t, &t, &t, *wxWHITE, *wxBLACK, 10.0, 100, 0, 80, frame, 88, &owner.ValueSide(), 0);
    bar.SetRange(100.0);
    SendMouse(&moon, wxEVT_LEFT_DOWN, 4, 4);
    SendMouse(&moon, wxEVT_MOTION, 10, 4);
    SendMouse(&moon, wxEVT_LEFT_UP, 10, 4);
    SendMouse(&bar, wxEVT_LEFT_DOWN, 4, 12);
    SendMouse(&bar, wxEVT_MOTION, 4, 20);
    SendMouse(&bar, wxEVT_LEFT_UP, 4, 20);
    EXPECT_EQ(owner.log, (CallLog{"ControlSelected 86", "ControlSelected 87", "ControlDrag 87", "ControlSelected 88",
                                  "ControlDrag 88", "ControlUnSelected 88"}));
    EXPECT_FALSE(b.GetOn());
    EXPECT_EQ(owner.RadioSide().GetSelected(), 87u);
}

TEST_F(VaskValueControlGroup1ofNTest, AnUnknownIdChangesNothingOnEitherSide)
{
    RecordingValueSet owner;
    RecordingControlOf<VaskRadioButton> onRadio(skin.get(), 0, 0, frame, 89, &owner, 0);
    RecordingControl onValue(20, 0, 10, 10, frame, 90, &owner.ValueSide(), 0);
    owner.RadioSide().SetOnControl(89, true, nullptr);
    for (VaskControlGroup *side :
         {static_cast<VaskControlGroup *>(&owner.RadioSide()), static_cast<VaskControlGroup *>(&owner.ValueSide())})
        side->DeRegister(1234u, false);
    owner.RadioSide().Update(0, nullptr, nullptr);
    owner.ValueSide().Update(0, nullptr, nullptr);
    EXPECT_EQ(onRadio.updates.size(), 1u);
    EXPECT_EQ(onValue.updates.size(), 1u);
    EXPECT_EQ(onRadio.GetGroup(), &owner.RadioSide());
    EXPECT_EQ(onValue.GetGroup(), &owner.ValueSide());
    EXPECT_EQ(owner.RadioSide().GetSelected(), 89u);
    EXPECT_TRUE(owner.log.empty());
}

} // namespace
