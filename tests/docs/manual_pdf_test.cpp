// The built manual as a reader gets it, read back with poppler's tools: every
// picture it names is in the PDF, no line of text stands twice at a page
// break (Qt once drew the line above a cut on both pages) and no table row is
// split over two pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docs/manual_page.h"
#include "tests/support/run_program.h"

namespace {

using owlet::testing::RunProgram;

// The PDF's path holds an apostrophe: quoted for the shell with double quotes.
const std::string kPdf = std::string("\"") + OWLET_MANUAL_PDF + "\"";
// pdftotext's word boxes come from the font's ascent and descent, which may
// reach a little beyond the line the layout gave the word.
constexpr double kBoxSlackPt = 2;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Tool(const std::string& program, const std::string& arguments) {
  const owlet::testing::ProgramRun run = RunProgram(program, arguments);
  EXPECT_EQ(run.exitCode, 0) << program << " " << arguments << "\n" << run.out;
  return run.out;
}

// Compared without any blanks: the layout breaks lines inside a cell where
// the source has none (after a slash, say), and joins the pieces with one.
std::string Squeezed(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> kLigatures = {
      {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
      {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}};
  for (const auto& [ligature, letters] : kLigatures) {
    for (size_t at; (at = text.find(ligature)) != std::string::npos;) text.replace(at, ligature.size(), letters);
  }
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
  }
  return out;
}

// A Markdown table cell as the manual shows it: without the marks for bold
// and code, and with escaped characters as themselves.
std::string ShownCell(std::string cell) {
  cell = std::regex_replace(cell, std::regex(R"(\*\*|`)"), "");
  return std::regex_replace(cell, std::regex(R"(\\(.))"), "$1");
}

// Each row of every table of the manual, its cells' texts one after another.
std::vector<std::string> TableRows(const std::string& markdown) {
  std::vector<std::string> rows;
  std::istringstream lines(markdown);
  bool inCode = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0) inCode = !inCode;
    if (inCode || line.empty() || line[0] != '|') continue;
    if (std::regex_match(line, std::regex(R"(\|[-| :]+\|\s*)"))) continue;  // the rule under the head
    std::string row;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '|' && line[i - 1] != '\\') {
        row += ShownCell(cell);
        cell.clear();
      } else {
        cell += line[i];
      }
    }
    rows.push_back(Squeezed(row));
  }
  return rows;
}

struct Word {
  int page;
  double yMin, yMax, xMax;
  std::string text;
};

std::vector<Word> Words() {
  const std::string boxes = Tool("pdftotext", "-bbox " + kPdf + " -");
  std::vector<Word> words;
  int page = 0;
  const auto unescaped = [](std::string text) {
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                    {"&amp;", "&"}}) {
      for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), c);
    }
    return text;
  };
  static const std::regex kToken(
      R"re(<page |<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)<)re");
  for (std::sregex_iterator it(boxes.begin(), boxes.end(), kToken), end; it != end; ++it) {
    if (it->str().rfind("<page ", 0) == 0) {
      ++page;
      continue;
    }
    words.push_back({page, std::stod((*it)[1]), std::stod((*it)[3]), std::stod((*it)[2]), unescaped((*it)[4])});
  }
  return words;
}

TEST(ManualPdf, HoldsEveryPictureTheManualNames) {
  const std::string markdown = ReadFile(OWLET_MANUAL_MD);
  const std::regex picture(R"(!\[[^\]]*\]\(([^)]+\.png)\))");
  const auto named = std::distance(std::sregex_iterator(markdown.begin(), markdown.end(), picture),
                                   std::sregex_iterator());
  ASSERT_GE(named, 7) << "the main window, the status bar, the listing's colours, four tool windows";

  // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio"
  std::istringstream list(Tool("pdfimages", "-list " + kPdf));
  std::string line;
  std::getline(list, line);
  std::getline(list, line);
  int images = 0;
  for (; std::getline(list, line); ++images) {
    std::istringstream fields(line);
    std::string page, num, type;
    int width = 0, height = 0;
    fields >> page >> num >> type >> width >> height;
    // A window's picture, not an icon: at least as wide as the pin window.
    EXPECT_GE(width, 250) << line;
    EXPECT_GE(height, 20) << line;
  }
  EXPECT_EQ(images, named);
}

// A line drawn on both sides of a page break stands partly outside the body:
// on one page below its foot, on the next above its head.
TEST(ManualPdf, NoTextCrossesTheEdgesOfThePageBody) {
  const double top = owlet::manual::BodyTopPt();
  const double bottom = owlet::manual::BodyBottomPt();
  const std::vector<Word> words = Words();
  ASSERT_GT(words.size(), 1000u);
  int footers = 0;
  std::string outside;  // "page N: word word ..." for each word out of place
  int lastPage = 0;
  for (const Word& w : words) {
    if (w.yMin >= bottom) {  // the footer's title and page number
      ++footers;
      continue;
    }
    if (w.yMin >= top - kBoxSlackPt && w.yMax <= bottom + kBoxSlackPt) continue;
    if (w.page != lastPage) outside += "\npage " + std::to_string(w.page) + ":";
    lastPage = w.page;
    outside += " " + w.text;
  }
  EXPECT_EQ(outside, "") << "text beyond the body, printed twice at a page break";
  EXPECT_GT(footers, 0);
}

// A code line is never wrapped: one wider than the body would lose its end
// at the page's edge, and a command copied from the manual its last word.
// Every word stands inside the body's right edge, and the last word of
// every code line of the manual is in the PDF.
TEST(ManualPdf, EveryCodeLineStandsWholeInsideTheBody) {
  const double right = (owlet::manual::kPageWidthMm - owlet::manual::kMarginRightMm) * owlet::manual::kPointsPerMm;
  const std::vector<Word> words = Words();
  std::string beyond;
  for (const Word& w : words) {
    if (w.xMax > right + kBoxSlackPt) beyond += " " + w.text;
  }
  EXPECT_EQ(beyond, "") << "words beyond the body's right edge";

  std::istringstream markdown(ReadFile(OWLET_MANUAL_MD));
  std::string line;
  bool inCode = false;
  int codeLines = 0;
  while (std::getline(markdown, line)) {
    if (line.rfind("```", 0) == 0) {
      inCode = !inCode;
      continue;
    }
    const size_t end = line.find_last_not_of(' ');
    if (!inCode || end == std::string::npos) continue;
    ++codeLines;
    const std::string last = line.substr(line.find_last_of(' ', end) + 1, end - line.find_last_of(' ', end));
    const bool shown = std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.text == last; });
    EXPECT_TRUE(shown) << "the end of a code line is missing: " << line;
  }
  EXPECT_GT(codeLines, 20);
}

TEST(ManualPdf, EveryTableRowStandsWholeOnOnePage) {
  std::vector<std::string> pages;
  std::istringstream text(Tool("pdftotext", "-raw " + kPdf + " -"));
  for (std::string page; std::getline(text, page, '\f');) pages.push_back(Squeezed(page));
  ASSERT_GT(pages.size(), 8u);
  const std::vector<std::string> rows = TableRows(ReadFile(OWLET_MANUAL_MD));
  ASSERT_GT(rows.size(), 100u);
  for (const std::string& row : rows) {
    bool whole = false;
    for (const std::string& page : pages) whole = whole || page.find(row) != std::string::npos;
    EXPECT_TRUE(whole) << "split over two pages, or missing: " << row;
  }
}

}  // namespace
