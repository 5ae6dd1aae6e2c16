// Draws the add-in's ribbon icons and toolbar button faces and writes them
// (the icons as PNG images, the faces as bitmaps) into one C++ source that
// registers them with qy::resources (resources/Resources.cpp).
//
//   qy_make_icons <output.cpp>
//
// Every icon is named as the add-in asks for it: the Outlook version times
// 1000 plus the icon size in pixels, an underscore and the image name in
// capitals ("15016_CAT100", "14032_ACTIONS"). The set of names, versions and
// sizes below is the one the ribbon's picture cache (dsrAddIn::FillPictureList)
// loads from. The toolbar faces are named as their bitmap resources
// ("Undo", "UndoMask", "Undo2007", "Undo2007Mask"; see kToolbarFaces).
//
// The artwork is drawn from simple shapes in a unit square, each pixel's
// coverage measured on a fixed grid of samples, so every size is drawn from
// the same design and every run writes the same bytes. Outlook 2013 gets flat
// colours; 2007 and 2010 a light vertical shading of the same shapes.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// --- The set of icons ---------------------------------------------------------------

struct IconSet {
  std::vector<std::string> names;
  std::vector<int> versions;
  std::vector<int> sizes;
};

std::vector<IconSet> Sets() {
  std::vector<std::string> small = {"CATEGORYRED", "COPY", "GROUPCATEGORY", "PASTE", "REDO", "UNDO"};
  for (int c = 100; c <= 125; ++c) small.push_back("CAT" + std::to_string(c));
  return {
      {{"ACTIONS", "APPLYACTIONS", "QUILLORY", "CATEGORYEDITOR", "DISABLEACTIONS"},
       {12, 14, 15},
       {16, 20, 24, 32, 40, 48, 64}},
      {small, {12, 14, 15}, {16, 20, 24, 32}},
      {{"OPTIONS"}, {12}, {32, 40, 48, 64}},
      {{"QYSEARCH"}, {14, 15}, {32, 40, 48, 64}},
      {{"GROUPSEARCH", "LAYOUT", "TOOLS"}, {14, 15}, {16, 20, 24, 32}},
      {{"GROUPCONTACT", "RECENT"}, {14}, {16, 20, 24, 32}},
  };
}

// --- Drawing ------------------------------------------------------------------------

struct Rgb {
  double r, g, b;
};

Rgb Scaled(Rgb c, double f) {
  return {std::clamp(c.r * f, 0.0, 255.0), std::clamp(c.g * f, 0.0, 255.0), std::clamp(c.b * f, 0.0, 255.0)};
}

// Whether a point of the unit square (x to the right, y down) is inside.
using Shape = std::function<bool(double, double)>;

// A square canvas of premultiplied colours in 0..1.
class Canvas {
public:
  Canvas(int size, bool shaded) : n_(size), shaded_(shaded), px_(static_cast<std::size_t>(size) * size * 4, 0.0) {}

  int size() const { return n_; }
  // One pixel in unit lengths.
  double pixel() const { return 1.0 / n_; }

  // Paints the shape in the colour over what is there, each pixel as much as
  // the shape covers of it (8 x 8 samples).
  void Fill(const Shape& shape, Rgb color, double opacity = 1.0) {
    constexpr int kGrid = 8;
    for (int y = 0; y < n_; ++y) {
      for (int x = 0; x < n_; ++x) {
        int inside = 0;
        for (int sy = 0; sy < kGrid; ++sy)
          for (int sx = 0; sx < kGrid; ++sx)
            if (shape((x + (sx + 0.5) / kGrid) / n_, (y + (sy + 0.5) / kGrid) / n_)) ++inside;
        if (inside == 0) continue;
        const double a = opacity * inside / (kGrid * kGrid);
        // Lighter at the top, darker at the bottom.
        const Rgb c = shaded_ ? Scaled(color, 1.14 - 0.28 * (y + 0.5) / n_) : color;
        double* p = &px_[(static_cast<std::size_t>(y) * n_ + x) * 4];
        p[0] = c.r / 255.0 * a + p[0] * (1 - a);
        p[1] = c.g / 255.0 * a + p[1] * (1 - a);
        p[2] = c.b / 255.0 * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  }

  // The pixels as 8-bit RGBA without premultiplication, rows from the top.
  std::vector<std::uint8_t> Rgba() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
      const double a = px_[i + 3];
      const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      out[i + 3] = byte(a);
      if (out[i + 3] == 0) continue;  // fully transparent: black
      for (int k = 0; k < 3; ++k) out[i + k] = byte(px_[i + k] / a);
    }
    return out;
  }

private:
  int n_;
  bool shaded_;
  std::vector<double> px_;
};

