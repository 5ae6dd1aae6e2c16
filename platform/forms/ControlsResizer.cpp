// The resizer control: keeps the other controls of its form in proportion to
// the form's inner size.
#include "platform/ComError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::forms {

double Resizer::BaseWidth() const {
  Touch();
  return baseWidth_;
}

double Resizer::BaseHeight() const {
  Touch();
  return baseHeight_;
}

void Resizer::TakeLayout() {
  Form& form = Parent();
  layout_.clear();
  baseWidth_ = lastWidth_ = form.ScaleWidth();
  baseHeight_ = lastHeight_ = form.ScaleHeight();
  for (Control* c : form.Controls()) {
    if (dynamic_cast<Resizer*>(c) || dynamic_cast<Timer*>(c) || dynamic_cast<ImageManager*>(c)) continue;
    if (auto* line = dynamic_cast<Line*>(c)) {
      layout_.push_back({c, line->X1(), line->Y1(), line->X2(), line->Y2()});
    } else {
      layout_.push_back({c, c->Left(), c->Top(), c->Width(), c->Height()});
    }
  }
}

void Resizer::OnVisibleChanged() {
  const bool shown = base_.visible;
  // Shown again: the layout as it stands now is the one to keep.
  if (shown && !shown_) TakeLayout();
  shown_ = shown;
}

void Resizer::OnFormResize() {
  Form& form = Parent();
  if (!shown_ || layout_.empty() || baseWidth_ <= 0 || baseHeight_ <= 0) return;
  if (form.windows().IsIconic(form.hWnd())) return;
  const double width = form.ScaleWidth();
  const double height = form.ScaleHeight();
  // Only a change of the size counts (not a Resize event at the same size).
  if (width <= 0 || height <= 0 || (width == lastWidth_ && height == lastHeight_)) return;
  lastWidth_ = width;
  lastHeight_ = height;
  const double sx = width / baseWidth_;
  const double sy = height / baseHeight_;
  for (const Place& p : layout_) {
    // A control that refuses its new place or size (a fixed-height box)
    // keeps what it has; the others still follow.
    try {
      if (auto* line = dynamic_cast<Line*>(p.control)) {
        line->X1(p.left * sx);
        line->Y1(p.top * sy);
        line->X2(p.width * sx);
        line->Y2(p.height * sy);
      } else {
        p.control->Move(p.left * sx, p.top * sy, p.width * sx, p.height * sy);
      }
    } catch (const platform::ComError&) {
    }
  }
}

}  // namespace qy::forms
