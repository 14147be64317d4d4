// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/verilog_chip.h"

#include <algorithm>

#include "Vdig.h"
#include "Vdig___024root.h"
#include "verilated.h"

namespace owlet::cosim {

// The fields of cog n as Verilator names them.
#define OWLET_COG(n, field) dig__DOT__coggen__BRA__##n##__KET____DOT__cog___DOT__##field
#define OWLET_COGS(field)                                                                   \
  {&root->OWLET_COG(0, field), &root->OWLET_COG(1, field), &root->OWLET_COG(2, field),     \
   &root->OWLET_COG(3, field), &root->OWLET_COG(4, field), &root->OWLET_COG(5, field),     \
   &root->OWLET_COG(6, field), &root->OWLET_COG(7, field)}

// The Verilated model and the handles on its memories and registers that
// dig.vlt makes reachable.
struct VerilogChip::Model {
  Model() : context(MakeContext()), top(context.get()), root(top.rootp) {}
  // Verilator takes down a model's scopes through the thread's current
  // context, which is the last one made: with a second model made since
  // (and gone), it would be another model's.
  ~Model() { Verilated::threadContextp(context.get()); }

  static std::unique_ptr<VerilatedContext> MakeContext() {
    auto context = std::make_unique<VerilatedContext>();
    context->randReset(0);  // what the design leaves unset starts at zero
    return context;
  }

  std::unique_ptr<VerilatedContext> context;
  Vdig top;
  Vdig___024root* root;

  std::array<VlWide<512>*, kCogs> cogRam = OWLET_COGS(cog_ram___DOT__r);
  std::array<SData*, kCogs> pc = OWLET_COGS(p);
  std::array<CData*, kCogs> run = OWLET_COGS(run);
};

VerilogChip::VerilogChip(const RomImage& rom) : rom_(rom) {}
VerilogChip::~VerilogChip() = default;

void VerilogChip::PowerUp(std::span<const uint8_t> hubRam) {
  model_ = std::make_unique<Model>();
  auto* root = model_->root;
  for (uint32_t k = 0; k < kRomLongs / 2; ++k) {
    root->dig__DOT__hub___DOT__hub_mem___DOT__rom_low[k] = rom_.longs[k];
    root->dig__DOT__hub___DOT__hub_mem___DOT__rom_high[k] = rom_.longs[kRomLongs / 2 + k];
  }
  for (uint32_t a = 0; a < hubRam.size() && a < kHubRamBytes; ++a) {
    uint8_t value = hubRam[a];
    switch (a & 3) {
      case 0: root->dig__DOT__hub___DOT__hub_mem___DOT__ram0[a / 4] = value; break;
      case 1: root->dig__DOT__hub___DOT__hub_mem___DOT__ram1[a / 4] = value; break;
      case 2: root->dig__DOT__hub___DOT__hub_mem___DOT__ram2[a / 4] = value; break;
      default: root->dig__DOT__hub___DOT__hub_mem___DOT__ram3[a / 4] = value; break;
    }
  }
  hub_.fill(0);
  std::copy_n(hubRam.begin(), std::min<size_t>(hubRam.size(), kHubRamBytes), hub_.begin());
  Vdig& top = model_->top;
  top.clk_cog = 0;
  top.clk_pll = 0;
  top.nres = 1;
  top.eval();
  Reset();
  clock_ = 0;
  FeedPins();
}

void VerilogChip::Reset() {
  Vdig& top = model_->top;
  top.nres = 0;
  top.eval();
  top.nres = 1;
  top.eval();
}

void VerilogChip::FeedPins() {
  Vdig& top = model_->top;
  pinOut_ = top.pin_out;
  pinDir_ = top.pin_dir;
  top.pin_in = Pins();
}

void VerilogChip::SetExternalPins(uint32_t levels) {
  external_ = levels;
  if (model_) model_->top.pin_in = Pins();
}

int VerilogChip::PendingWrite() const {
  // hub.v writes RAM at an edge of ena_bus from the request it latched
  // (ec, sc, wc, ac) at the edge before.
  const auto* root = model_->root;
  if (!root->dig__DOT__ena_bus || !root->dig__DOT__hub___DOT__ec || !root->dig__DOT__hub___DOT__wc ||
      root->dig__DOT__hub___DOT__sc == 3 || (root->dig__DOT__hub___DOT__ac & 0x8000))
    return -1;
  return root->dig__DOT__hub___DOT__ac & 0x7FFC;
}

void VerilogChip::Step() {
  Vdig& top = model_->top;
  int written = PendingWrite();
  // The PLL clock rises with the cog clock and again halfway through it;
  // the pads are read as they stand right after the cog clock's edge.
  top.clk_cog = 1;
  top.clk_pll = 1;
  top.eval();
  FeedPins();
  top.clk_pll = 0;
  top.eval();
  top.clk_cog = 0;
  top.clk_pll = 1;
  top.eval();
  top.clk_pll = 0;
  top.eval();
  ++clock_;
  if (written >= 0) {
    for (int k = 0; k < 4; ++k) hub_[static_cast<size_t>(written + k)] = HubByte(static_cast<uint32_t>(written + k));
  }
  if (top.cfg & 0x80) {
    // clkset with bit 7 reboots the chip: the reset is pulsed at once, so
    // this clock ends in the state of clock 0 (CNT, which nres does not
    // reset, goes on counting).
    Reset();
    FeedPins();
  }
}

uint8_t VerilogChip::RunningCogs() const { return model_->top.cog_led; }
uint8_t VerilogChip::LoadedCogs() const {
  uint8_t loaded = 0;
  for (size_t cog = 0; cog < kCogs; ++cog) loaded |= static_cast<uint8_t>((*model_->run[cog] & 1) << cog);
  return static_cast<uint8_t>(loaded & RunningCogs());
}
uint8_t VerilogChip::ClockMode() const { return model_->top.cfg; }
uint32_t VerilogChip::Cnt() const { return model_->root->dig__DOT__cnt; }

uint8_t VerilogChip::HubByte(uint32_t address) const {
  auto* root = model_->root;
  if (address >= kHubRamBytes) {
    uint32_t long_ = rom_.At(address & ~3u);
    return static_cast<uint8_t>(long_ >> (8 * (address & 3)));
  }
  uint32_t k = address / 4;
  switch (address & 3) {
    case 0: return root->dig__DOT__hub___DOT__hub_mem___DOT__ram0[k];
    case 1: return root->dig__DOT__hub___DOT__hub_mem___DOT__ram1[k];
    case 2: return root->dig__DOT__hub___DOT__hub_mem___DOT__ram2[k];
    default: return root->dig__DOT__hub___DOT__hub_mem___DOT__ram3[k];
  }
}

uint32_t VerilogChip::HubLong(uint32_t address) const {
  address &= 0xFFFC;
  return HubByte(address) | HubByte(address + 1) << 8 | HubByte(address + 2) << 16 |
         static_cast<uint32_t>(HubByte(address + 3)) << 24;
}

uint32_t VerilogChip::CogRam(int cog, uint32_t address) const {
  return (*model_->cogRam[static_cast<size_t>(cog)])[address & 0x1FF];
}

uint32_t VerilogChip::CogPc(int cog) const { return *model_->pc[static_cast<size_t>(cog)]; }

}  // namespace owlet::cosim
