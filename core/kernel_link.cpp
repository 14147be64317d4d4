#include "core/kernel_link.h"

#include <algorithm>

#include "p8x32a/byte_order.h"
#include "p8x32a/kernel_protocol.h"

#include "text/number_text.h"

namespace owlet {

namespace kernel = p8x32a::kernel;

namespace {

using kernel::kCogDumpBytes;
constexpr int kCogDumpAccepted = kCogDumpBytes - 4;  // a short last long is accepted
constexpr int kCogDumpWaitMs = 250;
constexpr int kHubDumpWaitMs = 150;
constexpr int kInfoWaitMs = 50;
constexpr int kInfoBytes = 4;
// How often a request looks whether its answer is complete.
constexpr int kAnswerPollMs = 1;

// Reads n waiting bytes in pieces of at most the buffer's size, keeping the
// first `keep` of them in out. Returns how many were read: fewer than n when
// the device goes away meanwhile.
int ReadKeeping(Context& cx, int n, uint8_t* out, int keep) {
  int done = 0;
  while (done < n) {
    const int piece = std::min(n - done, kSerialBufferBytes);
    const int got = ReadBytes(cx, cx.st.SerialBuffer.data(), piece);
    if (got <= 0) break;
    const int useful = std::clamp(keep - done, 0, got);
    std::copy_n(cx.st.SerialBuffer.data(), useful, out + done);
    done += got;
  }
  return done;
}

// Waits for an answer of `expected` bytes: as soon as they have all arrived,
// at the latest when the request's fixed pause is over. The answer is the
// same either way, only sooner: a cog dump at 115200 baud is complete after
// 196 of its 250 ms. Returns the bytes waiting.
int AwaitAnswer(Context& cx, int expected, int pauseMs) {
  const int64_t deadline = cx.clock.NowUs() + int64_t{pauseMs} * 1000;
  for (;;) {
    const int n = BytesAvailable(cx);
    if (n >= expected || cx.clock.NowUs() >= deadline) return n;
    cx.clock.SleepMs(kAnswerPollMs);
  }
}

}  // namespace

void SetPortCheck(Context& cx, bool on) { cx.menu.SetChecked(MenuId::ComOpenClose, on); }

// What was tried for the port and what to do, for the user.
std::string PortNotFoundText(Context& cx) {
  const std::string com = "COM" + DecText(cx.st.ComNr);
  std::string problem = cx.ports.OpenProblem();
  if (problem.empty()) problem = cx.ports.DeviceName(cx.st.ComNr) + " could not be opened";
  return com + ": " + problem + "; start owlet-sim here, plug in the board, or choose the port (COM > Com Port)";
}

void OpenPort(Context& cx) {
  SetPortCheck(cx, true);
  if (cx.st.PortOpen()) return;
  cx.st.PortHandle = cx.ports.Open(cx.st.ComNr);
  if (!cx.st.PortOpen()) {
    const std::string tried = PortNotFoundText(cx);
    cx.ui.SetStatusText(1, tried);
    cx.ui.MessageBox("Error", "COM port not found\n" + tried);
    SetPortCheck(cx, false);
    return;
  }
  cx.st.PortComNr = cx.st.ComNr;
}

void ClosePort(Context& cx) { cx.st.PortHandle.reset(); }

int BytesAvailable(Context& cx) {
  return cx.st.PortOpen() ? std::max(0, cx.st.PortHandle->BytesAvailable()) : 0;
}

int ReadBytes(Context& cx, uint8_t* buffer, int n) {
  if (!cx.st.PortOpen() || n <= 0) return 0;
  return std::max(0, cx.st.PortHandle->Read(buffer, n));
}

void DiscardInput(Context& cx) {
  for (int n = BytesAvailable(cx); n > 0; n = BytesAvailable(cx)) {
    if (ReadBytes(cx, cx.st.SerialBuffer.data(), std::min(n, kSerialBufferBytes)) <= 0) return;
  }
}

void SendCommand(Context& cx, char letter, uint32_t value) {
  if (!cx.st.PortOpen()) return;
  uint8_t* packet = cx.st.SerialBuffer.data();
  packet[0] = kernel::kPacketStart;
  packet[1] = static_cast<uint8_t>(static_cast<uint8_t>(letter) | kernel::kLetterBit);
  packet[2] = static_cast<uint8_t>(value & 0xFF);
  packet[3] = static_cast<uint8_t>((value >> 8) & 0xFF);
  cx.st.PortHandle->Write(packet, 4);
}

void SendRawByte(Context& cx, uint8_t byte) {
  if (!cx.st.PortOpen()) return;
  cx.st.PortHandle->Write(&byte, 1);
}

void SendLong(Context& cx, uint32_t v) {
  SendCommand(cx, kernel::kLowHalf, v & 0xFFFF);
  SendCommand(cx, kernel::kHighHalf, (v >> 16) & 0xFFFF);
}

void WriteCogLong(Context& cx, uint32_t v, int32_t address) {
  SendLong(cx, v);
  SendCommand(cx, kernel::kWriteLong, static_cast<uint32_t>(address));
}

std::string NoAnswerText(Context& cx) {
  // A port not opened by OpenPort (a test's) counts as ComNr's.
  const int32_t comNr = cx.st.PortComNr > 0 ? cx.st.PortComNr : cx.st.ComNr;
  const std::string com = "COM" + DecText(comNr);
  const std::string device = cx.ports.DeviceName(comNr);
  return "propeller does not respond on " + (device == com ? com : com + " (" + device + ")") +
         ": load the program with the debug kernel (F11) or choose its port (COM > Com Port)";
}

bool CogDump(Context& cx) {
  if (!cx.st.PortOpen()) return false;
  DiscardInput(cx);
  SendCommand(cx, kernel::kDumpCog, 0);
  const int n = AwaitAnswer(cx, kCogDumpBytes, kCogDumpWaitMs);
  // A dump that lacks the last bytes of its last long keeps those bytes of
  // the long the previous dump gave.
  uint8_t dump[kCogDumpBytes];
  const uint32_t last = cx.st.CogImage[kCogLongs - 1];
  for (int i = 0; i < 4; ++i) dump[kCogDumpBytes - 4 + i] = static_cast<uint8_t>(last >> (8 * i));
  // Only what could be read counts: a device that goes away while the dump
  // is read leaves the rest of it unread.
  const int got = n < kCogDumpAccepted ? n : ReadKeeping(cx, n, dump, kCogDumpBytes);
  if (got < kCogDumpAccepted) {
    cx.ui.MessageBox("Error", "no data - assembly code with Debug Kernel\nloaded in Propeller chip?");
    cx.ui.SetStatusText(1, NoAnswerText(cx));
    return false;
  }
  for (int i = 0; i < kCogLongs; ++i) cx.st.CogImage[i] = p8x32a::LittleEndianLong(dump + 4 * i);
  SetCogImageStale(cx, false);
  return true;
}

void SetCogImageStale(Context& cx, bool stale) {
  if (cx.st.CogImageStale == stale) return;
  cx.st.CogImageStale = stale;
  cx.components.viewers.RefreshCogViewer();
}

void HubDump(Context& cx, int32_t address) {
  if (!cx.st.PortOpen()) return;
  DiscardInput(cx);
  SendCommand(cx, kernel::kDumpHub, static_cast<uint32_t>(address));
  const int n = AwaitAnswer(cx, kHubPageBytes, kHubDumpWaitMs);
  uint8_t page[kHubPageBytes];
  const int got = n < kHubPageBytes ? n : ReadKeeping(cx, n, page, kHubPageBytes);
  if (got < kHubPageBytes) {
    cx.ui.MessageBox("Error", "no data " + DecText(got));
    return;
  }
  std::copy_n(page, kHubPageBytes, cx.st.HubPage.begin());
}

bool InfoRequest(Context& cx) {
  if (!cx.st.PortOpen()) return false;
  DiscardInput(cx);
  SendCommand(cx, kernel::kInfo, 0);
  if (AwaitAnswer(cx, kInfoBytes, kInfoWaitMs) >= kInfoBytes) {
    uint8_t reply[kInfoBytes] = {};
    ReadBytes(cx, reply, kInfoBytes);
    cx.st.InfoWord = p8x32a::LittleEndianLong(reply);
    cx.ui.SetStatusText(0, "@$" + HexLong(cx.st.InfoWord) + " in MainRAM");
  }
  return true;
}

void ComPort(Context& cx) {
  const std::string answer =
      cx.ui.InputDialog("ComPort", "Which COM connects to the Propeller?", DecText(cx.st.ComNr));
  const auto value = static_cast<int32_t>(static_cast<uint32_t>(ParseNumber(answer)));
  if (value > 0) cx.st.ComNr = value;
  std::string said = "COM Port = " + DecText(cx.st.ComNr);
  // The port in use stays open: without a word the listing would go on
  // showing the chip on the old port.
  if (cx.st.PortOpen() && cx.st.PortComNr != cx.st.ComNr) {
    said += " (COM" + DecText(cx.st.PortComNr) + " stays open until COM > Com Open/Close)";
  }
  cx.ui.SetStatusText(1, said);
}

void ComOpenClose(Context& cx) {
  if (cx.menu.Checked(MenuId::ComOpenClose)) {
    SetPortCheck(cx, false);
    ClosePort(cx);
  } else {
    OpenPort(cx);
  }
}

}  // namespace owlet
