/*
 * Formats the calls whose arguments need converting to text and answers the queries from the
 * test's maps. The queries use find, so asking about a missing key neither adds an entry nor
 * leaves a line in calls.
 */
#include "tests/support/recording_parts.h"

#include "text/number_text.h"

namespace owlet::testing {

void RecordingParts::SetFirstColumnBackgrounds(uint32_t colour) {
  calls.push_back("SetFirstColumnBackgrounds " + Hex(colour, 6));
}

void RecordingParts::HighlightPcRow(int32_t address) {
  calls.push_back("HighlightPcRow " + std::to_string(address));
}

void RecordingParts::ClearPcRow(int32_t address) {
  calls.push_back("ClearPcRow " + std::to_string(address));
}

void RecordingParts::EnsureRowVisible(int32_t row) {
  calls.push_back("EnsureRowVisible " + std::to_string(row));
}

// True only for a row stored as true; a missing row counts as unchecked.
bool RecordingParts::RowChecked(int32_t row) {
  auto it = checkedRows.find(row);
  return it != checkedRows.end() && it->second;
}

uint32_t RecordingParts::FirstColumnTextColour(int32_t row) {
  auto it = textColours.find(row);
  return it == textColours.end() ? 0 : it->second;
}

// A stored title comes back whole, whatever its length.
std::string RecordingParts::WindowTitle(uint64_t window) {
  auto it = windowTitles.find(window);
  return it == windowTitles.end() ? std::string() : it->second;
}

void RecordingParts::DrawPins(uint32_t states) { calls.push_back("DrawPins " + Hex(states, 8)); }

}  // namespace owlet::testing
