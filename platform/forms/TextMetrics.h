// How the emulated system measures text. There is no real font renderer, so
// text is measured with a fixed model that gives the same numbers on every
// run and every machine with the same dots per inch:
//
// - The em of a font is Size (points) x LogPixelsY / 72 pixels (8.25 pt at
//   96 dpi: 11 px; 9.75 pt: 13 px; 14.25 pt: 19 px).
// - Each character has an advance width in thousandths of an em: the widths
//   of the classic proportional sans-serif metrics for printable ASCII
//   (space 278, "a" 556, "i" 222, "m" 833, "W" 944, digits 556, ...), 556 for
//   any other character, 1000 for East Asian wide characters, 0 for
//   combining marks. Bold adds 7 percent to every width.
// - The face scales those widths (per mille): "Tahoma" 920, "MS Sans Serif"
//   950, "Segoe UI" 930, "Verdana" 1080, "Arial" 1000, "Microsoft Sans Serif"
//   950; "Courier New", "Courier" and "Lucida Console" are monospaced with
//   600 for every character; any other face 1000. Faces compare without
//   regard to case.
// - A line's width in pixels is the sum of its widths x em, rounded up to a
//   whole pixel. A tab counts as 8 spaces.
// - A line's height in pixels is em x 1.21 rounded to the nearest whole
//   pixel (8.25 pt: 13 px = 195 twips at 96 dpi; 9 pt: 15 px; 14.25 pt:
//   23 px = 345 twips).
// - Line breaks: CR LF, a lone LF and a lone CR each end a line; a text that
//   ends with a break has an empty last line.
// - Word wrap (labels with WordWrap): each line is filled greedily with the
//   words that fit the width (a word is a run of characters other than
//   spaces; the spaces between words go with the line they follow and do not
//   count towards its width at its end). A word wider than the width on its
//   own stands alone on its line (it is not broken).
//
// Twips are pixels x TwipsPerPixel (1440 / dpi: 15 at 96 dpi).
#pragma once
#include <string>
#include <vector>

#include "platform/forms/Types.h"

namespace qy::forms::text {

// The em of the font in pixels.
double EmPixels(const Font& font, int logPixelsY);
// A single line's width in whole pixels (line breaks count as nothing).
int LineWidthPixels(const Font& font, const std::string& line, int logPixelsY);
// The height of one line in whole pixels.
int LineHeightPixels(const Font& font, int logPixelsY);
// The text split at its line breaks (an empty text is one empty line).
std::vector<std::string> SplitLines(const std::string& text);
// The lines the text takes when wrapped at maxWidthPixels.
std::vector<std::string> WrapLines(const Font& font, const std::string& text, int maxWidthPixels, int logPixelsY);

// The extent of a text in pixels: the widest line and the number of lines
// times the line height.
struct Extent {
  int width = 0;
  int height = 0;
  int lines = 0;
};
Extent Measure(const Font& font, const std::string& text, int logPixelsY);
Extent MeasureWrapped(const Font& font, const std::string& text, int maxWidthPixels, int logPixelsY);

}  // namespace qy::forms::text
