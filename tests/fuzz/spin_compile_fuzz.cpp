// The Spin compiler on whole sources: whatever the text, it compiles to an
// image the ROM's booter takes, or refuses with messages and no image. The
// input is the top object; every object it names is one small child.

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolchain/image/program_image.h"
#include "toolchain/spin/spin.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using owlet::fuzz::Require;

constexpr char kChild[] = "CON\n  K = 3\nVAR\n  long v\nPUB f(a) : r\n  r := a + v\nPUB g\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const owlet::spin::ObjectFinder child = [](const std::string& name, const std::string&,
                                             owlet::spin::SourceFile& file, std::string&) {
    file = {"child:" + name, name + ".spin", kChild};
    return true;
  };
  const owlet::spin::Compiled compiled = owlet::spin::CompileProgram({"top", "top.spin", source}, child);
  if (compiled.ok()) {
    std::string error;
    Require(owlet::image::CheckProgramImage(compiled.binary, owlet::image::ImageKind::kBinary, error).has_value(),
            "a compiled program is an image the booter takes: " + error);
  } else {
    Require(compiled.binary.empty(), "a refused program has no image");
    for (const owlet::front::Diagnostic& d : compiled.errors)
      Require(d.line >= 0 && !d.message.empty() && !d.file.empty(), "an error says where and why");
  }
  owlet::front::FormatDiagnostics(compiled.errors);
  return 0;
}
