// The main of every test program: the test world first (test_world.h), then
// GoogleTest and GoogleMock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "utilities/testing/test_world.h"

int main(int argc, char** argv)
{
    halvex::test_support::EnterTestWorld();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
