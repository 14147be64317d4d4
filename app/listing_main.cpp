// owlet-listing: prints the listing the source scanner makes of a file, one
// line per row, for checking an address assignment from a shell. The scan
// runs as the debugger's does with the COM port closed.

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "p8x32a/byte_order.h"
#include "core/version.h"
#include "listing/scanner.h"

namespace {

using namespace owlet;

constexpr std::string_view kUsage = "usage: owlet-listing [--image FILE] SOURCE";
constexpr int kImageBytes = kCogLongs * 4;

// Returns 2 so that main can return the call itself; a file that cannot be read gives 1 instead.
// The text goes to stderr, leaving stdout to the listing.
int Usage(std::string_view problem) {
  std::cerr << "owlet-listing: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// The cog image file: 512 longs, address 0 first, each little-endian.
bool ReadImage(const std::string& path, DebugState& st) {
  std::ifstream file(path, std::ios::binary);
  // One byte more than an image, so that a file that is too long shows: it gives a count of 2049,
  // not 2048.
  unsigned char bytes[kImageBytes + 1];
  file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  // A file of the right size also ends before the buffer is full, which sets failbit; so bad() is
  // tested here and the length separately below.
  if (file.bad() || !file.is_open()) {
    std::cerr << "owlet-listing: cannot read the image " << path << "\n";
    return false;
  }
  if (file.gcount() != kImageBytes) {
    std::cerr << "owlet-listing: the image " << path << " must hold " << kImageBytes << " bytes\n";
    return false;
  }
  // Long a starts at byte 4 * a: address 3 comes from bytes 12 to 15.
  for (int a = 0; a < kCogLongs; ++a) st.CogImage[a] = p8x32a::LittleEndianLong(bytes + 4 * a);
  st.CleanImage = st.CogImage;
  return true;
}

void PrintListing(const Listing& listing, const DebugState& st, const ScanReport& report) {
  for (size_t r = 0; r < listing.Rows.size(); ++r) {
    const ListingRow& row = listing.Rows[r];
    // The two flags are read back from the row's colours, the text of column 0 and the background
    // of column 1, so a change to the scanner's colouring changes this output too.
    const bool watch = row.TextColour[0] == kColourWatchpoint;
    const bool warn = row.Background[1] == kColourLightRed;
    std::cout << r << '\t' << row.AddrText << '\t' << (row.Checked ? 1 : 0) << '\t'
              << (watch ? 1 : 0) << '\t' << (warn ? 1 : 0) << '\t' << row.LineText << '\n';
  }
  std::cout << "AddrCount\t" << st.AddrCount << '\n';
  std::cout << "Title\t" << report.title << '\n';
  // Only the last message is printed, and back() needs at least one.
  std::cout << "Status\t" << report.messages.back() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::string image;
  std::string source;
  // Arguments take effect in order: --help after a second source name is never reached, as that
  // name is refused first.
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
      std::cout << VersionText("owlet-listing");
      return 0;
    }
    if (arg == "--image") {
      if (i + 1 >= argc) return Usage("--image needs a file");
      // Steps past the file name so that the loop does not take it for the source. A later --image
      // replaces an earlier one.
      image = argv[++i];
    } else if (arg.size() > 1 && arg.front() == '-') {
      // A lone "-" has size 1, so it is not refused here but taken as a source name.
      return Usage("unknown option " + std::string(arg));
    } else if (source.empty()) {
      source = arg;
    } else {
      return Usage("only one source file");
    }
  }
  if (source.empty()) return Usage("no source file");

  auto state = std::make_unique<DebugState>();
  // ReadImage has already printed the reason. Without --image the scan starts from the state as
  // constructed.
  if (!image.empty() && !ReadImage(image, *state)) return 1;
  Listing listing;
  // The port stays closed; no IDE window names the source.
  const ScanReport report = ScanFile(*state, listing, source, {});
  if (report.read != FileRead::Ok) {
    std::cerr << UnreadText(report.read, source) << "\n";
    return 1;
  }
  PrintListing(listing, *state, report);
  return 0;
}
