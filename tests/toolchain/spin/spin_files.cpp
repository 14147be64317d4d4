/*
 * Compiles Spin sources held in memory and picks apart the images that come out. A compile starts
 * from the top source, and a finder serves its children from the same map. Fixtures come from disk
 * as raw bytes, to be compiled or compared with an image.
 */
#include "tests/toolchain/spin/spin_files.h"

#include <fstream>
#include <sstream>

#include "toolchain/image/image_header.h"

namespace owlet::spin::test {

// The top file must be in the map, or at() throws.
Compiled CompileFiles(const Files& files, const std::string& top) {
  const ObjectFinder find = [&files](const std::string& name, const std::string&, SourceFile& file,
                                     std::string& error) {
    // "child" becomes "child.spin". The length test also keeps size() - 5 from wrapping on short
    // names.
    const std::string fileName = name.size() > 5 && name.substr(name.size() - 5) == ".spin" ? name : name + ".spin";
    auto it = files.find(fileName);
    if (it == files.end()) {
      error = "no object \"" + name + "\"";
      return false;
    }
    file = {fileName, fileName, it->second};
    return true;
  };
  return CompileProgram({top, top, files.at(top)}, find);
}

// Binary mode keeps UTF-16 sources and images unchanged. A file that cannot be opened gives an
// empty string.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string BootFixture(const std::string& name) { return ReadFileBytes(std::string(OWLET_FIXTURES) + "/boot/" + name); }

// Low byte first: 30 00 gives 48. Both bytes must lie inside the vector.
uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The caller gives the exact code length; the byte just after it must be 0x32, and no search is
// made.
std::vector<uint8_t> FirstMethodCode(const std::vector<uint8_t>& image, size_t length) {
  const size_t start = image::ReadImageHeader(image).pcurr;
  if (start + length >= image.size() || image[start + length] != 0x32) return {};
  return {image.begin() + static_cast<std::ptrdiff_t>(start),
          image.begin() + static_cast<std::ptrdiff_t>(start + length)};
}

// Whitespace of any width parts the pairs, so extra spaces can group them.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

}  // namespace owlet::spin::test
