#include "host/startup.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Startup, NamesTheLibraryInEachFailure) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"libNoSuchControlLibrary.so", "Failed to find DLL:libNoSuchControlLibrary.so"},
      {"libm.so.6", "Failed to load DLL:libm.so.6"},  // found, but no registration entry point
      {"libFailingRegistration.so", "Failed to register libFailingRegistration.so"},
  };
  for (const Case& c : cases) {
    ControlLibrary library;
    EXPECT_EQ(LoadAndRegister(library, QString::fromLatin1(c.file)).toStdString(), c.message);
  }
}

}  // namespace
}  // namespace orvane
