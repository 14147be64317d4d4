// The manual's pictures as the build made them: each shows what its caption
// says, by the colours the program gives those things.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

namespace {

// Loads each picture of a fixed list and searches it for at least one pixel of every colour listed
// for it. The colours are literals compared exactly, so a change to the program's palette has to
// be repeated here.
const QRgb kPcRow = qRgb(160, 236, 224);
const QRgb kLightRed = qRgb(255, 175, 174);
const QRgb kWatchGreen = qRgb(0, 195, 0);
const QRgb kChangedGreen = qRgb(195, 250, 195);
const QRgb kOutputHigh = qRgb(0, 0, 255);
const QRgb kInputHigh = qRgb(255, 0, 0);
const QRgb kAboutText = qRgb(255, 255, 0);

bool Shows(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, so only red, green and blue count; a blended shade does not
      // match.
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  }
  return false;
}

struct Picture {
  const char* file;
  // May be empty: the picture then only has to load and carry a resolution.
  std::vector<QRgb> colours;
  const char* what;
};

TEST(ManualPictures, EachShowsWhatItsCaptionSays) {
  const std::vector<Picture> pictures = {
      {"main_window.png", {kPcRow, kWatchGreen}, "the program counter's row and a watchpoint"},
      {"listing_colours.png", {kPcRow, kWatchGreen, kLightRed}, "the program counter, a watchpoint, warnings"},
      {"cog_ram_viewer.png", {kLightRed, kChangedGreen}, "planted breakpoints and changed longs"},
      {"pin_viewer.png", {kOutputHigh, kInputHigh}, "the LED's output on and the pulled-up inputs"},
      {"about_panel.png", {kAboutText}, "the About texts"},
      {"main_ram_viewer.png", {}, "a hub page"},
      {"status_bar.png", {}, "the two fields"},
  };
  for (const Picture& p : pictures) {
    const QImage image(QString(OWLET_PICTURES_DIR) + "/" + p.file);
    // Fatal, so the first picture that fails to load ends the test and the later ones go
    // unchecked.
    ASSERT_FALSE(image.isNull()) << p.file << " was not made";
    EXPECT_GT(image.dotsPerMeterX(), 0) << p.file << " tells no size on paper";
    for (QRgb colour : p.colours) {
      EXPECT_TRUE(Shows(image, colour)) << p.file << " should show " << p.what << ": no pixel of "
                                        << QColor(colour).name().toStdString();
    }
  }
}

}  // namespace
