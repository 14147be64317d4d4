// SPDX-License-Identifier: GPL-3.0-or-later
// DAT blocks: PASM with every condition and effect, local labels and a
// subroutine with its _ret, data of mixed sizes with size overrides, counts
// and strings, labels alone on their lines and on org and res lines, org,
// res and fit. The writer keeps the layout's position as the reference
// compiler lays it out (a res or an org after data that ends off a long pads
// to the long first), so it uses as cog addresses only the labels that have
// one, and writes fit limits the code meets.
#include <string>

#include "tests/toolchain/random_spin/object_writer.h"

namespace owlet::random_spin {
namespace {

constexpr int kLabelColumn = 14;

std::string Labelled(const std::string& label, const std::string& rest) {
  std::string line = label;
  line.resize(label.size() < kLabelColumn ? kLabelColumn : label.size() + 1, ' ');
  return line + rest;
}

struct Mnemonic {
  const char* name;
  int operands;  // 2: d, s; 1: d alone (the hub operations); 0: none; -1: s alone (jumps)
};

const Mnemonic kMnemonics[] = {
    {"mov", 2},     {"add", 2},     {"sub", 2},     {"cmp", 2},     {"and", 2},     {"andn", 2},   {"or", 2},
    {"xor", 2},     {"shl", 2},     {"shr", 2},     {"sar", 2},     {"rol", 2},     {"ror", 2},    {"rcl", 2},
    {"rcr", 2},     {"rev", 2},     {"mins", 2},    {"maxs", 2},    {"min", 2},     {"max", 2},    {"movs", 2},
    {"movd", 2},    {"movi", 2},    {"test", 2},    {"testn", 2},   {"muxc", 2},    {"muxnc", 2},  {"muxz", 2},
    {"muxnz", 2},   {"addabs", 2},  {"subabs", 2},  {"sumc", 2},    {"sumnc", 2},   {"sumz", 2},   {"sumnz", 2},
    {"neg", 2},     {"abs", 2},     {"absneg", 2},  {"negc", 2},    {"negnc", 2},   {"negz", 2},   {"negnz", 2},
    {"cmps", 2},    {"cmpsx", 2},   {"addx", 2},    {"subx", 2},    {"cmpx", 2},    {"adds", 2},   {"subs", 2},
    {"addsx", 2},   {"subsx", 2},   {"cmpsub", 2},  {"djnz", 2},    {"tjnz", 2},    {"tjz", 2},    {"waitpeq", 2},
    {"waitpne", 2}, {"waitcnt", 2}, {"waitvid", 2}, {"rdbyte", 2},  {"rdword", 2},  {"rdlong", 2}, {"wrbyte", 2},
    {"wrword", 2},  {"wrlong", 2},  {"jmpret", 2},  {"cogid", 1},   {"coginit", 1}, {"cogstop", 1}, {"locknew", 1},
    {"lockret", 1}, {"lockset", 1}, {"lockclr", 1}, {"clkset", 1},  {"nop", 0},     {"jmp", -1},
};

const char* const kConditions[] = {
    "if_always", "if_never", "if_e",     "if_ne",       "if_a",        "if_b",        "if_ae",       "if_be",
    "if_c",      "if_nc",    "if_z",     "if_nz",       "if_c_eq_z",   "if_c_ne_z",   "if_c_and_z",  "if_c_and_nz",
    "if_nc_and_z", "if_nc_and_nz", "if_c_or_z", "if_c_or_nz", "if_nc_or_z", "if_nc_or_nz", "if_z_eq_c", "if_z_ne_c",
    "if_z_and_c", "if_z_and_nc", "if_nz_and_c", "if_nz_and_nc", "if_z_or_c", "if_z_or_nc", "if_nz_or_c",
    "if_nz_or_nc"};

// The hub's reads and writes take the first three alone: their R tells them apart.
const char* const kEffects[] = {"wz", "wc", "wz, wc", "wr", "nr", "wz, nr", "wc, wr", "wz, wc, nr", "wc, nr", "wz, wr"};
constexpr uint32_t kMemoryEffects = 3;

const char* const kSpecial[] = {"par", "cnt", "ina", "outa", "dira", "ctra", "frqa", "phsa", "vcfg", "vscl"};

}  // namespace

std::string ObjectWriter::NewLabel() { return "d" + std::to_string(nextLabel_++); }

// An org: what comes after it counts from its value. Data that ends off a
// long is padded first, and the padding is not in the new org; a label on
// the line names the place before it.
void ObjectWriter::Org(const std::string& label) {
  if (!label.empty()) labels_.push_back({label, hub_ % 4 == 0});
  const uint32_t origin = r_.Chance(60) ? 0 : r_.Below(64);
  Align(4);
  org_ = static_cast<int>(origin);
  orgHub_ = hub_;
  reserved_ = 0;
  Line(0, Labelled(label, origin == 0 && r_.Chance(50) ? "org" : "org     " + std::to_string(origin)));
}

// byte/word/long data aligns to its size; the pad bytes are data too.
void ObjectWriter::Align(int size) { hub_ = (hub_ + size - 1) / size * size; }

void ObjectWriter::Dat() {
  Line(0, "DAT");
  // The registers the code names are declared at the end, as PASM is written.
  std::vector<std::string> registers;
  const uint32_t count = 2 + r_.Below(4);
  for (uint32_t i = 0; i < count; ++i) registers.push_back("d" + std::to_string(nextLabel_++));
  const bool reserve = r_.Chance(60);  // the last register is res
  for (size_t i = 0; i < registers.size(); ++i) labels_.push_back({registers[i], true, !reserve || i + 1 < count});
  const size_t codeStart = codeLabels_.size();

  if (r_.Chance(70)) {
    const std::string label = r_.Chance(20) ? NewLabel() : "";
    Org(label);
  }
  const uint32_t items = 3 + r_.Below(14);
  for (uint32_t i = 0; i < items; ++i) {
    const uint32_t kind = r_.Below(20);
    std::string label;
    if (r_.Chance(35)) label = NewLabel();
    if (kind < 9) {
      DatInstruction(label);
    } else if (kind < 15) {
      DatData(label);
    } else if (kind == 15) {
      // A label alone stands where it is, whatever comes on the next line
      // (another org too).
      const std::string alone = NewLabel();
      labels_.push_back({alone, hub_ % 4 == 0});
      Line(0, alone);
      if (r_.Chance(30)) Org("");
    } else if (kind == 16 && codeLabels_.size() > codeStart) {
      // A local loop after an ordinary label, a djnz back to it.
      Align(4);
      const std::string local = ":loop" + std::to_string(nextLabel_++);
      const std::string counter = registers[r_.Below(static_cast<uint32_t>(registers.size()))];
      Line(0, Labelled(local, "add     " + counter + ", #1"));
      const std::string cond = r_.Chance(50) ? "" : std::string(kConditions[r_.Below(32)]) + " ";
      Line(0, Labelled("", cond + "djnz    " + counter + ", #" + local));
      hub_ += 8;
    } else if (kind == 17) {
      // A subroutine and its call.
      Align(4);
      const std::string name = "s" + std::to_string(nextLabel_++);
      Line(0, Labelled("", "call    #" + name));
      Line(0, Labelled(name, "mov     " + registers[0] + ", #" + std::to_string(r_.Below(512))));
      Line(0, Labelled(name + "_ret", "ret"));
      labels_.push_back({name, true});
      codeLabels_.push_back(name);
      hub_ += 12;
    } else if (kind == 18) {
      const uint32_t limit = 496 - r_.Below(8);
      const int cog = org_ + (((hub_ + 3) & ~3) - orgHub_) / 4 + reserved_;
      if (cog <= static_cast<int>(limit)) Line(0, r_.Chance(50) ? "              fit" : "              fit     " + std::to_string(limit));
    } else {
      const std::string bytes = r_.Chance(50) ? "AB" : std::string("\x01\x02\x03", 3);
      if (!r_.Chance(5)) {
        DatData(label);
        continue;
      }
      // Included bytes, from a file beside the source.
      const std::string name = face_.file + "_" + std::to_string(nextLabel_++) + ".bin";
      extras_.push_back({name, bytes});
      if (!label.empty()) labels_.push_back({label, hub_ % 4 == 0});
      Line(0, Labelled(label, "file    \"" + name + "\""));
      hub_ += static_cast<int>(bytes.size());
    }
  }
  // The registers: longs with values, then space reserved.
  for (size_t i = 0; i < registers.size(); ++i) {
    if (i + 1 == registers.size() && reserve) {
      const uint32_t longs = 1 + r_.Below(4);
      Align(4);  // res pads to the long, as org does
      Line(0, Labelled(registers[i], "res     " + std::to_string(longs)));
      reserved_ += static_cast<int>(longs);
      continue;
    }
    Align(4);
    const std::string value = ConstExpr(1);
    Line(0, Labelled(registers[i], "long    " + value));
    hub_ += 4;
  }
  if (r_.Chance(30)) Line(0, "              fit");
  for (const DatLabel& l : labels_)
    if (l.inHub) hubLabels_.push_back(l.name);
}

void ObjectWriter::DatData(const std::string& label) {
  static const char* const kSizes[] = {"byte", "word", "long"};
  const uint32_t sizeIndex = r_.Below(3);
  const int size = 1 << sizeIndex;
  Align(size);
  if (!label.empty()) labels_.push_back({label, hub_ % 4 == 0});
  std::string line = std::string(kSizes[sizeIndex]) + "    ";
  const uint32_t values = r_.Below(5);
  if (values == 0) return Line(0, Labelled(label, kSizes[sizeIndex]));  // aligns only
  int itemSize = size;
  for (uint32_t i = 0; i < values; ++i) {
    if (i > 0) line += ", ";
    if (r_.Chance(15) && sizeIndex < 2) {
      // A size override, never smaller than the directive's size; it holds
      // for the rest of the list.
      const uint32_t larger = sizeIndex + r_.Below(3 - sizeIndex);
      itemSize = 1 << larger;
      line += std::string(kSizes[larger]) + " ";
    }
    const uint32_t kind = r_.Below(10);
    if (kind == 0 && itemSize == 1) {
      line += "\"hi\"";
      hub_ += 2;
      continue;
    }
    std::string value;
    if (kind == 1 && !labels_.empty()) {
      value = "@" + labels_[r_.Below(static_cast<uint32_t>(labels_.size()))].name;
    } else if (kind == 2 && itemSize == 4) {
      value = r_.Chance(50) ? FloatLiteral() : "-" + FloatLiteral();
    } else if (kind == 3) {
      value = "$";
      if (hub_ % 4 != 0) value = "0";  // only a long has a cog address
    } else if (kind == 4 && !codeLabels_.empty()) {
      value = codeLabels_[r_.Below(static_cast<uint32_t>(codeLabels_.size()))];
    } else if (kind == 5) {
      const std::string literal = IntLiteral();
      value = r_.Chance(1) ? "+" + literal : "-" + literal;
    } else {
      value = ConstExpr(1);
    }
    line += value;
    if (r_.Chance(15)) {
      // Long byte tables put later labels past a byte's offsets.
      const uint32_t repeat = itemSize == 1 && r_.Chance(30) ? 1 + r_.Below(120) : 1 + r_.Below(4);
      line += "[" + std::to_string(repeat) + "]";
      hub_ += itemSize * static_cast<int>(repeat);
    } else {
      hub_ += itemSize;
    }
  }
  Line(0, Labelled(label, line));
}

void ObjectWriter::DatInstruction(const std::string& label) {
  Align(4);
  if (!label.empty()) {
    labels_.push_back({label, true});
    codeLabels_.push_back(label);
  }
  const Mnemonic& m = kMnemonics[r_.Below(sizeof kMnemonics / sizeof kMnemonics[0])];
  std::string line;
  const std::string name = m.name;
  if (name != "nop" && r_.Chance(25)) line = std::string(kConditions[r_.Below(32)]) + " ";
  line += name;
  line.resize(line.size() < 8 ? 8 : line.size() + 1, ' ');
  if (m.operands == 2) {
    const std::string d = CogOperand(false);
    const std::string s = CogOperand(true);
    line += d + ", " + s;
  } else if (m.operands == 1) {
    line += CogOperand(false);
  } else if (m.operands == -1) {
    line += CogOperand(true);
  }
  const bool memory = name.rfind("rd", 0) == 0 || name.rfind("wr", 0) == 0;
  const uint32_t effects = memory ? kMemoryEffects : sizeof kEffects / sizeof kEffects[0];
  if (name != "nop" && r_.Chance(30)) line += "  " + std::string(kEffects[r_.Below(effects)]);
  Line(0, Labelled(label, line));
  hub_ += 4;
}

// A register by its label or its name, or (as a source) a literal of 9 bits.
std::string ObjectWriter::CogOperand(bool source) {
  const uint32_t kind = r_.Below(10);
  if (source && kind < 4) {
    switch (kind) {
      case 0: return "#" + std::to_string(r_.Below(512));
      case 1: {
        const std::string value = ConstExpr(1);
        return "#(" + value + ") & $1FF";
      }
      case 2:
        if (!codeLabels_.empty()) return "#" + codeLabels_[r_.Below(static_cast<uint32_t>(codeLabels_.size()))];
        return "#$";
      default: return "#" + std::to_string(r_.Below(32));
    }
  }
  if (kind < 6) {
    std::vector<std::string> registers;
    for (const DatLabel& l : labels_)
      if (l.longAligned) registers.push_back(l.name);
    if (!registers.empty()) return registers[r_.Below(static_cast<uint32_t>(registers.size()))];
  }
  return kSpecial[r_.Below(sizeof kSpecial / sizeof kSpecial[0])];
}

}  // namespace owlet::random_spin
