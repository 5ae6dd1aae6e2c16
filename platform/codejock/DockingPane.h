// The Codejock docking panes of a form: panes made by id with a title and a
// place beside the form's client area, each hidden (closed) or shown, and
// one of them selected (active). A pane shows a form attached to it: once
// the control is sited on its form (AttachToForm), the window a shown pane
// holds is shown (without being activated) and hidden when the pane closes.
// Where the window lives: a docked pane of a host attached to a window puts
// it into its tabbed container's holder ("XTPDockingPaneTabbedContainer", one
// per container: the panes that share a container share its holder), a
// child window of the attached window, so it becomes a child window of
// whatever top-level window holds that one; a floating pane puts it into the
// holder of a frame of its own ("XTPDockingPaneMiniWnd"), a top-level window
// owned by the attached window's top-level window. A window the pane lets go
// of (another window, the pane destroyed, the host released) is a hidden
// top-level window again.
//
// The layout (DockingPaneLayout.cpp): the attached window's client area less
// the borders that GetClientBordersWidth asks for is shared out among the
// docked containers in the order of their panes, each taking a band at its
// pane's side as wide (left, right) or as high (top, bottom) as the
// container (made at its pane's docked size), leaving a shown client area
// at least MinClientWidth wide and MinClientHeight high; what is left is the host's client area, announced by
// ResizeClient, or, with the client area hidden, the last container's. A
// docked pane's window fills its holder below the caption band. The layout
// is made again whenever a docked pane shows, hides, floats or docks, a
// state is loaded, RecalcLayout is called and the attached window changes
// size; only the last (the attached window watched by the host) and a
// splitter dragged by the user raise Resize, after the layout.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Faults.h"
#include "platform/codejock/Themes.h"
#include "platform/forms/Types.h"
#include "platform/win/Types.h"

namespace qy::forms {
class Form;
}
namespace qy::platform {
class Windows;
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
  // Whether the pane is closed (Hidden keeps its older name).
  bool Hidden() const { return hidden_; }
  bool Closed() const { return hidden_; }
  // Closing hides the pane's window; clearing shows it again (unselected).
  void Closed(bool closed);
  bool Selected() const;
  void Selected(bool selected);
  // Closes the pane: hidden, and no longer selected.
  void Close();
  // Makes the pane the selected one (a hidden pane is shown first).
  void Select();
  // Auto-hidden at the side of its host (only its tab shows).
  bool AutoHidden() const { return autoHidden_; }
  void AutoHidden(bool hidden) { autoHidden_ = hidden; }
  // Floating in a frame of its own at a screen rectangle.
  bool Floating() const { return floating_; }
  const platform::RECT& FloatingRect() const { return floatRect_; }
  // The side of its host it is docked at (0 left, 1 right, 2 top, 3 bottom).
  std::int32_t Position() const { return side_; }
  // The pane's option flags, its enabled state (3: caption and actions
  // enabled), its minimum size, its icon and its docked size.
  std::int32_t Options() const { return options_; }
  void Options(std::int32_t flags) { options_ = flags; }
  std::int32_t Enabled() const { return enabled_; }
  void Enabled(std::int32_t value) { enabled_ = value; }
  void MinTrackSize(std::int32_t cx, std::int32_t cy) { minX_ = cx, minY_ = cy; }
  std::int32_t MinTrackX() const { return minX_; }
  std::int32_t MinTrackY() const { return minY_; }
  std::int32_t IconId() const { return iconId_; }
  void IconId(std::int32_t id) { iconId_ = id; }
  std::int32_t DockedWidth() const { return cx_; }
  std::int32_t DockedHeight() const { return cy_; }
  // The size of the container that holds the pane (the user dragging a
  // splitter changes it).
  void HolderSize(std::int32_t cx, std::int32_t cy) { holderCx_ = cx, holderCy_ = cy; }
  // The pane this one was docked beside when created (0: none).
  std::int32_t NeighbourId() const { return neighbour_; }

private:
  friend class DockingPane;
  // Shows or hides the window the pane holds (nothing before the control is
  // sited on a form, or without a window); a window shown is seated in its
  // holder first.
  void ShowHandle(bool show);
  DockingPane* owner_ = nullptr;
  // The window seated in a holder, with the style and owner it had before,
  // and the pane's floating frame with its holder (0: none).
  platform::HWND seated_ = 0;
  std::int32_t seatedStyle_ = 0;
  std::int32_t seatedOwner_ = 0;
  platform::HWND floatFrame_ = 0;
  platform::HWND floatHolder_ = 0;
  std::int32_t id_ = 0;
  std::string title_;
  platform::HWND handle_ = 0;
  bool hidden_ = false;
  bool autoHidden_ = false;
  bool floating_ = false;
  platform::RECT floatRect_{};
  std::int32_t side_ = 0;
  std::int32_t options_ = 0;
  std::int32_t enabled_ = 3;
  std::int32_t minX_ = 0;
  std::int32_t minY_ = 0;
  std::int32_t iconId_ = 0;
  std::int32_t cx_ = 0;
  std::int32_t cy_ = 0;
  std::int32_t neighbour_ = 0;
  // The tabbed container the pane shares with others (0: one of its own)
  // and that container's size, which follows the host while the pane keeps
  // its own docked size until it is laid out again.
  std::int32_t holder_ = 0;
  std::int32_t holderCx_ = 0;
  std::int32_t holderCy_ = 0;
};

