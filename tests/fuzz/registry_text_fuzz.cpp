// The registry store's text parser on any text: what it accepts formats back to text that parses
// to the same tree and formats to itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "registration/registry_text.h"
#include "tests/fuzz/fuzz_input.h"

using namespace orvane::registration;
using orvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryKey root;
  std::string error;
  if (!ParseRegistry(text, &root, &error)) {
    Require(!error.empty(), "a refusal says why");
    Require(root == RegistryKey(), "a refused text leaves the tree empty");
    return 0;
  }
  const std::string formatted = FormatRegistry(root);
  RegistryKey again;
  Require(ParseRegistry(formatted, &again, &error), "formatted text parses");
  Require(again == root, "formatted text gives the same tree");
  Require(FormatRegistry(again) == formatted, "formatting is stable");
  return 0;
}
