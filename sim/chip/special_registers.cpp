// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/special_registers.h"

#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/video.h"

namespace owlet::sim {

uint32_t ReadSource(Machine& m, Cog& cog, uint32_t address, uint64_t clock) {
  const SpecialRegister r = RegisterAt(address);
  switch (r.read) {
    case SourceRead::kRam: break;
    case SourceRead::kPar: return cog.Par();
    case SourceRead::kCnt: return static_cast<uint32_t>(clock + m.cntBase);
    case SourceRead::kPins: return PinsNow(m);
    case SourceRead::kPhs:
      AdvanceCounters(m, cog, clock);
      return cog.ctr[r.counter].Phs();
  }
  return cog.ram[address];
}

void WriteMoved(Machine& m, Cog& cog, uint32_t address, uint32_t value, uint64_t from) {
  const SpecialRegister r = RegisterAt(address);
  bool pins = false;
  switch (r.write) {
    case WriteMoves::kNothing: return;
    // (a write before the first clock, by the debugger, counts as one at
    // edge 0)
    case WriteMoves::kVcfg: SetVcfg(m, cog, value, from == 0 ? 0 : from - 1); return;
    case WriteMoves::kVscl: cog.vscl = value; return;
    case WriteMoves::kOuta:
      pins = cog.outa != value;
      cog.outa = value;
      break;
    case WriteMoves::kDira:
      pins = cog.dira != value;
      cog.dira = value;
      break;
    case WriteMoves::kCtr:
    case WriteMoves::kFrq:
    case WriteMoves::kPhs: {
      // The counter steps the write's own edge with its old registers.
      AdvanceCounters(m, cog, from);
      Counter& ctr = cog.ctr[r.counter];
      if (r.write == WriteMoves::kCtr) {
        ctr.SetCtr(value);
        if (ctr.ReadsAnalog()) m.Report(NotReproduced::kAnalogInput);
      } else if (r.write == WriteMoves::kFrq) {
        ctr.SetFrq(value);
      } else {
        ctr.SetPhs(value);
      }
      pins = true;
      break;
    }
  }
  UpdateBusy(m, from);
  if (pins) PinsChanged(m, from);
}

void ClearOnLoad(Cog& cog, uint32_t address) {
  const SpecialRegister r = RegisterAt(address);
  Counter& ctr = cog.ctr[r.counter];
  switch (r.write) {
    case WriteMoves::kNothing: break;
    case WriteMoves::kOuta: cog.outa = 0; break;
    case WriteMoves::kDira: cog.dira = 0; break;
    case WriteMoves::kCtr: ctr.SetCtr(0); break;
    case WriteMoves::kFrq: ctr.SetFrq(0); break;
    case WriteMoves::kPhs: ctr.SetPhs(0); break;
    case WriteMoves::kVcfg: cog.vcfg = 0; break;
    case WriteMoves::kVscl: cog.vscl = 0; break;
  }
}

}  // namespace owlet::sim
