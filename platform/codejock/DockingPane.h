// The Codejock docking panes of a form: panes made by id with a title and a
// place beside the form's client area, each hidden (closed) or shown, and
// one of them selected (active). A pane shows a form attached to it: once
// the control is sited on its form (AttachToForm), the window a shown pane
// holds is shown (without being activated) and hidden when the pane closes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Faults.h"
#include "platform/codejock/Themes.h"
#include "platform/forms/Types.h"
#include "platform/win/Types.h"

namespace qy::forms {
class Form;
}

namespace qy::codejock {

// Where a new pane docks (XTPDockingPaneDirection).
inline constexpr std::int32_t DockLeftOf = 0;
inline constexpr std::int32_t DockRightOf = 1;
inline constexpr std::int32_t DockTopOf = 2;
inline constexpr std::int32_t DockBottomOf = 3;

class DockingPane;

class Pane {
public:
  std::int32_t Id() const { return id_; }
  const std::string& Title() const { return title_; }
  void Title(const std::string& text) { title_ = text; }
  // The window the pane shows (a form's); a shown pane shows it.
  platform::HWND Handle() const { return handle_; }
  void Handle(platform::HWND hwnd);
  bool Hidden() const { return hidden_; }
  bool Selected() const;
  // Closes the pane: hidden, and no longer selected.
  void Close();
  // Makes the pane the selected one (a hidden pane is shown first).
  void Select();

private:
  friend class DockingPane;
  // Shows or hides the window the pane holds (nothing before the control is
  // sited on a form, or without a window).
  void ShowHandle(bool show) const;
  DockingPane* owner_ = nullptr;
  std::int32_t id_ = 0;
  std::string title_;
  platform::HWND handle_ = 0;
  bool hidden_ = false;
};
using PanePtr = std::shared_ptr<Pane>;

class DockingPane {
public:
  // The form the control is sited on: from then on the panes show and hide
  // the windows they hold.
  void AttachToForm(const forms::Form& form) { form_ = &form; }

  // A new pane, shown; an id already there fails with error 5.
  PanePtr CreatePane(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t direction);
  // The pane of an id (nullptr: none).
  PanePtr FindPane(std::int32_t id) const;
  // Shows the pane of an id and selects it.
  void ShowPane(std::int32_t id);
  std::int32_t PaneCount() const { return static_cast<std::int32_t>(panes_.size()); }
  // The selected pane (nullptr: none).
  PanePtr SelectedPane() const;
  // Lays the panes out again (counted, for tests).
  void RecalcLayout() { ++layouts_; }
  std::int32_t LayoutCount() const { return layouts_; }
  // The paint manager's option that draws the active pane's caption
  // highlighted; it shows once the panes are redrawn.
  bool HighlightActiveCaption() const { return paint_.HighlightActiveCaption; }
  void HighlightActiveCaption(bool on);
  // Redraws the panes: the caption shows the highlight option as it is now.
  void RedrawPanes();
  std::int32_t RedrawCount() const { return redraws_; }
  // The highlight the caption shows since the last redraw.
  bool CaptionHighlighted() const { return shownHighlight_; }

  // --- Looks ---------------------------------------------------------------------------
  // The visual theme (XTPDockingPaneVisualTheme: 7 the Office 2003 shortcut
  // bar look, 10 the Office 2007 and later looks; 0 to start with).
  std::int32_t VisualTheme() const { return visualTheme_; }
  void VisualTheme(std::int32_t theme) { visualTheme_ = theme; }
  // The tabs' style (Appearance: 2 Office 2003, 5 Office 2007) and the
  // panels' font.
  struct TabPainter {
    std::int32_t Appearance = 0;
  };
  TabPainter& TabPaintManager() { return tabs_; }
  struct PanelPainter {
    forms::Font Font;
  };
  PanelPainter& PanelPaintManager() { return panels_; }
  // The captions: the style of their buttons, whether the active pane's
  // caption is highlighted, their text style and font (weight 400 normal,
  // 700 bold, up to 1000).
  struct Painter {
    std::int32_t CaptionButtonStyle = 0;
    bool HighlightActiveCaption = true;
    std::int32_t CaptionTextStyle = 0;
    std::string CaptionFontName = "MS Sans Serif";
    double CaptionFontSize = 8.25;
    std::int32_t CaptionFontWeight = 400;
  };
  Painter& PaintManager() { return paint_; }
  // The library's process-wide settings (the style file).
  codejock::GlobalSettings& GetGlobalSettings() const { return DockingPaneGlobalSettings(); }

  platform::Faults faults;

private:
  friend class Pane;
  const forms::Form* form_ = nullptr;
  std::vector<PanePtr> panes_;
  Pane* selected_ = nullptr;
  std::int32_t layouts_ = 0;
  bool shownHighlight_ = false;
  std::int32_t redraws_ = 0;
  std::int32_t visualTheme_ = 0;
  TabPainter tabs_;
  PanelPainter panels_;
  Painter paint_;
};

}  // namespace qy::codejock
