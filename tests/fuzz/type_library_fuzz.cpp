// The type library's IDL parser on any text; what it accepts is entered in a registry and removed.
#include <cstdint>
#include <string>
#include <string_view>

#include "registration/registry_key.h"
#include "registration/type_library.h"
#include "tests/fuzz/fuzz_input.h"

using namespace orvane::registration;
using orvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view idl(reinterpret_cast<const char*>(data), size);
  TypeLibrary library;
  std::string error;
  if (!ParseTypeLibrary(idl, &library, &error)) {
    Require(!error.empty(), "a refusal says why");
    return 0;
  }
  RegistryKey root;
  WriteTypeLibRegistration(root, library, "/usr/lib/libVarnock.so");
  RemoveTypeLibRegistration(root, library);
  return 0;
}
