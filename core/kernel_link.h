#pragma once
// The PC side of the serial link to the debug kernel: the port, the command
// packets and raw bytes, and the requests for the cog RAM, a hub page and the
// info long. Every request drops the input that is waiting, sends its packet,
// waits until its whole answer is there or its fixed pause is over, and takes
// what has arrived when enough bytes are there.

#include <cstdint>

#include "core/context.h"

namespace owlet {

// After a raw byte has stopped the code, the reports already on their way
// land within this time; only then does the next request drop the input.
inline constexpr int kRawByteSettleMs = 20;

// The "Com Open/Close" check mark, which tells whether the user wants the
// port open.
void SetPortCheck(Context& cx, bool on);

// Sets the "Com Open/Close" check and opens the port if it is closed; on
// failure shows "COM port not found" with what was tried, in the box and
// in status field 1, and clears the check again.
void OpenPort(Context& cx);

// Closes the port if it is open. Leaves the "Com Open/Close" check alone.
void ClosePort(Context& cx);

// Received bytes waiting (0 with the port closed).
int BytesAvailable(Context& cx);

// Reads up to n bytes within the line's time-outs; returns how many.
int ReadBytes(Context& cx, uint8_t* buffer, int n);

// Reads and drops every byte that is waiting.
void DiscardInput(Context& cx);

// Writes the packet 0x05, letter OR 0x80, value bits 0-7, value bits 8-15.
// Only the low 16 bits of value are sent; nothing with the port closed.
void SendCommand(Context& cx, char letter, uint32_t value);

// Writes one byte alone (nothing with the port closed).
void SendRawByte(Context& cx, uint8_t byte);

// Puts the long v together in the kernel: the packets l (bits 0-15) and h
// (bits 16-31). A w packet then writes it into the cog, an e packet executes
// it.
void SendLong(Context& cx, uint32_t v);

// Writes the long v into cog address a: the packets l, h, w.
void WriteCogLong(Context& cx, uint32_t v, int32_t address);

// Reads the cog RAM into CogImage (250 ms wait at most). True when a dump
// was read; false with the port closed or when the chip did not answer,
// which shows "no data ..." and NoAnswerText in status field 1.
bool CogDump(Context& cx);

// Sets CogImageStale. The COG RAM viewer, which only runs, breaks and its
// Update refresh, is refreshed when it changes: it never shows another
// chip's longs as this one's, nor hides this one's.
void SetCogImageStale(Context& cx, bool stale);

// "propeller does not respond", the port asked and what to do.
std::string NoAnswerText(Context& cx);

// Reads the 512 bytes of hub RAM from address into HubPage (150 ms wait at
// most).
void HubDump(Context& cx, int32_t address);

// Asks for the info long and shows it as the hub address of the code (50 ms
// wait at most). False, with nothing sent, when the port is closed.
bool InfoRequest(Context& cx);

// Menu commands.
void ComPort(Context& cx);
void ComOpenClose(Context& cx);

}  // namespace owlet
