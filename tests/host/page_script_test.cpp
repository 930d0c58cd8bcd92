// The page script calls the control's members by number: the numbers it names are the control's.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "registration/identity.h"

namespace orvane {
namespace {

TEST(PageScript, NamesTheDispatchIdsTheControlAnswers) {
  std::ifstream file(ORVANE_SOURCE_DIR "/host/page_bridge.js");
  std::stringstream text;
  text << file.rdbuf();
  const std::string script = text.str();
  ASSERT_FALSE(script.empty());
  const struct {
    const char* name;
    int id;
  } members[] = {{"DISPID_SEND_KEY", registration::kDispIdSendKey}, {"DISPID_PRINT", registration::kDispIdPrint}};
  for (const auto& member : members) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(script, found, std::regex(std::string("var ") + member.name + " = (\\d+);")))
        << member.name;
    EXPECT_EQ(std::stoi(found[1]), member.id) << member.name;
  }
  // Calls go by those names, never by a bare number.
  EXPECT_FALSE(std::regex_search(script, std::regex("invoke\\(index, \\d")));
}

}  // namespace
}  // namespace orvane
