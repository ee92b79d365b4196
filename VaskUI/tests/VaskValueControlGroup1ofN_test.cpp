// The value radio set's two sides: buttons of the set register on the
// radio-set side, removal by id looks there first and then on the value side,
// and a destroyed member is gone from both.
#include "ControlTestSupport.h"

#include "VaskRadioButton.h"
#include "VaskValueControlGroup1ofN.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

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
    kept.SetOn(true);
    set.SetOnAll(static_cast<VaskControl *>(&kept), false, nullptr); // would reach freed memory
    EXPECT_EQ(set.GetSelected(), 82u);
    EXPECT_TRUE(set.ValueSide().IsEmpty());
}

} // namespace
