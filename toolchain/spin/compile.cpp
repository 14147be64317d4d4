// The program: every object compiled once (a file named by several OBJ
// lines, or by several objects, is one object), then laid out as the
// compiler does (object_layout.h); the variables of each instance after
// its parent's; the image header, which starts the top object's first PUB
// method.

#include <algorithm>
#include <map>
#include <memory>

#include "p8x32a/memory.h"
#include "toolchain/front/file_names.h"
#include "toolchain/image/clock_mode.h"
#include "toolchain/image/image_header.h"
#include "toolchain/image/program_image.h"
#include "toolchain/front/source.h"
#include "toolchain/spin/object_compiler.h"
#include "toolchain/spin/object_layout.h"
#include "toolchain/spin/spin.h"

namespace owlet::spin {
namespace {

// What the reference compiler writes for a program that names no clock.
constexpr uint32_t kRcFastHz = 12'000'000;
constexpr uint8_t kRcFastMode = 0x00;
// _clkmode names whose clock needs _xinfreq or _clkfreq: a crystal or an
// input.
constexpr int64_t kExternalSources = 0x03C;

// The objects in a chain, each naming the next, from the top: the reference
// compiler's limit, which also bounds the compiler's recursion.
constexpr size_t kMostNesting = 16;

class ProgramCompiler {
public:
  ProgramCompiler(const ObjectFinder& find, const DataFileFinder& dataFiles) : find_(find), dataFiles_(dataFiles) {}

  Compiled Run(const SourceFile& top) {
    Compiled result;
    const CompiledObject* object = Compile(top);
    if (object && errors_.empty()) Image(*object, result.binary);
    result.errors = std::move(errors_);
    return result;
  }

private:
  void Error(const std::string& file, int line, std::string message) {
    errors_.push_back({file, line, std::move(message)});
  }

  const CompiledObject* Compile(const SourceFile& file) {
    if (auto it = compiled_.find(file.key); it != compiled_.end()) return it->second.get();
    chain_.push_back(file.key);
    auto object = std::make_unique<CompiledObject>();
    ChildCompiler children = [this, &file](const std::string& name, int line) -> const CompiledObject* {
      if (const std::optional<char> c = front::ForbiddenFileNameCharacter(name)) {
        Error(file.shown, line,
              "object \"" + name + "\": a file's name holds no '" + std::string(1, *c) + "' (no folders)");
        return nullptr;
      }
      if (chain_.size() >= kMostNesting) {
        Error(file.shown, line,
              "object \"" + name + "\": object nesting exceeds the limit of " + std::to_string(kMostNesting) + " levels");
        return nullptr;
      }
      SourceFile child;
      std::string error;
      if (!find_(name, file.key, child, error)) {
        Error(file.shown, line, error);
        return nullptr;
      }
      if (std::find(chain_.begin(), chain_.end(), child.key) != chain_.end()) {
        Error(file.shown, line, "object \"" + name + "\" includes itself");
        return nullptr;
      }
      const size_t before = errors_.size();
      const CompiledObject* c = Compile(child);
      return errors_.size() == before ? c : nullptr;
    };
    CompileObject(file, children, dataFiles_, *object, errors_);
    chain_.pop_back();
    return (compiled_[file.key] = std::move(object)).get();
  }

  // The line of a constant of the top object, 0 when it has none.
  static int LineOf(const CompiledObject& top, const char* name) {
    auto it = top.program.names.find(name);
    return it == top.program.names.end() ? 0 : it->second.line;
  }

