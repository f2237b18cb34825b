// Ending the process at once: the end hook runs, the status is 0, and in the sanitizer build
// the leak check still runs before the exit that skips it.
#include "platform/process_end.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LeakChecked = true;
#else
constexpr bool LeakChecked = false;
#endif
#else
constexpr bool LeakChecked = false;
#endif

void SayBye() { std::fputs("bye", stderr); }

// A block no pointer leads to any more; kept out of line so that no register holds it.
[[gnu::noinline]] void Leak() {
  void* volatile block = std::malloc(4096);
  static_cast<void>(block);
}

TEST(ProcessEnd, RunsTheHookAndExitsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        gfx::SetProcessEndHook(SayBye);
        gfx::EndProcessNow();
      },
      ::testing::ExitedWithCode(0), "bye");
}

TEST(ProcessEnd, LeakFoundAtTheEndFailsTheSanitizerBuild) {
  if (!LeakChecked) GTEST_SKIP() << "not a sanitizer build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Leak();
        gfx::EndProcessNow();
      },
      [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
      "LeakSanitizer: detected memory leaks");
}

}  // namespace
