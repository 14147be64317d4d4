// owlet-listing: prints the listing the source scanner makes of a file, one
// line per row, for checking an address assignment from a shell. The scan
// runs as the debugger's does with the COM port closed.

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "core/context.h"
#include "core/virtual_clock.h"
#include "listing/scanner.h"

namespace {

using namespace owlet;

constexpr std::string_view kUsage = "usage: owlet-listing [--image FILE] SOURCE";
// The scan's messages for a source it could not read.
constexpr std::string_view kNotFound = "File not found: ";
constexpr std::string_view kTooLarge = "File too large: ";
constexpr int kImageBytes = kCogLongs * 4;

// The windows as a shell sees them: only the status and the title are kept.
class PrintHost : public UiHost {
public:
  std::string status;
  std::string title;

  void SetStatusText(int field, const std::string& text) override {
    if (field == 1) status = text;
  }
  void MessageBox(const std::string&, const std::string&) override {}
  std::string InputDialog(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::string OpenFileDialog(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  bool IsOpen(WindowId) override { return false; }
  void OpenWindow(WindowId) override {}
  void CloseWindow(WindowId) override {}
  void Minimise(WindowId) override {}
  void Restore(WindowId) override {}
  void SetTopmost(WindowId, bool) override {}
  void SetGeometry(WindowId, const Geometry&) override {}
  Geometry GetGeometry(WindowId) override { return {}; }
  void SetTitle(WindowId window, const std::string& text) override {
    if (window == WindowId::Main) title = text;
  }
  std::optional<WindowId> ActiveWindow() override { return std::nullopt; }
  void Activate(WindowId) override {}
  void SetListingFont(const Font&) override {}
  void EnsureRowVisible(int) override {}
  void ModelChanged(ModelId) override {}
  void StartTimer(int) override {}
  void StopTimer() override {}
  bool PumpEvents(int) override { return false; }
  void OpenWithDesktop(const std::string&) override {}
};

class NoPorts : public SerialPortOpener {
public:
  std::unique_ptr<SerialPort> Open(int) override { return nullptr; }
};

int Usage(std::string_view problem) {
  std::cerr << "owlet-listing: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// The cog image file: 512 longs, address 0 first, each little-endian.
bool ReadImage(const std::string& path, DebugState& st) {
  std::ifstream file(path, std::ios::binary);
  unsigned char bytes[kImageBytes + 1];
  file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (file.bad() || !file.is_open()) {
    std::cerr << "owlet-listing: cannot read the image " << path << "\n";
    return false;
  }
  if (file.gcount() != kImageBytes) {
    std::cerr << "owlet-listing: the image " << path << " must hold " << kImageBytes << " bytes\n";
    return false;
  }
  for (int a = 0; a < kCogLongs; ++a) {
    const unsigned char* b = bytes + 4 * a;
    st.CogImage[a] = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  st.CleanImage = st.CogImage;
  return true;
}

void PrintListing(const Listing& listing, const DebugState& st, const PrintHost& host) {
  for (size_t r = 0; r < listing.Rows.size(); ++r) {
    const ListingRow& row = listing.Rows[r];
    const bool watch = row.TextColour[0] == kColourWatchpoint;
    const bool warn = row.Background[1] == kColourLightRed;
    std::cout << r << '\t' << row.AddrText << '\t' << (row.Checked ? 1 : 0) << '\t'
              << (watch ? 1 : 0) << '\t' << (warn ? 1 : 0) << '\t' << row.LineText << '\n';
  }
  std::cout << "AddrCount\t" << st.AddrCount << '\n';
  std::cout << "Title\t" << host.title << '\n';
  std::cout << "Status\t" << host.status << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::string image;
  std::string source;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage << "\n"
                << "Prints one line per listing row: ROW, ADDR, CHECK, WATCH, WARN, TEXT\n"
                << "(tab-separated), then AddrCount, Title and Status.\n"
                << "  --image FILE  the cog RAM, 2048 bytes, little-endian longs from address 0\n"
                << "  --help        this text\n"
                << "  --version     the program's version\n";
      return 0;
    }
    if (arg == "--version") {
      std::cout << "owlet-listing " << OWLET_VERSION << "\n";
      return 0;
    }
    if (arg == "--image") {
      if (i + 1 >= argc) return Usage("--image needs a file");
      image = argv[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      return Usage("unknown option " + std::string(arg));
    } else if (source.empty()) {
      source = arg;
    } else {
      return Usage("only one source file");
    }
  }
  if (source.empty()) return Usage("no source file");

  auto state = std::make_unique<DebugState>();
  if (!image.empty() && !ReadImage(image, *state)) return 1;
  PrintHost host;
  VirtualClock clock;  // nothing waits: the port stays closed
  NoPorts ports;
  MenuModel menu;
  Parts parts;
  Context cx{*state, host, clock, ports, menu, parts};
  Listing listing;
  ScanSource(cx, listing, source);
  if (host.status.starts_with(kNotFound) || host.status.starts_with(kTooLarge)) {
    std::cerr << host.status << "\n";
    return 1;
  }
  PrintListing(listing, *state, host);
  return 0;
}
