// The type library's IDL text, compiled in from registration/KernelLib.idl by the build.
#include "registration/type_library.h"

namespace orvane::registration {
namespace {

const unsigned char kKernelLibIdl[] = {
#include "registration/KernelLib.inc"
};

}  // namespace

std::string_view KernelLibResource() {
  return {reinterpret_cast<const char*>(kKernelLibIdl), sizeof kKernelLibIdl};
}

}  // namespace orvane::registration
