#pragma once
// Small sources written to temporary files, and compact views of the rows
// the scanner makes of them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/listing_model.h"
#include "listing/scanner.h"
#include "tests/support/test_program.h"

namespace owlet::testing {

// A file in a folder of its own for the running test, in this run's own
// folder (test runs of several build folders may share the temporary folder).
inline std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : folder) c = (c == '/') ? '_' : c;
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("owlet-listing-" + std::to_string(getpid())) / folder;
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// The lines joined with CR LF after each, as the IDE saves them.
inline std::string Source(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// UTF-16 little-endian with its byte-order mark, of a text whose bytes are
// taken as Latin-1 characters.
inline std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// The address part of each row's first column ("" for none).
inline std::vector<std::string> Addresses(const Listing& listing) {
  std::vector<std::string> out;
  for (const ListingRow& row : listing.Rows) out.push_back(row.AddrText.substr(0, 3));
  return out;
}

inline std::vector<std::string> Texts(const Listing& listing) {
  std::vector<std::string> out;
  for (const ListingRow& row : listing.Rows) out.push_back(row.LineText);
  return out;
}

// A program with its listing, scanning the files a test writes.
struct Scanner {
  TestProgram p;
  Listing listing;
  Scanner() { p.ui.Watch(listing.Changed, ModelId::Listing); }

  // The IDE window's title as the load passes it in.
  void Scan(const std::string& path) {
    ScanSource(p.cx, listing, path, p.components.WindowTitle(p.st().IdeWindow));
  }
  void ScanLines(const std::vector<std::string>& lines, const std::string& name = "test.spin") {
    Scan(WriteTemp(name, Source(lines)));
  }
};

}  // namespace owlet::testing
