/*
 * Checks the two steps that decide whether the browser engine's log is shown: TakeEngineNotices
 * draws an EngineNotices value from the arguments and ORVANE_VERBOSE, and ApplyEngineNotices
 * carries such a value into QTWEBENGINE_CHROMIUM_FLAGS. Both work through the process environment,
 * so each table row sets or unsets its variable before the call. Each test unsets it again at the
 * end, or the last row's value would reach later tests.
 */
#include "host/engine_notices.h"

#include <QByteArray>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(EngineNotices, QuietUnlessAskedForAndTheOptionIsTakenOut) {
  struct Case {
    const char* variable;  // ORVANE_VERBOSE; nullptr when unset
    std::vector<std::string> arguments;
    EngineNotices expected;
    std::vector<std::string> left;
  };
  // The option counts only as a whole word, wherever it stands, and a variable set to 0 is as
  // quiet as an unset one.
  const Case cases[] = {
      {nullptr, {"trovik"}, EngineNotices::kQuiet, {"trovik"}},
      {nullptr, {"trovik", "--verbose"}, EngineNotices::kShown, {"trovik"}},
      {nullptr, {"trovik", "-style", "fusion", "--verbose", "--other"}, EngineNotices::kShown,
       {"trovik", "-style", "fusion", "--other"}},
      {nullptr, {"trovik", "--verbosely"}, EngineNotices::kQuiet, {"trovik", "--verbosely"}},
      {"1", {"trovik"}, EngineNotices::kShown, {"trovik"}},
      {"0", {"trovik"}, EngineNotices::kQuiet, {"trovik"}},
      {"", {"trovik"}, EngineNotices::kQuiet, {"trovik"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " ORVANE_VERBOSE=" + (c.variable ? c.variable : "(unset)"));
    if (c.variable)
      qputenv("ORVANE_VERBOSE", c.variable);
    else
      qunsetenv("ORVANE_VERBOSE");
    // A writable copy, since argv takes plain char pointers; storage must not grow once they are
    // taken, or they would dangle.
    std::vector<std::string> storage = c.arguments;
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    // Not counted in argc, as in main. Taking an option out must move this null down too: for
    // "trovik --verbose" argc goes from 2 to 1 and argv[1] must be null.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    EXPECT_EQ(TakeEngineNotices(argc, argv.data()), c.expected);
    // Stops here on a wrong count, which could send the loop below past the end of c.left.
    ASSERT_EQ(argc, static_cast<int>(c.left.size()));
    for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]);
    EXPECT_EQ(argv[argc], nullptr);
  }
  qunsetenv("ORVANE_VERBOSE");
}

TEST(EngineNotices, QuietEngineLogKeepsTheUsersFlagsAndChoice) {
  struct Case {
    const char* flags;  // QTWEBENGINE_CHROMIUM_FLAGS before; nullptr when unset
    EngineNotices notices;
    const char* after;
  };
  // The quiet level is appended after the user's flags, but a level already among them stays as it
  // is, with no second one added.
  const Case cases[] = {
      {nullptr, EngineNotices::kQuiet, "--log-level=3"},
      {"--disable-gpu", EngineNotices::kQuiet, "--disable-gpu --log-level=3"},
      {"--log-level=0", EngineNotices::kQuiet, "--log-level=0"},
      {"--disable-gpu", EngineNotices::kShown, "--disable-gpu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags ? c.flags : "(unset)");
    if (c.flags)
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
    else
      qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    ApplyEngineNotices(c.notices);
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.after));
  }
  qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

}  // namespace
}  // namespace orvane