// --- Shapes -------------------------------------------------------------------------

Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Shape Rect(double x0, double y0, double x1, double y1) {
  return RoundRect(x0, y0, x1, y1, 0);
}

Shape Disk(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

// The part of a ring between two angles in degrees, clockwise on the screen
// from the right (0) over the bottom (90).
Shape Arc(double cx, double cy, double r0, double r1, double from, double to) {
  const Shape ring = Ring(cx, cy, r0, r1);
  return [=](double x, double y) {
    if (!ring(x, y)) return false;
    double a = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
    while (a < from) a += 360;
    return a <= to;
  };
}

// A line from a to b with round ends, w its half width.
Shape Stroke(double ax, double ay, double bx, double by, double w) {
  return [=](double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
    return ex * ex + ey * ey <= w * w;
  };
}

Shape Polygon(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

Shape Without(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Mirrored(Shape s) {
  return [=](double x, double y) { return s(1 - x, y); };
}

// A shape moved and shrunk into the square (x0, y0) of side `side`.
Shape Placed(Shape s, double x0, double y0, double side) {
  return [=](double x, double y) { return s((x - x0) / side, (y - y0) / side); };
}

// --- Colours ------------------------------------------------------------------------

// The 25 category colours of Outlook in the order of their numbers (1 Red
// ... 25 Dark Maroon); index 0 stands for "no colour".
constexpr Rgb kCategoryColors[26] = {
    {255, 255, 255},  // 0 none
    {214, 37, 46},    // 1 Red
    {240, 108, 21},   // 2 Orange
    {255, 202, 76},   // 3 Peach
    {255, 236, 0},    // 4 Yellow
    {76, 184, 72},    // 5 Green
    {0, 168, 154},    // 6 Teal
    {137, 150, 66},   // 7 Olive
    {58, 135, 221},   // 8 Blue
    {135, 97, 196},   // 9 Purple
    {168, 48, 88},    // 10 Maroon
    {196, 204, 221},  // 11 Steel
    {92, 113, 138},   // 12 Dark Steel
    {171, 171, 171},  // 13 Gray
    {102, 102, 102},  // 14 Dark Gray
    {34, 34, 34},     // 15 Black
    {160, 22, 30},    // 16 Dark Red
    {177, 79, 13},    // 17 Dark Orange
    {171, 123, 5},    // 18 Dark Peach
    {153, 148, 0},    // 19 Dark Yellow
    {40, 112, 40},    // 20 Dark Green
    {0, 110, 100},    // 21 Dark Teal
    {88, 100, 48},    // 22 Dark Olive
    {30, 70, 140},    // 23 Dark Blue
    {80, 50, 143},    // 24 Dark Purple
    {112, 36, 66},    // 25 Dark Maroon
};

constexpr Rgb kOutline = {70, 84, 104};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kLogo = {0, 120, 140};
constexpr Rgb kBolt = {245, 166, 35};
constexpr Rgb kArrow = {38, 104, 196};
constexpr Rgb kGreen = {46, 160, 67};
constexpr Rgb kRed = {210, 40, 40};
constexpr Rgb kLens = {205, 228, 250};

// --- The glyphs ---------------------------------------------------------------------

// A frame of one pixel (at least) around a white inside.
void Page(Canvas& c, double x0, double y0, double x1, double y1) {
  const double w = std::max(c.pixel(), 0.06);
  c.Fill(Rect(x0, y0, x1, y1), kOutline);
  c.Fill(Rect(x0 + w, y0 + w, x1 - w, y1 - w), kWhite);
}

void ColorSquare(Canvas& c, int index) {
  const double w = std::max(c.pixel(), 0.0625);
  const Rgb color = kCategoryColors[index];
  const Rgb border = index == 0 ? Rgb{128, 128, 128} : Scaled(color, 0.68);
  c.Fill(RoundRect(0.125, 0.125, 0.875, 0.875, 0.12), border);
  c.Fill(RoundRect(0.125 + w, 0.125 + w, 0.875 - w, 0.875 - w, 0.08), color);
}

void Logo(Canvas& c) {
  c.Fill(RoundRect(0.06, 0.06, 0.94, 0.94, 0.2), kLogo);
  c.Fill(Ring(0.47, 0.46, 0.15, 0.27), kWhite);
  c.Fill(Stroke(0.57, 0.58, 0.77, 0.78, 0.06), kWhite);
}

Shape Bolt() {
  return Polygon({{0.60, 0.04}, {0.18, 0.56}, {0.45, 0.56}, {0.34, 0.96}, {0.82, 0.40}, {0.55, 0.40}, {0.70, 0.04}});
}

void Actions(Canvas& c) {
  c.Fill(Bolt(), kBolt);
}

void DisableActions(Canvas& c) {
  c.Fill(Bolt(), {150, 150, 150});
  c.Fill(Disk(0.7, 0.7, 0.29), kWhite);
  c.Fill(Ring(0.7, 0.7, 0.17, 0.26), kRed);
  c.Fill(Stroke(0.57, 0.57, 0.83, 0.83, 0.045), kRed);
}

void ApplyActions(Canvas& c) {
  c.Fill(Bolt(), kBolt);
  c.Fill(Disk(0.7, 0.7, 0.29), kWhite);
  c.Fill(Disk(0.7, 0.7, 0.26), kGreen);
  c.Fill(Stroke(0.57, 0.70, 0.66, 0.79, 0.04), kWhite);
  c.Fill(Stroke(0.66, 0.79, 0.82, 0.60, 0.04), kWhite);
}

void CategoryEditor(Canvas& c) {
  const Rgb tiles[4] = {kCategoryColors[1], kCategoryColors[4], kCategoryColors[5], kCategoryColors[8]};
  for (int i = 0; i < 4; ++i) {
    const double x = i % 2 ? 0.53 : 0.07, y = i / 2 ? 0.53 : 0.07;
    c.Fill(RoundRect(x, y, x + 0.40, y + 0.40, 0.07), Scaled(tiles[i], 0.7));
    const double w = std::max(c.pixel(), 0.05);
    c.Fill(RoundRect(x + w, y + w, x + 0.40 - w, y + 0.40 - w, 0.04), tiles[i]);
  }
}

Shape Tag() {
  return Without(Polygon({{0.06, 0.26}, {0.62, 0.26}, {0.94, 0.50}, {0.62, 0.74}, {0.06, 0.74}}),
                 Disk(0.66, 0.5, 0.07));
}

void CategoryRed(Canvas& c) {
  c.Fill(Tag(), kCategoryColors[1]);
}

void GroupCategory(Canvas& c) {
  const int colors[3] = {1, 5, 8};
  for (int i = 0; i < 3; ++i) {
    const double o = 0.06 + 0.21 * i;
    c.Fill(RoundRect(o, o, o + 0.46, o + 0.46, 0.08), Scaled(kCategoryColors[colors[i]], 0.68));
    const double w = std::max(c.pixel(), 0.05);
    c.Fill(RoundRect(o + w, o + w, o + 0.46 - w, o + 0.46 - w, 0.05), kCategoryColors[colors[i]]);
  }
}

void Copy(Canvas& c) {
  Page(c, 0.08, 0.06, 0.60, 0.68);
  Page(c, 0.36, 0.30, 0.90, 0.94);
  const double w = std::max(c.pixel() / 2, 0.03);
  for (double y : {0.48, 0.62, 0.76}) c.Fill(Rect(0.46, y - w, 0.80, y + w), {150, 160, 175});
}

void Paste(Canvas& c) {
  c.Fill(RoundRect(0.14, 0.12, 0.86, 0.95, 0.08), {168, 116, 62});
  c.Fill(Rect(0.25, 0.25, 0.75, 0.86), kWhite);
  c.Fill(RoundRect(0.33, 0.04, 0.67, 0.21, 0.05), {110, 110, 118});
}

Shape UndoArrow() {
  const double cx = 0.56, cy = 0.58, r = 0.25, w = 0.085;
  const Shape arc = Arc(cx, cy, r - w, r + w, 180, 405);
  const Shape head = Polygon({{cx - r - 0.2, cy - 0.03}, {cx - r + 0.2, cy - 0.03}, {cx - r, cy + 0.22}});
  return [=](double x, double y) { return arc(x, y) || head(x, y); };
}

void Undo(Canvas& c) {
  c.Fill(UndoArrow(), kArrow);
}
void Redo(Canvas& c) {
  c.Fill(Mirrored(UndoArrow()), kArrow);
}

void Recent(Canvas& c) {
  c.Fill(Disk(0.5, 0.5, 0.45), kOutline);
  c.Fill(Disk(0.5, 0.5, 0.45 - std::max(c.pixel(), 0.07)), kWhite);
  c.Fill(Stroke(0.5, 0.5, 0.5, 0.22, 0.05), {40, 40, 48});
  c.Fill(Stroke(0.5, 0.5, 0.70, 0.60, 0.05), {40, 40, 48});
}

void Tools(Canvas& c) {
  c.Fill(Stroke(0.28, 0.88, 0.60, 0.40, 0.07), {150, 100, 52});
  // The head across the handle's end.
  const double dx = 0.32, dy = -0.48, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
  const double cx = 0.64, cy = 0.33, a = 0.30, b = 0.10;
  c.Fill(Polygon({{cx + nx * a + ux * b, cy + ny * a + uy * b},
                  {cx + nx * a - ux * b, cy + ny * a - uy * b},
                  {cx - nx * a - ux * b, cy - ny * a - uy * b},
                  {cx - nx * a + ux * b, cy - ny * a + uy * b}}),
         {104, 112, 124});
}

void Layout(Canvas& c) {
  const double w = std::max(c.pixel(), 0.06);
  c.Fill(Rect(0.06, 0.12, 0.94, 0.88), kOutline);
  c.Fill(Rect(0.06 + w, 0.28, 0.94 - w, 0.88 - w), kWhite);
  c.Fill(Rect(0.06 + w, 0.28, 0.38, 0.88 - w), {190, 214, 240});
  c.Fill(Rect(0.38, 0.28, 0.38 + w, 0.88 - w), kOutline);
}

Shape Magnifier() {
  const Shape ring = Ring(0.40, 0.40, 0.21, 0.31);
  const Shape handle = Stroke(0.62, 0.62, 0.88, 0.88, 0.08);
  return [=](double x, double y) { return ring(x, y) || handle(x, y); };
}

void GroupSearch(Canvas& c) {
  c.Fill(Disk(0.40, 0.40, 0.22), kLens);
  c.Fill(Magnifier(), kOutline);
}

void QYSearch(Canvas& c) {
  c.Fill(Placed(Tag(), 0.0, 0.0, 0.62), kCategoryColors[2]);
  c.Fill(Placed(Disk(0.40, 0.40, 0.22), 0.30, 0.30, 0.70), kLens, 0.85);
  c.Fill(Placed(Magnifier(), 0.30, 0.30, 0.70), kLogo);
}

void GroupContact(Canvas& c) {
  const Rgb person = {60, 110, 170};
  c.Fill(Disk(0.5, 0.30, 0.19), person);
  const Shape body = [](double x, double y) {
    const double ex = (x - 0.5) / 0.36, ey = (y - 0.92) / 0.40;
    return y <= 0.94 && ex * ex + ey * ey <= 1;
  };
  c.Fill(body, person);
}

Shape Funnel() {
  return Polygon({{0.08, 0.12}, {0.92, 0.12}, {0.58, 0.52}, {0.58, 0.90}, {0.42, 0.80}, {0.42, 0.52}});
}

void Filter(Canvas& c) {
  c.Fill(Funnel(), {70, 120, 190});
}

Shape Plus() {
  return [](double x, double y) {
    return (x >= 0.70 && x <= 0.82 && y >= 0.54 && y <= 0.98) || (x >= 0.54 && x <= 0.98 && y >= 0.70 && y <= 0.82);
  };
}

void NewFilter(Canvas& c) {
  c.Fill(Placed(Funnel(), 0.0, 0.0, 0.8), {70, 120, 190});
  c.Fill(Plus(), {40, 150, 60});
}

void NewSearch(Canvas& c) {
  c.Fill(Placed(Disk(0.40, 0.40, 0.22), 0.0, 0.0, 0.8), kLens);
  c.Fill(Placed(Magnifier(), 0.0, 0.0, 0.8), kOutline);
  c.Fill(Plus(), {40, 150, 60});
}

void Options(Canvas& c) {
  const Rgb gear = {100, 110, 125};
  const Shape wheel = [](double x, double y) {
    const double dx = x - 0.5, dy = y - 0.5, d = std::hypot(dx, dy);
    if (d < 0.14) return false;
    if (d <= 0.32) return true;
    if (d > 0.45) return false;
    // Eight teeth, each 20 degrees wide.
    const double m = std::fmod(std::atan2(dy, dx) * 180 / std::numbers::pi + 360, 45.0);
    return m < 10 || m > 35;
  };
  c.Fill(wheel, gear);
}

// A red cross in the lower right corner: the Remove buttons' mark.
void RemoveMark(Canvas& c) {
  c.Fill(Disk(0.74, 0.74, 0.25), kWhite);
  c.Fill(Stroke(0.60, 0.60, 0.88, 0.88, 0.06), kRed);
  c.Fill(Stroke(0.60, 0.88, 0.88, 0.60, 0.06), kRed);
}

// A green arrow pointing right in the lower right corner: the commands that
// put category boxes into a filter or a search.
void AddMark(Canvas& c) {
  c.Fill(Polygon({{0.50, 0.66}, {0.72, 0.66}, {0.72, 0.52}, {0.98, 0.76}, {0.72, 1.0}, {0.72, 0.86}, {0.50, 0.86}}),
         kGreen);
}

void RemoveTag(Canvas& c) {
  c.Fill(Placed(Tag(), 0.0, 0.0, 0.85), kCategoryColors[1]);
  RemoveMark(c);
}

void RemoveFilter(Canvas& c) {
  c.Fill(Placed(Funnel(), 0.0, 0.0, 0.85), {70, 120, 190});
  RemoveMark(c);
}

void RemoveSearch(Canvas& c) {
  c.Fill(Placed(Disk(0.40, 0.40, 0.22), 0.0, 0.0, 0.85), kLens);
  c.Fill(Placed(Magnifier(), 0.0, 0.0, 0.85), kOutline);
  RemoveMark(c);
}

void AddFilter(Canvas& c) {
  c.Fill(Placed(Funnel(), 0.0, 0.0, 0.8), {70, 120, 190});
  AddMark(c);
}

void AddSearch(Canvas& c) {
  c.Fill(Placed(Disk(0.40, 0.40, 0.22), 0.0, 0.0, 0.8), kLens);
  c.Fill(Placed(Magnifier(), 0.0, 0.0, 0.8), kOutline);
  AddMark(c);
}

// Nothing drawn: the face of an entry that shows no picture.
void Blank(Canvas&) {}

std::function<void(Canvas&)> Glyph(const std::string& name) {
  if (name.rfind("CAT1", 0) == 0 && name.size() == 6) {
    const int index = std::stoi(name.substr(3)) - 100;
    return [index](Canvas& c) { ColorSquare(c, index); };
  }
  const std::pair<const char*, void (*)(Canvas&)> glyphs[] = {
      {"QUILLORY", Logo},
      {"ACTIONS", Actions},
      {"DISABLEACTIONS", DisableActions},
      {"APPLYACTIONS", ApplyActions},
      {"CATEGORYEDITOR", CategoryEditor},
      {"CATEGORYRED", CategoryRed},
      {"GROUPCATEGORY", GroupCategory},
      {"COPY", Copy},
      {"PASTE", Paste},
      {"UNDO", Undo},
      {"REDO", Redo},
      {"RECENT", Recent},
      {"TOOLS", Tools},
      {"LAYOUT", Layout},
      {"GROUPSEARCH", GroupSearch},
      {"QYSEARCH", QYSearch},
      {"GROUPCONTACT", GroupContact},
      {"OPTIONS", Options},
      {"FILTER", Filter},
      {"NEWFILTER", NewFilter},
      {"NEWSEARCH", NewSearch},
      {"REMOVETAG", RemoveTag},
      {"REMOVEFILTER", RemoveFilter},
      {"REMOVESEARCH", RemoveSearch},
      {"ADDFILTER", AddFilter},
      {"ADDSEARCH", AddSearch},
      {"BLANK", Blank},
  };
  for (const auto& [glyphName, draw] : glyphs)
    if (name == glyphName) return draw;
  return nullptr;
}

// --- Toolbar bitmaps ----------------------------------------------------------------

// The faces of the Outlook 2003 and 2007 toolbar buttons are bitmap
// resources, each as a bitmap resource holds it (a packed device-independent
// bitmap without the file header): "<Name>" is the 16 x 16 face with 24 bits
// per pixel, "<Name>Mask" its one-bit mask, white where the button's
// background shows through. Outlook 2003 takes the flat faces ("Undo"),
// Outlook 2007 the shaded ones ("Undo2007"). The faces of the menu entries
// show magenta (red 255, green 0, blue 255) where the background shows, so
// that they can be pasted through the clipboard with magenta as the
// see-through colour; the category colour faces ("Color100" to "Color125")
// share the one mask "ColorMask".
struct ToolbarFace {
  const char* name;
  const char* glyph;
  bool flat;
  bool shaded;
  bool magenta;
};
constexpr ToolbarFace kToolbarFaces[] = {
    {"Undo", "UNDO", true, true, false},
    {"Redo", "REDO", true, true, false},
    {"Category", "CATEGORYRED", true, false, true},
    {"GroupCategory", "GROUPCATEGORY", true, true, true},
    {"GroupFilter", "FILTER", true, false, true},
    {"GroupSearch", "GROUPSEARCH", true, false, true},
    {"GroupContact", "GROUPCONTACT", true, false, true},
    {"Quillory", "QUILLORY", true, false, true},
    {"Actions", "ACTIONS", false, true, true},
    {"ApplyActions", "APPLYACTIONS", false, true, true},
    {"DisableActions", "DISABLEACTIONS", false, true, true},
    {"Search", "QYSEARCH", true, false, true},
    {"EditCategories", "CATEGORYEDITOR", true, true, true},
    {"NewFilter", "NEWFILTER", true, false, true},
    {"OutlookView", "LAYOUT", true, false, true},
    {"NewSearch", "NEWSEARCH", true, false, true},
    {"Derazozade", "OPTIONS", true, true, true},
    {"Copy", "COPY", true, true, true},
    {"Paste", "PASTE", true, true, true},
    {"RemoveTag", "REMOVETAG", true, true, true},
    {"RemoveFilter", "REMOVEFILTER", true, false, false},
    {"RemoveSearch", "REMOVESEARCH", true, false, false},
    {"AddFilter", "ADDFILTER", true, false, true},
    {"AddSearch", "ADDSEARCH", true, false, true},
    {"Blank", "BLANK", true, false, true},
};
constexpr int kToolbarFaceSize = 16;

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The 40-byte header of a bottom-up bitmap with its colour table.
std::string DibHeader(int size, std::uint16_t bitCount, const std::vector<std::uint32_t>& colors) {
  const std::uint32_t stride = ((static_cast<std::uint32_t>(size) * bitCount + 31) / 32) * 4;
  std::string out;
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(size));
  PutU32(out, static_cast<std::uint32_t>(size));
  PutU16(out, 1);
  PutU16(out, bitCount);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, stride * static_cast<std::uint32_t>(size));
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(colors.size()));
  PutU32(out, 0);
  for (std::uint32_t c : colors) PutU32(out, c);
  return out;
}