  // The clock from _clkmode with _xinfreq or _clkfreq; RCFAST when the
  // program names none. The frequency is kept in 32 bits, as the reference
  // compiler keeps it (past 4 GHz it wraps; 0 and negative ones pass).
  bool Clock(const CompiledObject& top, uint32_t& hz, uint8_t& mode) {
    const pasm::Program& p = top.program;
    const int xin = LineOf(top, "_XINFREQ"), freq = LineOf(top, "_CLKFREQ"), clkmode = LineOf(top, "_CLKMODE");
    const int given = xin > 0 ? xin : freq;
    if (p.clockMode < 0) {
      if (given > 0) {
        Error(top.shown, given, "_xinfreq or _clkfreq needs _clkmode");
        return false;
      }
      hz = kRcFastHz;
      mode = kRcFastMode;
      return true;
    }
    const std::optional<uint8_t> byte = image::ClockModeByte(p.clockMode);
    if (!byte) {
      Error(top.shown, clkmode, "_clkmode names no clock of the chip (one source such as XTAL1, at most one PLL)");
      return false;
    }
    if (xin > 0 && freq > 0) {
      Error(top.shown, std::max(xin, freq), "give _xinfreq or _clkfreq, not both");
      return false;
    }
    const bool external = (p.clockMode & kExternalSources) != 0;
    if (external && given == 0) {
      Error(top.shown, clkmode, "_clkmode with a crystal or an input needs _xinfreq or _clkfreq");
      return false;
    }
    if (!external && given > 0) {
      Error(top.shown, given, "_xinfreq or _clkfreq does not go with RCFAST or RCSLOW");
      return false;
    }
    hz = static_cast<uint32_t>(p.clockHz);
    mode = *byte;
    return true;
  }

  // Longs the program keeps free above its stack: _stack and _free.
  uint32_t Reserved(const CompiledObject& top) {
    uint32_t longs = 0;
    for (const char* name : {"_STACK", "_FREE"}) {
      auto it = top.program.names.find(name);
      if (it != top.program.names.end() && !it->second.label) longs += it->second.value.bits;
    }
    return longs;
  }

  void Image(const CompiledObject& top, std::vector<uint8_t>& binary) {
    if (!top.hasPub) {
      Error(top.shown, 0, "the top object has no PUB method to start");
      return;
    }
    image::ImageHeader h;
    if (!Clock(top, h.clockHz, h.clockMode)) return;
    const std::vector<uint8_t> program = LinkObjects(top);
    const uint64_t vbase = image::kProgramBase + program.size();
    const uint64_t dbase = vbase + top.totalVarBytes + image::kStackFrameBytes;
    const uint64_t dcurr = dbase + top.firstFrameBytes;
    if (dcurr + uint64_t{p8x32a::kLongBytes} * Reserved(top) > image::kImageRamBytes) {
      const int line = std::max(LineOf(top, "_STACK"), LineOf(top, "_FREE"));
      Error(top.shown, line, "the program, its variables and its stack (_stack, _free) do not fit in 32 KB of hub RAM");
      return;
    }
    h.pbase = image::kProgramBase;
    h.vbase = static_cast<uint16_t>(vbase);
    h.dbase = static_cast<uint16_t>(dbase);
    h.pcurr = static_cast<uint16_t>(image::kProgramBase + top.firstStart);
    h.dcurr = static_cast<uint16_t>(dcurr);
    binary.assign(image::kImageHeaderBytes, 0);
    image::WriteImageHeader(h, binary);
    binary.insert(binary.end(), program.begin(), program.end());
    image::SealChecksum(binary);
  }

  const ObjectFinder& find_;
  const DataFileFinder& dataFiles_;
  std::map<std::string, std::unique_ptr<CompiledObject>> compiled_;
  std::vector<std::string> chain_;  // the objects being compiled, each naming the next
  std::vector<front::Diagnostic> errors_;
};

}  // namespace

Compiled CompileProgram(const SourceFile& top, const ObjectFinder& find, const DataFileFinder& dataFiles) {
  return ProgramCompiler(find, dataFiles).Run(top);
}

bool HasMethods(std::string_view fileBytes) {
  const front::Source source(fileBytes);
  return front::MethodCount(source.Lines()) > 0;
}

}  // namespace owlet::spin
