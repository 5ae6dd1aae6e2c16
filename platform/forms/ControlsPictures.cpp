// What a form draws: the PictureBox, Image and IconLabel with their pictures,
// the image manager that keeps icons in several sizes, and the Line.
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "platform/forms/Controls.h"
#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"

namespace qy::forms {
using namespace qy::platform;
using detail::InvalidProperty;

// ---------------------------------------------------------------------------
// PictureBox, Image, IconLabel
// ---------------------------------------------------------------------------

const PicturePtr& PictureBox::Picture() const {
  Touch();
  return p_.picture;
}
void PictureBox::Picture(PicturePtr picture) {
  Touch();
  p_.picture = std::move(picture);
  Fit();
}
bool PictureBox::AutoSize() const {
  Touch();
  return p_.autoSize;
}
void PictureBox::AutoSize(bool value) {
  Touch();
  p_.autoSize = value;
  Fit();
}
int PictureBox::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void PictureBox::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
  Fit();
}
double PictureBox::ScaleWidth() const {
  Touch();
  return std::max(0.0, base_.width - (p_.borderStyle ? 4 : 0) * TwipsPerPixelX());
}
double PictureBox::ScaleHeight() const {
  Touch();
  return std::max(0.0, base_.height - (p_.borderStyle ? 4 : 0) * TwipsPerPixelY());
}
void PictureBox::OnGeometryChanged() {
  if (base_.width == p_.resizedWidth && base_.height == p_.resizedHeight) return;
  p_.resizedWidth = base_.width;
  p_.resizedHeight = base_.height;
  if (Resize) Resize();
}
void PictureBox::Fit() {
  if (!p_.autoSize || !p_.picture) return;
  const int border = p_.borderStyle ? 4 : 0;
  SetSizeInternal((p_.picture->Width + border) * TwipsPerPixelX(), (p_.picture->Height + border) * TwipsPerPixelY());
}

ControlInfo Image::Describe() const {
  ControlInfo info = Control::Describe();
  if (p_.picture)
    info.caption =
        p_.picture->Name + " (" + std::to_string(p_.picture->Width) + "x" + std::to_string(p_.picture->Height) + ")";
  return info;
}

const PicturePtr& Image::Picture() const {
  Touch();
  return p_.picture;
}
void Image::Picture(PicturePtr picture) {
  Touch();
  p_.picture = std::move(picture);
  Fit();
}
bool Image::Stretch() const {
  Touch();
  return p_.stretch;
}
void Image::Stretch(bool value) {
  Touch();
  p_.stretch = value;
  Fit();
}
int Image::BorderStyle() const {
  Touch();
  return p_.borderStyle;
}
void Image::BorderStyle(int value) {
  Touch();
  if (value != 0 && value != 1) InvalidProperty(FullName());
  p_.borderStyle = value;
}
void Image::Fit() {
  if (p_.stretch || !p_.picture) return;
  SetSizeInternal(p_.picture->Width * TwipsPerPixelX(), p_.picture->Height * TwipsPerPixelY());
}

const std::string& IconLabel::Caption() const {
  Touch();
  return p_.caption;
}
void IconLabel::Caption(const std::string& text) {
  Touch();
  p_.caption = text;
  SyncText();
}
const PicturePtr& IconLabel::Icon() const {
  Touch();
  return p_.icon;
}
void IconLabel::Icon(PicturePtr icon) {
  Touch();
  p_.icon = std::move(icon);
}
int IconLabel::IconWidth() const {
  Touch();
  return p_.iconWidth;
}
void IconLabel::IconWidth(int pixels) {
  Touch();
  if (pixels < 0) InvalidProperty(FullName());
  p_.iconWidth = pixels;
}
bool IconLabel::Transparent() const {
  Touch();
  return p_.transparent;
}
void IconLabel::Transparent(bool value) {
  Touch();
  p_.transparent = value;
}

// ---------------------------------------------------------------------------
// ImageManager, Line
// ---------------------------------------------------------------------------

namespace {

// The place of (id, width) among icons sorted by id, then width.
bool IconBefore(const std::pair<int, PicturePtr>& icon, const std::pair<int, int>& key) {
  return icon.first < key.first || (icon.first == key.first && icon.second->Width < key.second);
}

}  // namespace

void ImageManager::AddIcon(int id, PicturePtr picture) {
  Touch();
  if (!picture) InvalidProperty(FullName());
  const std::pair<int, int> key{id, picture->Width};
  const auto it = std::lower_bound(icons_.begin(), icons_.end(), key, IconBefore);
  if (it != icons_.end() && it->first == id && it->second->Width == key.second) {
    it->second = std::move(picture);
    return;
  }
  const bool bNewId = (it == icons_.begin() || std::prev(it)->first != id) && (it == icons_.end() || it->first != id);
  icons_.emplace(it, id, std::move(picture));
  if (bNewId) ++ids_;
}
void ImageManager::RemoveIcon(int id) {
  Touch();
  const auto first = std::lower_bound(icons_.begin(), icons_.end(), std::pair<int, int>{id, INT_MIN}, IconBefore);
  auto last = first;
  while (last != icons_.end() && last->first == id) ++last;
  if (first == last) return;
  icons_.erase(first, last);
  --ids_;
}
int ImageManager::IconCount() const {
  Touch();
  return ids_;
}
PicturePtr ImageManager::Icon(int id, int width) const {
  Touch();
  auto it = std::lower_bound(icons_.begin(), icons_.end(), std::pair<int, int>{id, INT_MIN}, IconBefore);
  if (it == icons_.end() || it->first != id) return nullptr;
  // Sorted by width: the same or the smallest wider one, else the widest.
  for (; it != icons_.end() && it->first == id; ++it)
    if (it->second->Width >= width) return it->second;
  return std::prev(it)->second;
}

double Line::X1() const {
  Touch();
  return p_.x1;
}
void Line::X1(double v) {
  Touch();
  p_.x1 = v;
  Span();
}
double Line::Y1() const {
  Touch();
  return p_.y1;
}
void Line::Y1(double v) {
  Touch();
  p_.y1 = v;
  Span();
}
double Line::X2() const {
  Touch();
  return p_.x2;
}
void Line::X2(double v) {
  Touch();
  p_.x2 = v;
  Span();
}
double Line::Y2() const {
  Touch();
  return p_.y2;
}
void Line::Y2(double v) {
  Touch();
  p_.y2 = v;
  Span();
}
std::uint32_t Line::BorderColor() const {
  Touch();
  return p_.borderColor;
}
void Line::BorderColor(std::uint32_t color) {
  Touch();
  p_.borderColor = color;
}
void Line::Span() {
  base_.left = std::min(p_.x1, p_.x2);
  base_.top = std::min(p_.y1, p_.y2);
  SetSizeInternal(std::abs(p_.x2 - p_.x1), std::abs(p_.y2 - p_.y1));
}

}  // namespace qy::forms