// Whether a pixel of the canvas belongs to the face (covered at least half).
bool Opaque(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  return rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] >= 128;
}

// The face: the glyph's colours where it covers the pixel, white (or
// magenta) elsewhere.
std::string FaceDib(const Canvas& canvas, bool magenta) {
  const int n = canvas.size();
  const std::vector<std::uint8_t> rgba = canvas.Rgba();
  std::string out = DibHeader(n, 24, {});
  for (int y = n - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      const bool opaque = Opaque(rgba, n, x, y);
      const std::uint8_t background[3] = {255, static_cast<std::uint8_t>(magenta ? 0 : 255), 255};
      for (int k = 2; k >= 0; --k) row += static_cast<char>(opaque ? p[k] : background[k]);  // blue, green, red
    }
    row.resize((row.size() + 3) / 4 * 4, '\0');
    out += row;
  }
  return out;
}

// The mask: bit 1 (white) where the background shows, 0 (black) on the face.
std::string MaskDib(const Canvas& canvas) {
  const int n = canvas.size();
  const std::vector<std::uint8_t> rgba = canvas.Rgba();
  std::string out = DibHeader(n, 1, {0x000000, 0xFFFFFF});
  for (int y = n - 1; y >= 0; --y) {
    std::string row((n + 31) / 32 * 4, '\0');
    for (int x = 0; x < n; ++x)
      if (!Opaque(rgba, n, x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

// --- Output -------------------------------------------------------------------------

std::string EncodePng(const Canvas& canvas) {
  const std::vector<std::uint8_t> rgba = canvas.Rgba();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.size());
  image.height = static_cast<png_uint_32>(canvas.size());
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

// The bytes as a C++ string literal: letters and digits as they are,
// everything else as a three-digit octal escape (which never takes in a
// following digit), 100 characters a line.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  std::size_t line = 0;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    char piece[5];
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      piece[0] = static_cast<char>(b);
      piece[1] = 0;
    } else {
      std::snprintf(piece, sizeof piece, "\\%03o", b);
    }
    if (line >= 100) {
      out += "\"\n    \"";
      line = 0;
    }
    out += piece;
    line += std::strlen(piece);
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qy_make_icons <output.cpp>\n");
    return 2;
  }
  struct Icon {
    std::string name, bytes;
  };
  std::vector<Icon> icons;
  for (const IconSet& set : Sets()) {
    for (const std::string& name : set.names) {
      const auto draw = Glyph(name);
      if (!draw) {
        std::fprintf(stderr, "qy_make_icons: no artwork for %s\n", name.c_str());
        return 1;
      }
      for (int version : set.versions) {
        for (int size : set.sizes) {
          Canvas canvas(size, version != 15);
          draw(canvas);
          Icon icon{std::to_string(version * 1000 + size) + "_" + name, EncodePng(canvas)};
          if (icon.bytes.empty()) {
            std::fprintf(stderr, "qy_make_icons: PNG encoding failed for %s\n", icon.name.c_str());
            return 1;
          }
          icons.push_back(std::move(icon));
        }
      }
    }
  }
  // The about box's banner in the four form icon sizes ("AboutBanner_" and
  // the size), drawn as the add-in's own icon.
  for (const int size : {32, 40, 48, 64}) {
    Canvas canvas(size, false);
    Glyph("QUILLORY")(canvas);
    icons.push_back({"ABOUTBANNER_" + std::to_string(size), EncodePng(canvas)});
  }
  for (const ToolbarFace& face : kToolbarFaces) {
    for (const bool shaded : {false, true}) {
      if (!(shaded ? face.shaded : face.flat)) continue;
      const auto draw = Glyph(face.glyph);
      if (!draw) {
        std::fprintf(stderr, "qy_make_icons: no artwork for %s\n", face.glyph);
        return 1;
      }
      Canvas canvas(kToolbarFaceSize, shaded);
      draw(canvas);
      const std::string name = std::string(face.name) + (shaded ? "2007" : "");
      icons.push_back({name, FaceDib(canvas, face.magenta)});
      icons.push_back({name + "Mask", MaskDib(canvas)});
    }
  }
  for (int c = 100; c <= 125; ++c) {
    Canvas canvas(kToolbarFaceSize, false);
    ColorSquare(canvas, c - 100);
    icons.push_back({"Color" + std::to_string(c), FaceDib(canvas, true)});
    if (c == 100) icons.push_back({"ColorMask", MaskDib(canvas)});
  }
  std::sort(icons.begin(), icons.end(), [](const Icon& a, const Icon& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < icons.size(); ++i) {
    if (icons[i].name == icons[i - 1].name) {
      std::fprintf(stderr, "qy_make_icons: %s twice\n", icons[i].name.c_str());
      return 1;
    }
  }

  std::string src =
      "// Generated by resources/icons/MakeIcons.cpp: the ribbon's icons and the toolbar faces; do not edit.\n"
      "#include <cstddef>\n\n"
      "namespace qy::resources::data {\n"
      "namespace {\n";
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const std::string size = std::to_string(icons[i].bytes.size());
    src += "// " + icons[i].name + "\nconst unsigned char i" + std::to_string(i) + "[" + size + " + 1] =\n    " +
           Literal(icons[i].bytes) + ";\n";
  }
  src +=
      "}  // namespace\n\n"
      "extern const std::size_t kIconCount;\n"
      "const std::size_t kIconCount = " +
      std::to_string(icons.size()) +
      ";\n"
      "extern const char* const kIconNames[];\n"
      "const char* const kIconNames[] = {\n";
  for (const Icon& icon : icons) src += "    \"" + icon.name + "\",\n";
  src +=
      "    nullptr};\n"
      "extern const unsigned char* const kIconData[];\n"
      "const unsigned char* const kIconData[] = {\n";
  for (std::size_t i = 0; i < icons.size(); ++i) src += "    i" + std::to_string(i) + ",\n";
  src +=
      "    nullptr};\n"
      "extern const std::size_t kIconSizes[];\n"
      "const std::size_t kIconSizes[] = {\n";
  for (const Icon& icon : icons) src += "    " + std::to_string(icon.bytes.size()) + ",\n";
  src +=
      "    0};\n"
      "}  // namespace qy::resources::data\n";

  // Written through a temporary file, so that a failed run leaves no
  // half-written source behind.
  const std::string output = argv[1];
  const std::string temporary = output + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  const bool written = file && std::fwrite(src.data(), 1, src.size(), file) == src.size();
  if (!file || std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "qy_make_icons: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
