#pragma once
// Spin programs for the compiler's tests: sources held in memory by name,
// as the compiler's object finder serves them, and what to read out of
// the image it makes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolchain/spin/spin.h"

namespace owlet::spin::test {

// Files by name ("top.spin"); an OBJ line's "child" finds "child.spin".
using Files = std::map<std::string, std::string>;

Compiled CompileFiles(const Files& files, const std::string& top);

// The whole file of tests/fixtures/boot, or of a path.
std::string ReadFileBytes(const std::string& path);
std::string BootFixture(const std::string& name);

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at);

// The bytes of the first method, from the header's pcurr to its closing
// return (0x32), which is left out; empty when there is no such return
// within limit bytes.
std::vector<uint8_t> FirstMethodCode(const std::vector<uint8_t>& image, size_t length);

// "35 C0 38 64": bytes written as hexadecimal pairs.
std::vector<uint8_t> Hex(const std::string& text);

}  // namespace owlet::spin::test
