// The libFuzzer entry of one harness, named at compile time
// (QY_FUZZ_TARGET); scripts/fuzz builds one program a harness.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qy::fuzz::Harness harness = qy::fuzz::Find(QY_FUZZ_TARGET);
  if (!harness) qy::fuzz::Broken("the harness " QY_FUZZ_TARGET " exists", "", "missing", QY_FUZZ_TARGET);
  harness(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
