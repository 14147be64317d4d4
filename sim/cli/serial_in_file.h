#pragma once
// The file --serial-in names, read as the chip's line takes it, so a file of
// any size (or an input without end) goes onto P31 without being held whole.

#include <memory>
#include <string>

#include "sim/board/uart.h"

namespace owlet::sim::cli {

class SerialInFile {
public:
  // False with the reason in error when the file cannot be opened.
  bool Open(const std::string& path, std::string& error);
  // Reads on from where the last read ended; the source keeps the file
  // open for as long as it is held.
  UartTransmitter::Source Source() const;
  // Why a read failed ("cannot read FILE: reason"); empty while none has.
  std::string Error() const;

private:
  struct Reading;
  std::shared_ptr<Reading> reading_;
};

}  // namespace owlet::sim::cli
