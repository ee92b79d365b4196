/*
 * Checks that Init returns 1 and zeroes the wireframe flag from three starting values.
 */
#include <gtest/gtest.h>

#include "wxc.h"

TEST(App, InitAnswersOneAndClearsTheWireframeFlag)
{
    for (int32_t before : {0, 1, -7})
    {
        app.m_wireframe = before;
        EXPECT_EQ(app.Init(), 1);
        EXPECT_EQ(app.m_wireframe, 0) << "from " << before;
    }
}
