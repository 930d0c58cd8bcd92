/*
 * Runs LoadAndRegister on libraries given by file name, with the class registry in a temporary
 * data home, and checks the refused, registered and unregistered outcomes. The Startup it returns
 * then goes with the library to ControlServers, which gives a function from class id to library
 * path. The second test is one sequence: it registers, blocks the store, starts again unchanged,
 * then makes the registration stale and starts once more, each step relying on the store the last
 * one left.
 */
#include "host/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "registration/identity.h"
#include "registration/registry_store.h"
#include "tests/registration/temp_data_home.h"

namespace orvane {
namespace {

using registration::testing::ReadText;
using registration::testing::TempDataHome;
using registration::testing::WriteText;

TEST(Startup, RefusesNamingTheLibraryAndWhy) {
  struct Case {
    const char* file;
    const char* begins;
    // For the third row this is SELFREG_E_CLASS in hex, the code the failing library's
    // DllRegisterServer returns.
    const char* reason;
  };
  const Case cases[] = {
      {"libNoSuchControlLibrary.so", "Failed to find DLL:libNoSuchControlLibrary.so (", "cannot open shared object file"},
      {"libm.so.6", "Failed to load DLL:libm.so.6 (", "has no DllRegisterServer"},  // found, no entry point
      {"libFailingRegistration.so", "Failed to register libFailingRegistration.so", "0x80040201"},
  };
  TempDataHome home;
  for (const Case& c : cases) {
    // A fresh one for each row, so that nothing loaded for an earlier row can affect the next.
    ControlLibrary library;
    const Startup startup = LoadAndRegister(library, QString::fromLatin1(c.file));
    const std::string message = startup.message.toStdString();
    EXPECT_EQ(startup.outcome, Startup::Outcome::kRefused) << c.file;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(message.rfind(c.begins, 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// The store's lock file made a folder: no change can be written, by root either, while the store
// itself reads as before.
TEST(Startup, ACurrentRegistrationIsNotWrittenAndAnUnsavedOneStillStartsTheDevice) {
  TempDataHome home;
  const std::string store = home.StorePath();
  ControlLibrary library;
  ASSERT_EQ(LoadAndRegister(library, QStringLiteral("libVarnock.so")).outcome, Startup::Outcome::kRegistered);
  // The file has to go first, because create_directory does not replace a regular file.
  std::filesystem::remove(store + ".lock");
  std::filesystem::create_directory(store + ".lock");
  const std::string registered = ReadText(store);

  // The registration already matches, so this start needs no write and the blocked lock does not
  // matter.
  const Startup current = LoadAndRegister(library, QStringLiteral("libVarnock.so"));
  EXPECT_EQ(current.outcome, Startup::Outcome::kRegistered) << current.message.toStdString();
  EXPECT_EQ(current.message, QString());
  const std::string server = ControlServers(library, current)(registration::CLSID_OrvaneCtrl);
  // Compared in canonical form, as the registered path and the loaded one may spell the same file
  // differently.
  EXPECT_EQ(std::filesystem::canonical(server), std::filesystem::canonical(library.path()));

  // Registered from elsewhere since: this start has something to write and cannot.
  std::string moved = registered;
  // Each pass searches from the beginning, so the loop ends only because the replacement does not
  // itself contain the server's path.
  for (size_t at; (at = moved.find(server)) != std::string::npos;) moved.replace(at, server.size(), "/elsewhere/lib.so");
  WriteText(store, moved);
  const Startup unsaved = LoadAndRegister(library, QStringLiteral("libVarnock.so"));
  const std::string message = unsaved.message.toStdString();
  EXPECT_EQ(unsaved.outcome, Startup::Outcome::kUnregistered);
  EXPECT_NE(message.find("Failed to register libVarnock.so"), std::string::npos) << message;
  EXPECT_NE(message.find(store), std::string::npos) << message;
  // EISDIR is what opening a folder for writing gives, so the message must carry the system's own
  // reason as well as the store's path.
  EXPECT_NE(message.find(std::strerror(EISDIR)), std::string::npos) << message;
  // A failed save must leave the store exactly as it was, stale path included.
  EXPECT_EQ(ReadText(store), moved);
  // The page's control comes from the library loaded at start, not from the stale registration.
  EXPECT_EQ(ControlServers(library, unsaved)(registration::CLSID_OrvaneCtrl), library.path());
}

}  // namespace
}  // namespace orvane
