#pragma once
// Fixture files of the assembler tests (tests/fixtures/pasm).

#include <cstdint>
#include <string>
#include <vector>

namespace pasm_test {

// The whole file as bytes; fails the current test when it cannot be read.
std::string ReadFixture(const std::string& name);

std::vector<uint8_t> ReadFixtureBytes(const std::string& name);

// The little-endian long at a byte offset of an image.
uint32_t LongAt(const std::vector<uint8_t>& image, size_t offset);

}  // namespace pasm_test