// The host's options (set one by one by the add-in; HideClient hides the
// host's own client area, so that its panes fill the window it is attached
// to).
struct DockingPaneOptions {
  bool HideClient = false;
  bool UseSplitterTracker = false;
  bool AlphaDockingContext = false;
  std::int32_t DockingContextStickerStyle = 0;
  bool ShowDockingContextStickers = false;
  std::int16_t MinClientWidth = 0;
  std::int16_t MinClientHeight = 0;
  bool ThemedFloatingFrames = false;
  bool SyncFloatingFrames = false;
  bool FloatingFramesShadow = false;
};

// A pane action (XTPDockingPaneAction).
namespace PaneAction {
inline constexpr std::int32_t Floating = 0;
inline constexpr std::int32_t Floated = 1;
inline constexpr std::int32_t Closing = 2;
inline constexpr std::int32_t Closed = 3;
inline constexpr std::int32_t Docking = 4;
inline constexpr std::int32_t Docked = 5;
inline constexpr std::int32_t Attaching = 6;
inline constexpr std::int32_t Attached = 7;
inline constexpr std::int32_t Pinning = 8;
inline constexpr std::int32_t Pinned = 9;
inline constexpr std::int32_t Collapsing = 10;
inline constexpr std::int32_t Collapsed = 11;
inline constexpr std::int32_t Expanding = 12;
inline constexpr std::int32_t Expanded = 13;
inline constexpr std::int32_t Activated = 14;
inline constexpr std::int32_t Deactivated = 15;
inline constexpr std::int32_t Detaching = 16;
inline constexpr std::int32_t Dragging = 17;
inline constexpr std::int32_t Unpinning = 18;
inline constexpr std::int32_t Unpinned = 19;
}  // namespace PaneAction

// The container an action concerns, by its type (the numbers of the saved
// state: 1 tabbed, 2 splitter, 3 floating frame, 4 client area).
struct PaneContainer {
  std::int32_t Type = 0;
};
using PanePtr = std::shared_ptr<Pane>;

// A docking host's arrangement held apart from any host (the docking
// library's layout object): a host copies its arrangement into one or takes
// one, and the layout exchanges what it holds with a property exchange.
class DockingPaneLayout {
public:
  // Writing: the held arrangement's attributes and elements go into the
  // exchange's element. Reading: the exchange's element becomes the held
  // arrangement. Error 5 when the exchange is not open and usable, when it
  // holds no element to read, or when there is nothing to write.
  void DoPropExchange(PropExchange& px);
  // Whether the layout holds an arrangement.
  bool IsValid() const { return !state_.empty(); }

private:
  friend class DockingPane;
  std::string state_;
};
using DockingPaneLayoutPtr = std::shared_ptr<DockingPaneLayout>;

class DockingPane {
public:
  DockingPane() = default;
  ~DockingPane();
  DockingPane(const DockingPane&) = delete;
  DockingPane& operator=(const DockingPane&) = delete;
  // The form the control is sited on: from then on the panes show and hide
  // the windows they hold.
  void AttachToForm(const forms::Form& form);
  // The docking-pane controls sited on a form, in the order they were sited
  // (DockingPaneLooks.cpp): how a look at a window from outside finds them.
  static std::vector<DockingPane*> OfForm(const forms::Form& form);

