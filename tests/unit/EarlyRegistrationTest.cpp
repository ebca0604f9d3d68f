#include <gtest/gtest.h>

#include "app/Listeners.h"

namespace {

int EARLY_PRESSES = 0;

// Registers while the program's static objects are built: in this test binary its initialiser
// runs before those of the listener lists' own file.
struct EarlyRegistration {
    EarlyRegistration()
    {
        addKeyPressListener([](int, int, int) { ++EARLY_PRESSES; });
    }
};

const EarlyRegistration EARLY_REGISTRATION;

} // namespace

TEST(EarlyRegistrationTest, ListenerAddedByAStaticObjectOfAnotherFileIsDispatched)
{
    const int before = EARLY_PRESSES;
    dispatchKeyPress(65, 0, 0);
    EXPECT_EQ(EARLY_PRESSES, before + 1);
}
