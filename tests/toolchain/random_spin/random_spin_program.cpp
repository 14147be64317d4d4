// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/random_spin/random_spin_program.h"

#include "tests/toolchain/random_spin/object_writer.h"

namespace owlet::random_spin {
namespace {

// Writes one object and its included files into files; returns its face.
ObjectFace WriteObject(Random& r, const std::string& name, bool top, std::vector<Child> children,
                       std::vector<ProgramFile>& files) {
  // One writer gives the source, the extra files and the face, so all three describe the same
  // object.
  ObjectWriter writer(r, name, top, std::move(children));
  const std::string source = writer.Write();
  files.push_back({name + ".spin", source});
  for (const ExtraFile& extra : writer.Extras()) files.push_back({extra.name, extra.bytes});
  return writer.Face();
}

}  // namespace

// Every choice comes from one Random in a fixed sequence, so an added, dropped or moved draw
// changes what follows it for the same seed. The top object is written last because it needs the
// faces of its children.
std::vector<ProgramFile> RandomSpinProgram(uint64_t seed) {
  Random r(seed);
  std::vector<ProgramFile> files;
  std::vector<Child> children;
  const uint32_t count = r.Below(3);
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<Child> grandchildren;
    // The index test comes first: children[0] exists by then, and the other rounds spend no draw
    // here.
    if (i == 1 && r.Chance(40)) grandchildren.push_back({"o0", 0, children[0].face});
    const std::string name = "child" + std::to_string(i);
    ObjectFace face = WriteObject(r, name, false, std::move(grandchildren), files);
    const int array = r.Chance(30) ? static_cast<int>(2 + r.Below(3)) : 0;
    children.push_back({"o" + std::to_string(i), array, std::move(face)});
  }
  WriteObject(r, "top", true, std::move(children), files);
  return files;
}

}  // namespace owlet::random_spin