  // A new pane, shown; an id already there fails with error 5. It docks at
  // the side the direction names, of the host or of the neighbour.
  PanePtr CreatePane(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t direction,
                     const PanePtr& neighbour = nullptr);
  // Takes one pane, or every pane, out of the host (their windows hidden).
  void DestroyPane(const PanePtr& pane);
  void DestroyAll();
  // Floats a pane at a screen rectangle (its window stays its content).
  void FloatPane(const PanePtr& pane, const platform::RECT& rect);
  // The user drags the border of a pane's floating frame: the frame takes
  // the screen rectangle and the pane's window fills it.
  void UserResizeFloatingFrame(std::int32_t id, const platform::RECT& rect);
  // Docks a floating pane back at its side of the host.
  void DockPane(const PanePtr& pane, std::int32_t side);

  // --- The host's window -------------------------------------------------------------
  // Attaches the host to a window whose client area it takes over (0
  // releases it). The attached window must exist.
  void Attach(platform::HWND hwnd);
  platform::HWND AttachedWindow() const { return attached_; }
  // The host's Tag text and its index in its control array.
  const std::string& Tag() const { return tag_; }
  void Tag(const std::string& text) { tag_ = text; }
  std::int32_t Index() const { return index_; }
  void Index(std::int32_t index) { index_ = index; }
  DockingPaneOptions& Options() { return options_; }
  // The command bars whose theme the host follows (0: none; counted).
  void SetCommandBars(std::int32_t bars) { commandBars_ = bars, ++commandBarsCalls_; }
  std::int32_t SetCommandBarsCount() const { return commandBarsCalls_; }
  // The icons of the panes: a picture added for a pane id (state 0 normal).
  void AddIcon(std::int32_t paneId, const std::string& picture, std::int32_t state);
  std::string Icon(std::int32_t paneId) const;

  // --- The host's state as XML --------------------------------------------------------
  // Writes the whole docking state as an element "Dock" (nothing when the
  // state cannot be written); LoadState replaces the state by one such text
  // (false, with the state unchanged, when the text cannot be read; an
  // empty text changes nothing).
  std::optional<std::string> SaveState();
  bool LoadState(const std::string& xml);

  // --- Events and the user ------------------------------------------------------------
  // Action(action, pane, container, cancel): raised before and after what a
  // user does to a pane; a cancel of an action that ends in "...ing" stops it.
  std::function<void(std::int32_t, const PanePtr&, const PaneContainer&, bool&)> Action;
  // Raised after the layout that follows a change of the attached window's
  // size or a splitter drag.
  std::function<void()> Resize;
  // Raised at each layout before the containers are placed: the margins, in
  // twips, that the host keeps free inside the attached window's client
  // area (all 0 as passed).
  std::function<void(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom)>
      GetClientBordersWidth;
  // Raised at each layout of a host whose client area shows: that area, in
  // twips, in the attached window's client coordinates.
  std::function<void(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)> ResizeClient;
  // The host's client area in the attached window's client pixels (nothing:
  // hidden, or not attached).
  std::optional<platform::RECT> ClientArea() const { return clientArea_; }
  // The user drags the splitter on the inner edge of a docked pane's
  // container by delta pixels (positive: the container grows); the
  // container takes the new size, its panes keep their docked sizes.
  void UserDragSplitter(std::int32_t id, std::int32_t delta);
  // The splitter of a docked container is a band kSplitterWidth pixels wide
  // that the layout leaves between the container and the rest of the
  // attached window (where no window of the host lies: the attached window
  // takes the mouse there). A left press on it, the mouse moved and the
  // button let go drags it by the distance moved across it (the container
  // grows towards the rest), as UserDragSplitter does; the layout and Resize
  // follow the release.
  static constexpr std::int32_t kSplitterWidth = 4;
  // The middle of the splitter of a docked pane's container, in screen
  // pixels (nothing: the pane is not docked and shown, or its container has
  // no splitter).
  std::optional<platform::POINT> SplitterPoint(std::int32_t id) const;
  // The user closes a pane by its caption button (Closing, Closed).
  void UserClose(std::int32_t id);
  // The user drags a pane's caption away from its place (Floating, then
  // Floated at rect when not refused).
  void UserFloat(std::int32_t id, const platform::RECT& rect);
  // The user pins an auto-hidden pane (Pinning, Pinned) or unpins it.
  void UserPin(std::int32_t id, bool pin);
  // The user drags a floating pane onto a side of the host (Docking into a
  // container of the given type, Docked).
  void UserDock(std::int32_t id, std::int32_t containerType, std::int32_t side);
  // Raises the action; answers whether it was refused.
  bool RaiseAction(std::int32_t action, const PanePtr& pane, std::int32_t containerType = 0);
  // The pane of an id (nullptr: none).
  PanePtr FindPane(std::int32_t id) const;
  // Shows the pane of an id and selects it.
  void ShowPane(std::int32_t id);
  std::int32_t PaneCount() const { return static_cast<std::int32_t>(panes_.size()); }
  // The selected pane (nullptr: none).
  PanePtr SelectedPane() const;
  // Lays the panes out again (counted, for tests).
  void RecalcLayout();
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
  // The panels (the tabs of docked panes): their font, the size of the
  // icons they show and whether they show them.
  struct PanelPainter {
    forms::Font Font;
    std::int32_t IconWidth = 16;
    std::int32_t IconHeight = 16;
    bool ShowIcons = false;
    void SetIconSize(std::int32_t cx, std::int32_t cy) { IconWidth = cx, IconHeight = cy; }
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
    // How the caption is drawn (DT_ flags of its text: 512 one line).
    std::int32_t CaptionTextFormat = 0;
  };
  Painter& PaintManager() { return paint_; }
  // The library's process-wide settings (the style file).
  codejock::GlobalSettings& GetGlobalSettings() const { return DockingPaneGlobalSettings(); }

