#pragma once
// The debug kernel's side of the debugger's serial line: where it lives in
// the debugged cog, the command packets it obeys and the reports it sends.
// The debugger, the kernel stand-in of the simulator and the tests speak it
// from here; the kernel itself (kernel/owlet_kernel.spin) is PASM written to
// the same facts.

#include <cstdint>

#include "p8x32a/instruction.h"

namespace owlet::p8x32a::kernel {

// Cog addresses 0 to 11 hold the kernel; the user's code starts at 12.
inline constexpr uint32_t kKernelLongs = 12;
inline constexpr uint32_t kUserStart = 12;

// A breakpoint: JMPRET $009, #$000 stores the address after it in register
// 9 and jumps to the kernel's entry at 0.
inline constexpr uint32_t kEntry = 0;
inline constexpr uint32_t kReturnRegister = 9;
inline constexpr uint32_t kBreakInstruction =
    InstructionLong(kJmpret, kEffectR | kEffectI, kIfAlways, kReturnRegister, kEntry);
static_assert(kBreakInstruction == 0x5CFC1200);

// A command packet: kPacketStart, the letter with kLetterBit set, the value's
// low byte, its high byte.
inline constexpr int kPacketBytes = 4;
inline constexpr uint8_t kPacketStart = 0x05;
inline constexpr uint8_t kLetterBit = 0x80;

enum Command : char {
  kPlantBreakpoint = 'b',
  kDumpCog = 'd',
  kExecuteLong = 'e',
  kHighHalf = 'h',
  kInfo = 'i',
  kLowHalf = 'l',
  kDumpHub = 'm',
  kStopCode = 'p',
  kRunFrom = 'r',
  kStepAt = 's',
  kWriteLong = 'w',
};

// The two raw bytes, sent alone: before a load's cog dump, and before Stop's
// 'p' packet.
inline constexpr uint8_t kRawLoad = 0x01;
inline constexpr uint8_t kRawStop = 0x00;

// The answers' sizes.
inline constexpr int kCogDumpBytes = 2048;
inline constexpr int kHubPageBytes = 512;
inline constexpr int kInfoBytes = 4;

// Reports the kernel sends unasked begin with a 16-bit tag, low byte first.
inline constexpr uint8_t kReportTagByte = 0x06;
inline constexpr uint32_t kBreakReportTag = 0x7F06;  // then Z, C and the 9-bit return address
inline constexpr uint32_t kPinReportTag = 0x0006;    // then two bytes, then INA's long
inline constexpr uint32_t kTextReportTag = 0x5406;     // "T": then two bytes of the program's text
inline constexpr uint32_t kRefusedReportTag = 0x5206;  // "R": bytes were refused, then two zero bytes
inline constexpr int kBreakReportBytes = 4;
inline constexpr int kPinReportBytes = 8;
inline constexpr int kTextReportBytes = 4;
inline constexpr int kRefusedReportBytes = 4;

// The word of a break report: bit 0 Z, bit 1 C, bits 2 to 10 the return
// address.
constexpr uint32_t BreakWord(bool z, bool c, uint32_t returnAddress) {
  return (z ? 1u : 0u) | (c ? 2u : 0u) | (returnAddress & kFieldMask) << 2;
}

// Bit 11 of the word: the code jumped to the entry without a breakpoint (a
// RET whose CALL never came is a JMP #0), so register 9 holds no return
// address. The report then gives return address 1: a debugger that ignores
// bit 11 shows the code at the entry.
inline constexpr uint32_t kJumpedToEntryBit = 1u << 11;
inline constexpr uint32_t kJumpedReturnAddress = kEntry + 1;

// The word's parts as a debugger reads them; bits 12 to 15 mean nothing.
constexpr bool BreakZ(uint32_t word) { return (word & 1) != 0; }
constexpr bool BreakC(uint32_t word) { return (word & 2) != 0; }
constexpr uint32_t BreakReturnAddress(uint32_t word) { return (word >> 2) & kFieldMask; }
constexpr bool BreakJumpedToEntry(uint32_t word) { return (word & kJumpedToEntryBit) != 0; }

// The text channel's ring in hub RAM, at these offsets from the mailbox
// whose address the stub's register 8 holds: the writers' index, the
// kernel's index and kTextRingBytes of text. A writer puts a byte at the
// writers' index and then advances it, unless that would make it equal the
// kernel's.
inline constexpr uint32_t kBoxRegister = 8;
inline constexpr uint32_t kTextInOffset = 12;
inline constexpr uint32_t kTextOutOffset = 16;
inline constexpr uint32_t kTextRingOffset = 20;
inline constexpr uint32_t kTextRingBytes = 64;

}  // namespace owlet::p8x32a::kernel
