/*
 * Checks that a render settings record keeps its member values, its eight parameter objects and
 * its stored bytes in step. Each test builds its own record and changes it by constructor, setter,
 * parameter or loaded bytes; several then compare getters with parameters through one shared
 * helper. Stored forms come either from saving a record or from writing the fields by hand, and
 * are read back through a string stream. The tests share globalCore, so its modified flag is set
 * by hand before the calls whose effect on it is checked.
 */
#include "VaskRenderObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "Core.h"
#include "ExtremeHelper.h"
#include "Param.h"
#include "Scene.h"
#include "VaskStream.h"

namespace {

// The address is taken from the current scene on each call; a pointer kept from earlier would
// still name the old scene after a switch.
FunContext *Ctx()
{
    return &globalCore->CurrentScene()->defaultContext;
}

// Members and parameters agree, parameter by parameter.
void ExpectParamsFollowMembers(VaskRenderEntry &e)
{
    // The indexes 0 to 7 fix the parameter order. Doubles are compared exactly, because both sides
    // must hold the same value; a NaN on either side fails, as it never equals itself.
    EXPECT_EQ(e.params[0]->GetInt(Ctx()), e.GetSubPixel());
    EXPECT_EQ(e.params[1]->GetInt(Ctx()), e.GetBucketSize());
    EXPECT_EQ(e.params[2]->GetDouble(Ctx()), e.GetGeometryDetail());
    EXPECT_EQ(e.params[3]->GetDouble(Ctx()), e.GetDiceThreshold());
    EXPECT_EQ(e.params[4]->GetInt(Ctx()), e.GetShadows());
    EXPECT_EQ(e.params[5]->GetInt(Ctx()), e.GetLandShadows());
    EXPECT_EQ(e.params[6]->GetInt(Ctx()), e.GetWidth());
    EXPECT_EQ(e.params[7]->GetInt(Ctx()), e.GetHeight());
}

TEST(VaskRenderEntry, DefaultRecord)
{
    VaskRenderEntry e;
    EXPECT_EQ(e.GetWidth(), 1024);
    EXPECT_EQ(e.GetHeight(), 468);
    EXPECT_EQ(e.GetSubPixel(), 1);
    EXPECT_EQ(e.GetGeometryDetail(), 0.0);
    EXPECT_EQ(e.GetDiceThreshold(), 1.5);
    EXPECT_EQ(e.GetBucketSize(), 20);
    EXPECT_EQ(e.GetShadows(), 0);
    EXPECT_EQ(e.GetLandShadows(), 0);
    EXPECT_EQ(e.name, "Render Entry");
    EXPECT_EQ(e.UniqueID(), 0x20019u);
    EXPECT_EQ(e.ObjectType(), 19);
    EXPECT_EQ(e.ClassName(), "Render Entry");
    ExpectParamsFollowMembers(e);
}

TEST(VaskRenderEntry, EightParametersAsTabulated)
{
    // mn and mx count only when ranged is true. Otherwise the parameter must span the whole range
    // that ExtremeHelper gives for its type.
    struct Row
    {
        const char *name;
        PTYPE type;
        bool ranged;
        double mn, mx;
        int kind, flag;
    };
    const Row rows[] = {
        {"Antialiasing", PTYPE_INT, true, 1, 6, 0, 0},
        {"Bucket Size", PTYPE_INT, false, 0, 0, 14, 1},
        {"Geometry Detail", PTYPE_DOUBLE, true, 0.0, 10.0, 0, 0},
        {"Sub Primitive Threshold", PTYPE_DOUBLE, false, 0, 0, 14, 1},
        {"Shadows", PTYPE_INT, false, 0, 0, 3, 0},
        {"Land Shadows", PTYPE_INT, false, 0, 0, 3, 1},
        {"Width", PTYPE_INT, true, 1, 10000000, 9, 0},
        {"Height", PTYPE_INT, true, 1, 10000000, 9, 0},
    };
    // The arguments are detail, antialiasing, shadows, land shadows, width and height. Bucket size
    // and threshold have no argument, so they are expected at 20 and 1.5 after the loop.
    VaskRenderEntry e(2.0, 3, 1, 0, 640, 480);
    // This ends the test on a mismatch, because with fewer parameters the loop below would index
    // past the last one.
    ASSERT_EQ(e.numParams, 8);
    int intMin, intMax;
    double dblMin, dblMax;
    ExtremeHelper::GetExtremes(intMin, intMax);
    ExtremeHelper::GetExtremes(dblMin, dblMax);
    for (int i = 0; i < 8; ++i)
    {
        const Row &r = rows[i];
        Param *p = e.params[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(p->name, r.name);
        EXPECT_EQ(p->Type(), r.type);
        EXPECT_EQ(p->aux6, r.kind);
        EXPECT_EQ(p->aux2, r.flag);
        if (r.type == PTYPE_INT)
        {
            int mn, mx;
            p->GetRangeInt(mn, mx);
            EXPECT_EQ(mn, r.ranged ? int(r.mn) : intMin);
            EXPECT_EQ(mx, r.ranged ? int(r.mx) : intMax);
        }
        else
        {
            double mn, mx;
            p->GetRangeDouble(mn, mx);
            EXPECT_EQ(mn, r.ranged ? r.mn : dblMin);
            EXPECT_EQ(mx, r.ranged ? r.mx : dblMax);
        }
    }
    EXPECT_EQ(e.GetDiceThreshold(), 1.5);
    EXPECT_EQ(e.GetBucketSize(), 20);
    ExpectParamsFollowMembers(e);
}

TEST(VaskRenderEntry, DiceScaleFollowsTheDetail)
{
    EXPECT_EQ(VaskRenderEntry(0.0, 1, 0, 0, 1024, 466).GetDiceScale(), 0.1);
    const double maximum = VaskRenderEntry(90.0 / 19.0, 5, 1, 1, 1024, 466).GetDiceScale();
    // 90/19 has no exact binary form, so the result may miss 1.0 by one step of double precision,
    // about 2.2e-16, which the nextafter difference gives.
    EXPECT_LE(std::fabs(maximum - 1.0), std::nextafter(1.0, 2.0) - 1.0);
}

std::string Saved(VaskRenderEntry &e)
{
    std::ostringstream bytes;
    VaskOutputStream out(bytes);
    EXPECT_TRUE(e.SaveEntryData(out));
    return bytes.str();
}

TEST(VaskRenderEntry, SaveThenLoadGivesAnEqualRecord)
{
    VaskRenderEntry original(3.25, 4, 1, 0, 800, 600);
    original.name = "My preset";
    // The size expected below is 4 + 9 + 16 + 24 = 53 bytes: the name has nine characters and
    // follows a four-byte length.
    const std::string bytes = Saved(original);
    // Name, then the nine values: two doubles and six 32-bit integers.
    EXPECT_EQ(bytes.size(), 4 + 9 + 2 * 8 + 6 * 4u);
    VaskRenderEntry copy;
    // Cleared just before loading, so the check afterwards shows that LoadEntryData itself does
    // not set the flag.
    globalCore->modified = 0;
    std::istringstream s(bytes);
    VaskInputStream in(s);
    EXPECT_TRUE(copy.LoadEntryData(in));
    EXPECT_EQ(globalCore->modified, 0);
    EXPECT_EQ(copy.name, "My preset");
    EXPECT_EQ(copy.GetSubPixel(), 4);
    EXPECT_EQ(copy.GetGeometryDetail(), 3.25);
    EXPECT_EQ(copy.GetDiceThreshold(), 1.5);
    EXPECT_EQ(copy.GetBucketSize(), 20);
    EXPECT_EQ(copy.GetShadows(), 1);
    EXPECT_EQ(copy.GetLandShadows(), 0);
    EXPECT_EQ(copy.GetWidth(), 800);
    EXPECT_EQ(copy.GetHeight(), 600);
    ExpectParamsFollowMembers(copy);
    // Saving the copy again must give the same bytes, which also covers stored data that the
    // getters above might not show.
    EXPECT_EQ(Saved(copy), bytes);
}

// The stored form with chosen values, as a damaged or edited file may hold them.
std::string Stored(int aa, double detail, double threshold, int bucket, int w, int h)
{
    std::ostringstream bytes;
    VaskOutputStream out(bytes);
    // This order is the stored layout: name, antialiasing, detail, threshold, bucket size, two
    // shadow flags, width, height. The casts make each integer four bytes wide, and values go out
    // unclamped.
    out << std::string("x") << int32_t(aa) << detail << threshold << int32_t(bucket) << int32_t(1) << int32_t(1)
        << int32_t(w) << int32_t(h);
    return bytes.str();
}

TEST(VaskRenderEntry, StoredValuesAreBroughtIntoRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        int aa;
        double detail, threshold;
        int w, h;
        int wantAa;
        double wantDetail, wantThreshold;
        int wantW, wantH;
    };
    // Finite values are clamped but non-finite ones are replaced: detail 11.0 becomes 10.0, while
    // infinity becomes 0.0 and not the upper limit. Thresholds 0.5 and 1e300 stay as they are, but
    // NaN and minus infinity give the default 1.5. The last row sits on the limits and must pass
    // unchanged.
    const Case cases[] = {
        {0, -1.0, 2.0, 0, -5, 1, 0.0, 2.0, 1, 1},
        {7, 11.0, 0.5, 20000000, 10000001, 6, 10.0, 0.5, 10000000, 10000000},
        {-2147483647 - 1, nan, nan, -2147483647 - 1, 0, 1, 0.0, 1.5, 1, 1},
        {3, inf, -inf, 640, 480, 3, 0.0, 1.5, 640, 480},
        {6, 10.0, 1e300, 1, 10000000, 6, 10.0, 1e300, 1, 10000000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aa << " " << c.detail << " " << c.w << "x" << c.h);
        std::istringstream s(Stored(c.aa, c.detail, c.threshold, 20, c.w, c.h));
        VaskInputStream in(s);
        VaskRenderEntry e;
        // A value out of range is corrected and does not make the load fail.
        EXPECT_TRUE(e.LoadEntryData(in));
        EXPECT_EQ(e.GetSubPixel(), c.wantAa);
        EXPECT_EQ(e.GetGeometryDetail(), c.wantDetail);
        EXPECT_EQ(e.GetDiceThreshold(), c.wantThreshold);
        EXPECT_EQ(e.GetWidth(), c.wantW);
        EXPECT_EQ(e.GetHeight(), c.wantH);
        ExpectParamsFollowMembers(e);
    }
}

TEST(VaskRenderEntry, TruncatedStoredFormFailsAndStaysSound)
{
    VaskRenderEntry original(1.0, 2, 0, 1, 300, 200);
    const std::string bytes = Saved(original);
    // A cut at 3 ends inside the four-byte name length, and the last cut loses one byte of the
    // height. The casts give the braced list a single element type, without which the loop would
    // not compile.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), bytes.size() - 1})
    {
        std::istringstream s(bytes.substr(0, cut));
        VaskInputStream in(s);
        VaskRenderEntry e;
        EXPECT_FALSE(e.LoadEntryData(in)) << cut;
        EXPECT_GE(e.GetWidth(), 1);
        EXPECT_GE(e.GetHeight(), 1);
        EXPECT_TRUE(std::isfinite(e.GetGeometryDetail()));
        ExpectParamsFollowMembers(e);
    }
}

TEST(VaskRenderEntry, UpdateRefreshesMembersAndMarksThePlanet)
{
    VaskRenderEntry e;
    // Setting a parameter directly does not reach the member; the getters show the new values once
    // Update has copied them.
    e.params[VaskRenderEntry::kWidth]->Set(777, Ctx());
    e.params[VaskRenderEntry::kAntialiasing]->Set(5, Ctx());
    globalCore->modified = 0;
    e.Update(-1, Ctx());
    EXPECT_EQ(e.GetWidth(), 777);
    EXPECT_EQ(e.GetSubPixel(), 5);
    EXPECT_EQ(globalCore->modified, 1);

    // Index 0 refreshes only the antialiasing level.
    e.params[VaskRenderEntry::kAntialiasing]->Set(2, Ctx());
    e.params[VaskRenderEntry::kHeight]->Set(99, Ctx());
    // After this call the two sides differ for the height: its parameter holds 99 and its member
    // still 468.
    e.Update(0, Ctx());
    EXPECT_EQ(e.GetSubPixel(), 2);
    EXPECT_EQ(e.GetHeight(), 468);

    // An index beyond the parameters refreshes nothing, but still marks the planet.
    globalCore->modified = 0;
    e.Update(9, Ctx());
    EXPECT_EQ(e.GetHeight(), 468);
    EXPECT_EQ(globalCore->modified, 1);
}

TEST(VaskRenderEntry, SettersWriteMemberAndParameterButLeaveTheModifiedFlag)
{
    VaskRenderEntry e;
    // Both starting values are needed: 0 shows that the setters do not raise the flag, 1 that they
    // do not clear it. Adding the flag makes the second round write new sizes, 321 and 241.
    for (int flag : {0, 1})
    {
        globalCore->modified = flag;
        e.SetWidth(320 + flag);
        e.SetHeight(240 + flag);
        e.SetShadows(1 - flag);
        EXPECT_EQ(globalCore->modified, flag);
        EXPECT_EQ(e.GetWidth(), 320 + flag);
        EXPECT_EQ(e.GetHeight(), 240 + flag);
        EXPECT_EQ(e.GetShadows(), 1 - flag);
        ExpectParamsFollowMembers(e);
    }
}

} // namespace
