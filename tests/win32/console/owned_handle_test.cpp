// A handle owned by OwnedHandle is closed exactly once: at the end of its owner's scope, by the
// owner it was moved to, or never when given up with release().
#include "services/platform/win32/owned_handle.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vornel {
namespace {

HANDLE new_event() {
  return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

bool is_open(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

TEST(OwnedHandleTest, EachHandleIsClosedOnceByItsLastOwner) {
  HANDLE raw = new_event();
  ASSERT_NE(raw, nullptr);
  {
    OwnedHandle first(raw);
    OwnedHandle second(std::move(first));
    EXPECT_FALSE(first.usable());  // NOLINT(bugprone-use-after-move): moved from, on purpose
    OwnedHandle third;
    third = std::move(second);
    EXPECT_TRUE(is_open(raw));
  }
  EXPECT_FALSE(is_open(raw));
}

TEST(OwnedHandleTest, AHandleGivenUpStaysOpenAndAReplacedOneIsClosed) {
  HANDLE kept = new_event();
  HANDLE replaced = new_event();
  {
    OwnedHandle owner(replaced);
    owner = OwnedHandle(kept);
    EXPECT_FALSE(is_open(replaced));
    EXPECT_EQ(owner.release(), kept);
  }
  EXPECT_TRUE(is_open(kept));
  CloseHandle(kept);
}

TEST(OwnedHandleTest, AFailedOpenOwnsNothing) {
  const OwnedHandle none(CreateFileW(L"Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(none.usable());
  EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
}  // namespace vornel
