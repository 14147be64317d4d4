#pragma once
// The bytecodes of the ROM's Spin interpreter that the compiler writes, by
// the interpreter's own table.

#include <cstdint>

namespace owlet::spin {

// Calls: the anchor (bit 0 set: the result is dropped; bit 1: an abort
// stops here), then the call of a method of this object, of a child, of a
// child in an array.
inline constexpr uint8_t kAnchor = 0x00;
inline constexpr uint8_t kAnchorDrop = 0x01;
inline constexpr uint8_t kAnchorTrap = 0x02;
inline constexpr uint8_t kCallMethod = 0x05;
inline constexpr uint8_t kCallChild = 0x06;
inline constexpr uint8_t kCallChildIndexed = 0x07;

// Branches, each followed by a signed offset from the end of the offset.
inline constexpr uint8_t kJump = 0x04;
inline constexpr uint8_t kJumpIfZeroElsePush = 0x08;  // tjz: repeat N
inline constexpr uint8_t kDecrementJumpNotZero = 0x09;
inline constexpr uint8_t kJumpIfZero = 0x0A;
inline constexpr uint8_t kJumpIfNotZero = 0x0B;

// case and the lookup functions.
inline constexpr uint8_t kCaseDone = 0x0C;
inline constexpr uint8_t kCaseValue = 0x0D;
inline constexpr uint8_t kCaseRange = 0x0E;
inline constexpr uint8_t kLookDone = 0x0F;
inline constexpr uint8_t kLookUpValue = 0x10;  // +1: lookdown; +2: a range

inline constexpr uint8_t kPop = 0x14;
inline constexpr uint8_t kRun = 0x15;  // a Spin method into a new cog: the ROM's runner
inline constexpr uint8_t kCogInitPush = 0x28;
inline constexpr uint8_t kCogInit = 0x2C;
// coginit of a Spin method: after the runner's code the cog is stored at
// long[dcurr][-4]; the interpreter keeps dcurr in its register $1EF.
inline constexpr uint32_t kDcurrRegister = 0x1EF;
inline constexpr uint32_t kRunnerCogSlot = 0xFFFFFFFCu;  // -4: the long index from dcurr

inline constexpr uint8_t kAbort = 0x30;
inline constexpr uint8_t kAbortValue = 0x31;
inline constexpr uint8_t kReturn = 0x32;
inline constexpr uint8_t kReturnValue = 0x33;

// Constants: -1, 0, 1 in one byte; a mask (2 << n, less one, inverted) in
// two; else one to four bytes, high byte first.
inline constexpr uint8_t kConstantMinusOne = 0x34;
inline constexpr uint8_t kConstantMask = 0x37;
inline constexpr uint8_t kConstantBytes = 0x38;  // +0..3: one to four bytes

// Registers: the register op, one byte of operation and register after
// it, after a bit (kRegisterBit) or a range of bits (kRegisterRange).
inline constexpr uint8_t kRegisterBit = 0x3D;
inline constexpr uint8_t kRegisterRange = 0x3E;
inline constexpr uint8_t kRegister = 0x3F;
inline constexpr uint8_t kSprOp = 0x24;  // + the operation
inline constexpr uint32_t kCogIdRegister = 0x1E9;  // where the interpreter keeps its cog's number

// The operation of a variable, memory or register op.
enum class Access : uint8_t { Read = 0, Write = 1, Assign = 2, Address = 3 };

inline constexpr uint8_t kVariableOp = 0x40;  // + dbase bit $20, long index << 2, operation
inline constexpr uint8_t kMemoryOp = 0x80;    // + size << 5, index $10, base << 2, operation
inline constexpr uint8_t kMathOp = 0xE0;      // + the math operation

// @@value: the value plus the object's base, a byte's address op indexed
// by it from offset 0.
inline constexpr uint8_t kObjectAddress[] = {0x97, 0x00};

// The assignment operations that follow an Assign access; bit 7 keeps the
// result on the stack.
inline constexpr uint8_t kKeepResult = 0x80;
inline constexpr uint8_t kWrite = 0x00;
inline constexpr uint8_t kRepeatLoop = 0x02;      // repeat var from a to b: +4 with a step
inline constexpr uint8_t kRepeatLoopStep = 0x06;
inline constexpr uint8_t kRandomForward = 0x08;   // ?var
inline constexpr uint8_t kRandomReverse = 0x0C;   // var?
inline constexpr uint8_t kSignExtendByte = 0x10;  // ~var
inline constexpr uint8_t kSignExtendWord = 0x14;  // ~~var
inline constexpr uint8_t kPostClear = 0x18;       // var~
inline constexpr uint8_t kPostSet = 0x1C;         // var~~
inline constexpr uint8_t kPreIncrement = 0x20;    // the increments and decrements: + size << 1
inline constexpr uint8_t kPostIncrement = 0x28;
inline constexpr uint8_t kPreDecrement = 0x30;
inline constexpr uint8_t kPostDecrement = 0x38;
inline constexpr uint8_t kMathAssign = 0x40;      // + the math operation (its arguments swapped)

}  // namespace owlet::spin
