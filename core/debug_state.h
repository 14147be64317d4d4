#pragma once
// The one record of program-wide state. It lives from start to exit; its
// tables are allocated once with the record, filled with zeros, and
// afterwards only overwritten.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/serial_port.h"
#include "p8x32a/kernel_protocol.h"
#include "p8x32a/memory.h"
#include "p8x32a/registers.h"

namespace owlet {

// The chip's and the kernel's facts as the debugger's tables index them.
using p8x32a::kCogLongs;  // cog addresses 0 to 511
constexpr uint32_t BREAK_INSTRUCTION = p8x32a::kernel::kBreakInstruction;
constexpr int kUserCodeStart = p8x32a::kernel::kUserStart;  // cog addresses 0 to 11 hold the kernel
constexpr int kParRegister = p8x32a::kPar;
constexpr int kInaRegister = p8x32a::kIna;
constexpr int kDiraRegister = p8x32a::kDira;
constexpr int kHubPageBytes = p8x32a::kernel::kHubPageBytes;
constexpr int kSerialBufferBytes = 4096;

// Packed colours, 0xBBGGRR.
constexpr uint32_t kColourPcRow = 0xE0ECA0;
constexpr uint32_t kColourLightRed = 0xAEAFFF;
constexpr uint32_t kColourWatchpoint = 0x00C300;
constexpr uint32_t kColourChanged = 0xC3FAC3;
constexpr uint32_t kColourBlack = 0x000000;
// Dark orange, 200, 80, 0: the source text of a row whose code the chip does
// not hold (the self-check of the listing at a load).
constexpr uint32_t kColourDiffers = 0x0050C8;

// What the program has awaited since the last run or step.
enum RunStateValue : int {
  kIdle = 0,
  kRunning = 1,      // a break report is awaited
  kStepThenRun = 2,  // a break report is awaited, then the code runs on
};

// The sixteen special registers' names, each padded to four characters:
// the COG RAM viewer cuts its names from this text.
std::string RegisterNameText();

struct Font {
  std::string face = "Parallax";
  int size = 10;
};

struct DebugState {
  // Cog state and execution.
  std::array<uint32_t, kCogLongs> CogImage{};
  std::array<uint32_t, kCogLongs> CleanImage{};
  std::array<uint32_t, kCogLongs> PreviousImage{};
  std::array<int32_t, kCogLongs> LineMap{};  // listing row starting at each address; 0 none
  // The row starting at each address holds an instruction, not data (long,
  // word, byte, res); the scanner fills it with LineMap.
  std::array<bool, kCogLongs> InstructionMap{};
  int32_t AddrCount = 0;
  std::array<int32_t, 2> TempBreakSlots{};  // 0 marks an empty slot
  // The temporary breakpoint of Run to Cursor, planted like a checked row's
  // until the next break that leaves the program stopped; 0 none.
  int32_t CursorBreak = 0;
  int32_t CurrentPc = 0;
  int RunState = kIdle;
  int TimerMs = 0;  // the period the main window's timer ticks at; 0 stopped
  bool StepOverFlag = false;
  bool SingleStepFlag = false;
  int32_t HubAddress = 0;
  std::array<uint8_t, kHubPageBytes> HubPage{};
  uint32_t InfoWord = 0;
  std::array<uint8_t, kSerialBufferBytes> SerialBuffer{};
  // The last load found the port open but no chip answering, and no cog
  // dump has come since: CogImage still holds what an earlier program's
  // chip gave, and the listing shows no codes of it.
  bool CogImageStale = false;

  // Files and paths. ProgramDir stays empty: the program's own files are
  // found in the current working directory.
  std::string ProgramDir;
  std::string SpinPath;
  std::string BinPath;
  std::string SourcePath;

  // Connection.
  std::unique_ptr<SerialPort> PortHandle;  // none: the port is closed
  int32_t ComNr = 6;
  // The number of the port that is open: a Com Port command changes ComNr,
  // not the port already open.
  int32_t PortComNr = 0;

  // Windows and display.
  int32_t AutoDis = 1;
  int32_t WinMode = 64;
  int32_t WinLeft = 0, WinTop = 0, WinWidth = 0, WinHeight = 0;
  int32_t HubLeft = 0, HubTop = 0, HubWidth = 0, HubHeight = 0;
  int32_t CogLeft = 0, CogTop = 0, CogWidth = 0, CogHeight = 0;
  int32_t PinLeft = 0, PinTop = 0;
  int32_t TermLeft = 0, TermTop = 0, TermWidth = 0, TermHeight = 0;  // the Terminal, added
  Font ListingFont;
  int32_t WarnRow = 0;
  bool AboutMode = false;
  uint64_t IdeWindow = 0;  // 0: none
  std::string SpecialRegisterNames = RegisterNameText();
  bool QuitFlag = false;

  bool PortOpen() const { return PortHandle != nullptr; }
};

// Cog addresses wrap to the cog's 9-bit range.
constexpr int32_t CogAddress(int32_t a) { return a & (kCogLongs - 1); }

// A breakpoint goes only where an instruction row starts, above the kernel's
// longs: planted anywhere else it would overwrite the program's data or the
// kernel itself.
inline bool TakesBreakpoint(const DebugState& st, int32_t address) {
  return address >= kUserCodeStart && address < kCogLongs && st.InstructionMap[address];
}

}  // namespace owlet