  // --- The user's mouse at the captions (DockingPaneDrag.cpp) ------------------------
  // A docked pane's caption is its part of the band at the top of the host's
  // holder (the shown docked panes share it in equal parts, by id); a floating
  // pane's is the caption of its frame. The library takes the mouse through
  // the windows' messages (the system's input, SetCapture while it drags):
  // - a left press on a docked pane's caption raises Floating; refused, the
  //   library does nothing more; else the pane floats at the holder's
  //   rectangle (Floated) and its frame follows the mouse while it is held;
  // - a left press on a floating frame's caption raises Dragging (container
  //   type 3); refused, nothing more; else the frame follows the mouse;
  // - the release of a following frame over a dock target raises Docking;
  //   not refused, the pane docks there (Docked). Elsewhere the frame stays
  //   where it was let go. The dock targets of the host's edges are bands
  //   kDockTargetBand pixels wide inside each edge of the attached window
  //   (left, right, top, bottom: the sides DockLeftOf ... DockBottomOf; a
  //   corner counts for the left or right), whose container is the host
  //   itself (type 0). With the docking stickers shown
  //   (ShowDockingContextStickers), each other docked pane shows a cross of
  //   five squares kDockTargetBand pixels wide at its holder's middle: the
  //   middle one tabs the pane into that pane's container (type 1), the
  //   four around it dock the pane at that side of it, in a splitter
  //   container that the two then share (type 2). Stickers lie above the
  //   edge bands.
  // - a double-click on a caption (the holders and frames take double-clicks,
  //   CS_DBLCLKS: the second press comes as WM_LBUTTONDBLCLK) toggles the
  //   pane's docking: a floating pane raises Docking (container type 0) and,
  //   not refused, docks at the side it was docked at last (Docked); a
  //   docked pane raises Floating and, not refused, floats where it floated
  //   last (its holder's rectangle when it never did; Floated), without
  //   following the mouse;
  // - a right release on a caption raises PanePopupMenu(pane, x, y, handled)
  //   with the point in the host's client pixels; while the handler leaves
  //   handled False the library's own menu shows (counted).
  static constexpr std::int32_t kCaptionHeight = 19;
  static constexpr std::int32_t kDockTargetBand = 24;
  std::function<void(const PanePtr&, std::int32_t, std::int32_t, bool&)> PanePopupMenu;
  // Where the user grabs a pane's caption, in screen pixels (nothing: the
  // pane is not shown in a window of its own).
  std::optional<platform::POINT> CaptionPoint(std::int32_t id) const;
  // The middle of the dock target at a side of the attached window
  // (nothing: not attached).
  std::optional<platform::POINT> DockTargetPoint(std::int32_t side) const;
  // The middle of a docked pane's sticker at a side (-1: the middle one;
  // nothing: no stickers, or the pane is not docked and shown).
  std::optional<platform::POINT> StickerPoint(std::int32_t id, std::int32_t side) const;
  // A frame follows the mouse now.
  bool FrameDragging() const { return track_.has_value(); }
  std::int32_t OwnMenuCount() const { return ownMenus_; }

  platform::Faults faults;

  // The holder of a docked pane's container (id 0: of the first docked
  // pane that has one; 0: none made yet).
  platform::HWND DockedHolder(std::int32_t id = 0) const;

