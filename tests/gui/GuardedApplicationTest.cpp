/*
 * Runs callables through DeliverGuarded and checks that a true result is passed on, while a thrown
 * exception turns into false plus an error box, read back from the scripted dialogs.
 */
#include "gui/toolkit/GuardedApplication.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace tessaly::gui;

TEST(GuardedApplication, EscapingExceptionsBecomeAnErrorBoxAndTheProgramGoesOn) {
  tessaly::gui::testing::ScriptedDialogs dialogs;
  EXPECT_TRUE(DeliverGuarded([] { return true; }));
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::bad_alloc(); }));
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("disk gone"); }));
  // An int carries no message, so the general text is expected.
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw 42; }));
  EXPECT_EQ(dialogs.Texts(), (QStringList{"Out of memory.", "disk gone", "Unexpected error."}));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].kind, tessaly::gui::testing::ScriptedDialogs::Kind::Error);
}
