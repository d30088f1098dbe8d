#include "Sorvanta/Platform/SingleInstance.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <optional>

using namespace Sorvanta;

TEST(SingleInstance, ASecondCopyHandsOverAndGivesUp)
{
    Testing::TempHome home;
    std::optional<Platform::SingleInstance> first;
    first.emplace();
    ASSERT_TRUE(first->acquire());
    {
        QSignalSpy raised(&*first, &Platform::SingleInstance::raiseRequested);
        Platform::SingleInstance second;
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(raised.wait(5000));
    }
    // Once the first copy ends, the next start takes over.
    first.reset();
    Platform::SingleInstance third;
    EXPECT_TRUE(third.acquire());
}