  // --- Layout objects ------------------------------------------------------------------
  // A new layout object holding no arrangement yet.
  DockingPaneLayoutPtr CreateLayout() const;
  // Copies the host's current arrangement into the layout (error 5 when the
  // state cannot be written).
  void GetLayoutInfo(DockingPaneLayout& layout);
  // Gives the host the layout's arrangement; error 5, with the host
  // unchanged, when the layout holds none the host can take.
  void SetLayout(const DockingPaneLayout& layout);

  // The watch on the attached window (shared with its window procedure).
  struct WatchState;

private:
  friend class Pane;
  friend struct DockingPaneWatch;
  platform::Windows* Win() const;
  // Puts the pane's window into its holder (made when needed): the docked
  // holder in the attached window, or the pane's floating frame.
  void Seat(Pane& pane);
  // The pane's window leaves its holder: a hidden top-level window again.
  void Unseat(Pane& pane);
  // Destroys the pane's floating frame, or the docked holder, once no
  // window is seated there.
  void DropFloatingFrame(Pane& pane);
  void DropDockedHolder();
  // The key of a pane's tabbed container, and its holder (made when asked
  // and attached).
  static std::int32_t Group(const Pane& pane) { return pane.holder_ != 0 ? pane.holder_ : -pane.id_; }
  platform::HWND HolderOf(const Pane& pane, bool make);
  // Places the containers and the client area (DockingPaneLayout.cpp); a
  // layout asked for while one runs is made once that one ends.
  void Layout();
  void LayoutOnce();
  // The attached window changed size.
  void AttachedSized();
  // A mouse message of the attached window: the splitters' (true: taken).
  bool OnSplitterMouse(std::uint32_t msg, platform::LPARAM lParam);
  // Watches the attached window's size, or stops watching it.
  void Watch(platform::HWND hwnd);
  void Unwatch();
  // The window procedure of the holders and frames the host makes.
  std::function<platform::LRESULT(platform::HWND, std::uint32_t, platform::WPARAM, platform::LPARAM)> HolderProc();
  // Handles a mouse message of a holder or frame; false: not the library's.
  bool OnMouse(platform::HWND hwnd, std::uint32_t msg, platform::POINT screen);
  // The pane whose caption a holder or frame shows (nullptr: none).
  PanePtr CaptionPane(platform::HWND hwnd, platform::POINT screen) const;
  void FollowMouse(platform::POINT screen);
  // The double-click on the caption of the pane in the holder or frame.
  void ToggleDocking(const PanePtr& pane, platform::HWND hwnd);
  void EndFollow(platform::POINT screen);
  // The dock target that holds the point: the side (-1: none) and the
  // container type.
  struct DockTarget {
    std::int32_t side = -1;
    std::int32_t containerType = 0;
    PanePtr beside;
  };
  DockTarget DockTargetAt(platform::POINT screen, const Pane* dragged) const;
  struct Follow {
    PanePtr pane;
    platform::POINT last{};
  };
  std::optional<Follow> track_;
  // The splitters the last layout left between each docked container and
  // the rest of the attached window: the container's lead pane, the side it
  // is docked at and the band, in the attached window's client pixels.
  struct Splitter {
    std::int32_t pane = 0;
    std::int32_t side = 0;
    platform::RECT band{};
  };
  std::vector<Splitter> splitters_;
  // A splitter being dragged: its lead pane, side and where the press was
  // (screen pixels).
  struct SplitterDrag {
    std::int32_t pane = 0;
    std::int32_t side = 0;
    platform::POINT from{};
  };
  std::optional<SplitterDrag> splitterDrag_;
  std::int32_t ownMenus_ = 0;
  // Cleared when the host goes: a window procedure still called after that
  // does nothing of the host's.
  std::shared_ptr<DockingPane*> alive_ = std::make_shared<DockingPane*>(this);
  const forms::Form* form_ = nullptr;
  platform::HWND attached_ = 0;
  // The holders of the docked containers, by container key (Group).
  std::vector<std::pair<std::int32_t, platform::HWND>> holders_;
  std::optional<platform::RECT> clientArea_;
  bool laying_ = false;
  bool layoutAgain_ = false;
  std::shared_ptr<WatchState> watch_;
  std::string tag_;
  std::int32_t index_ = 0;
  DockingPaneOptions options_;
  std::int32_t commandBars_ = 0;
  std::int32_t commandBarsCalls_ = 0;
  std::vector<std::pair<std::int32_t, std::string>> icons_;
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
