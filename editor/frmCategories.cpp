/*
 * Runs the form that lists Outlook's categories in a report grid. The constructor ties the timers
 * to their handlers, Design wires the controls' events, Form_Load restores the saved settings and
 * sets up bars, columns and images, and Form_Unload resets the state and lets go of what the form
 * holds. Steps that can fail run inside Handled, PassOn or TopLevel, which get the member's name
 * and its current values. Timers carry work past the running call, such as the start-up progress
 * or the end of a load that found no place. mbLoaded_ gates the reloading and clearing of the
 * list.
 */
#include "editor/frmCategories.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <span>
#include <utility>
#include <vector>

#include "categories/mCategories.h"
#include "categories/mToolsItems.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/XmlBuild.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "editor/frmVDock.h"
#include "editor/mDockData.h"
#include "menus/CBar.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

namespace cmd = CategoryEditorCommand;

constexpr const char* kSection = "Category Editor";
using CBar::kCaptionPane;
using CBar::kProgressPane;
// The number of cells of a row (MenuColumn Item 0 ... Expanded 8).
constexpr std::int32_t kColumnCount = 9;
// These numbers are also indexes into kColumns, because InitializeCategoryEditor adds the columns
// in array order with the index as their id. Moving an entry in the array means changing the
// constant with it.
constexpr std::int32_t kItemColumn = 0;
constexpr std::int32_t kCaptionColumn = 1;
constexpr std::int32_t kCriteriaColumn = 2;
constexpr std::int32_t kSelectedColumn = 7;
constexpr std::int32_t kExpandedColumn = 8;
// Equals kColumnCount, so it matches no real column.
constexpr std::int32_t kNoSortColumn = 9;

struct ColumnDesign {
  const char* internalName;
  const char* caption;
  std::int32_t width;  // 0: the small icon size + 2
};
constexpr ColumnDesign kColumns[kColumnCount] = {
    {"Item", "", 0},
    {"Caption", "Caption", 100},
    {"Criteria", "Categories", 100},
    {"Type", "Type", 100},
    {"Level", "Level", 35},
    {"Sort", "Sort", 35},
    {"Address", "Address", 100},
    {"Selected", "Selected", 100},
    {"Expanded", "Expanded", 100},
};

// The image ids the report images hold on Outlook 2003 / on later versions,
// and the check boxes with their hover images.
const std::vector<std::int32_t>& ReportImageIds(bool bOutlook2003) {
  static const std::vector<std::int32_t> k2003 = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 31, 32, 33, 34};
  // Thirteen single ids, then 100 to 125 and 200 to 225, which makes 65. The lambda runs on the
  // first call and later calls get the same vector.
  static const std::vector<std::int32_t> kLater = [] {
    std::vector<std::int32_t> ids = {2, 3, 4, 5, 6, 7, 8, 9, 14, 31, 32, 33, 34};
    for (std::int32_t i = 0; i <= 25; ++i) ids.push_back(100 + i);
    for (std::int32_t i = 0; i <= 25; ++i) ids.push_back(200 + i);
    return ids;
  }();
  return bOutlook2003 ? k2003 : kLater;
}
constexpr std::int32_t kCheckBoxImageIds[] = {10, 11, 12, 20, 21, 22};

// The icons of the command bars' image store; each Outlook version's
// commands pick theirs by id (LoadIcons).
constexpr std::int32_t kCommandIconIds[] = {1034, 2023, 2031, 2033, 2034, 2039, 2044, 2045, 2046,
                                            2047, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2058,
                                            2059, 2060, 2061, 2062, 2063, 2064, 2065, 2067, 57603};
constexpr std::int32_t kCommandIconSizes[] = {16, 20, 24, 32};

// Loads no image: the picture carries its size and a name made of set and id, such as
// "CommandBarIcons:2031". The size is not in the name, so the 16 and 32 pixel pictures of one id
// differ by Width and Height alone.
forms::PicturePtr ImagePicture(const std::string& sSet, std::int32_t lId, std::int32_t lSize) {
  auto picture = std::make_shared<forms::Picture>();
  picture->Type = forms::vbPicTypeIcon;
  picture->Width = lSize;
  picture->Height = lSize;
  picture->Name = sSet + ":" + std::to_string(lId);
  return picture;
}

// The icons of an image list in the order they are added: each id at each
// of its sizes.
using IconList = std::vector<std::pair<std::int32_t, forms::PicturePtr>>;

// The pictures of the editors' image lists are made once per process: every
// editor that loads hands the same (unchangeable) pictures to its lists.
struct EditorPictures {
  // A std::map leaves its entries in place when others are added, so the references that
  // IconPictures returns stay valid as more sets are made.
  std::map<std::string, IconList, std::less<>> lists;
};

// The icons of the ids in the set at the sizes, id by id.
const IconList& IconPictures(const std::string& sSet, std::span<const std::int32_t> ids,
                             std::span<const std::int32_t> sizes) {
  // The key is the set with its sizes, as in "CommandBarIcons@16@20@24@32". The ids are not part
  // of it, so one set has to be asked for with the same ids each time; other ids would get the
  // first caller's list.
  std::string sKey = sSet;
  for (std::int32_t size : sizes) sKey += "@" + std::to_string(size);
  auto& lists = P().State<EditorPictures>().lists;
  const auto [it, bNew] = lists.try_emplace(std::move(sKey));
  // try_emplace leaves an existing list alone, so pictures are made on the first request for a
  // key. The 27 command icons at 4 sizes give 108 entries.
  if (bNew)
    for (std::int32_t id : ids)
      for (std::int32_t size : sizes) it->second.emplace_back(id, ImagePicture(sSet, id, size));
  return it->second;
}

void AddIcons(forms::ImageManager& images, const IconList& icons) {
  for (const auto& [id, picture] : icons) images.AddIcon(id, picture);
}

}  // namespace

frmCategories::frmCategories(platform::Machine& machine) : forms::Form(machine, "frmCategories") {
  // Form_Load looks actions up by id and uses them without a null test, so the commands have to
  // exist before the form can load.
  CreateCommands();
  StartupTimer.TimerEvent = [this] { StartupTimer_Timer(); };
  ReadCategoriesTimer.TimerEvent = [this] { ReadCategoriesTimer_Timer(); };
  ActionTimer.TimerEvent = [this] { ActionTimer_Timer(); };
  NoDragTimer.TimerEvent = [this] { NoDragTimer_Timer(); };
  DragTimer.TimerEvent = [this] { DragTimer_Timer(); };
  MouseMoveTimer.TimerEvent = [this] { MouseMoveTimer_Timer(); };
}

frmCategories::~frmCategories() = default;

void frmCategories::Note(const char* member) {
  // Comes before the note is taken: if it throws, the call does not appear among the received
  // members.
  faults.MaybeFail(member);
  // The form lives as long as its main window: keep only the recent members,
  // so that a long session of view switches does not grow the list forever.
  constexpr std::size_t kKeptMembers = 4096;
  // At 4096 notes the oldest 2048 go in one erase, so the cost of shifting the rest falls on one
  // call in 2048. notedCount_ is not cut back and keeps the full total.
  if (notes_.size() >= kKeptMembers)
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(kKeptMembers / 2));
  notes_.push_back(member);
  ++notedCount_;
  mbReceivedStale_ = true;
}

const std::vector<std::string>& frmCategories::Received() const {
  // The strings are rebuilt only if a note came in since the last call. The caller gets a
  // reference to this cache, whose contents change at the next call after a new note, so a list to
  // compare later has to be copied.
  if (mbReceivedStale_) {
    received_.assign(notes_.begin(), notes_.end());
    mbReceivedStale_ = false;
  }
  return received_;
}

void frmCategories::Design() {
  BorderStyle(forms::vbBSNone);
  ShowInTaskbar(false);
  ControlBox(false);
  Caption("Category Editor");
  CategoryEditor.Tag("CategoryEditor");
  listCategories.Visible(false);
  listCheckedCategories.Visible(false);
  picOverlay.Visible(false);
  for (forms::Timer* timer :
       {&ReadCategoriesTimer, &StartupTimer, &ActionTimer, &DragTimer, &MouseMoveTimer, &NoDragTimer})
    timer->Enabled(false);
  ProgressBar.Min(0);
  // The start-up count runs to 101: StartupTimer_Timer still adds one when it stands at 100.
  ProgressBar.Max(101);
  AddIcons(imgCommandBars, IconPictures("CommandBarIcons", kCommandIconIds, kCommandIconSizes));
  // The bars get the address of the form's own image list, not a copy, so the list has to live as
  // long as they use it.
  CommandBars.Icons(&imgCommandBars);
  // The mouse events bring coordinates as doubles and the handlers take whole numbers; the cast
  // cuts the fraction off, so 12.9 becomes 12.
  CategoryEditor.MouseDown = [this](int b, int s, double x, double y) {
    CategoryEditor_MouseDown(b, s, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  CategoryEditor.MouseMove = [this](int b, int s, double x, double y) {
    CategoryEditor_MouseMove(b, s, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  CategoryEditor.MouseUp = [this](int b, int s, double x, double y) {
    CategoryEditor_MouseUp(b, s, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  CategoryEditor.KeyDown = [this](int& k, int s) { CategoryEditor_KeyDown(k, s); };
  CategoryEditor.KeyUp = [this](int& k, int s) { CategoryEditor_KeyUp(k, s); };
  picProgress.Resize = [this] { picProgress_Resize(); };
  // Sorting and editing the names in place; the bars' keys come first.
  CommandBars.AttachToForm(*this);
  // The panes that hold the form's window show it.
  for (std::size_t i = 0; i < Dock.size(); ++i) {
    Dock[i].AttachToForm(*this);
    Dock[i].Index(static_cast<std::int32_t>(i));
  }
  ConnectDockEvents();
  DockTaskPane.AttachToForm(*this);
  CategoryEditor.SortOrderChanged = [this] { CategoryEditor_SortOrderChanged(); };
  // Reordering by dragging.
  CategoryEditor.BeginDrag = [this](std::vector<codejock::ReportRecordPtr>& records) {
    CategoryEditor_BeginDrag(records);
  };
  CategoryEditor.DropRecordsEx = [this](const codejock::ReportRecordPtr& target,
                                        std::vector<codejock::ReportRecordPtr>& records,
                                        bool above) { CategoryEditor_DropRecordsEx(target, records, above); };
  CategoryEditor.DragDropCompleted = [this](const std::vector<codejock::ReportRecordPtr>& records,
                                            std::int32_t effect) { CategoryEditor_DragDropCompleted(records, effect); };
  // cancel goes on by reference here and in ValueChanging, which is how a handler's refusal gets
  // back to the grid. The other editing events have no such way to object.
  CategoryEditor.RequestEdit = [this](const auto& r, const auto& c, const auto& i, bool& cancel) {
    CategoryEditor_RequestEdit(r, c, i, cancel);
  };
  CategoryEditor.BeginEdit = [this](const auto& r, const auto& c, const auto& i) { CategoryEditor_BeginEdit(r, c, i); };
  CategoryEditor.ValueChanging = [this](const auto& r, const auto& c, const auto& i, codejock::ReportValue& v,
                                        bool& cancel) { CategoryEditor_ValueChanging(r, c, i, v, cancel); };
  CategoryEditor.ValueChanged = [this](const auto& r, const auto& c, const auto& i) {
    CategoryEditor_ValueChanged(r, c, i);
  };
  CategoryEditor.EditCanceled = [this](const auto& r, const auto& c, const auto& i) {
    CategoryEditor_EditCanceled(r, c, i);
  };
  CategoryEditor.InplaceButtonDown = [this](const codejock::ReportInplaceButton& b) {
    CategoryEditor_InplaceButtonDown(b);
  };
}

// --- Loading --------------------------------------------------------------------------

void frmCategories::Form_Load() {
  // Works in three stages: timers and flags are put back, LoadDocks settles whether the load goes
  // on, then settings, commands, icons and grid are set up. An error that Handled records ends
  // like a load without a place, with mbUnload_ set and ActionTimer started.
  Handled({"frmCategories.Form_Load",
           {},
           "mhWndFolderBar,mhWndExplorer",
           [&] {
             return Values{vb::Hex(static_cast<std::int32_t>(mhWndFolderBar_)),
                           vb::Hex(static_cast<std::int32_t>(mhWndExplorer_))};
           }},
          [&] {
            const Globals& g = G();
            HuntERR31::Trace("frmCategories.Form_Load ID:", msExplWrapKey_);
            faults.MaybeFail("Load");
            // The timers stop first, so that none left running from before ticks into a
            // half-prepared form.
            for (forms::Timer* timer :
                 {&ActionTimer, &MouseMoveTimer, &DragTimer, &NoDragTimer, &StartupTimer, &ReadCategoriesTimer})
              timer->Enabled(false);
            picOverlay.Visible(false);
            mlListGeneration_.reset();
            mbReadRefusedBehind_ = false;
            // Has to be cleared before LoadDocks, since the test after that call reads it to
            // decide whether the load goes on.
            mbLoaded_ = false;
            mbClosing_ = false;
            mbSavingCategories_ = false;

            mlCategoryDialogErrorCount_ = vb::CLng(mSettings::GetXMLSetting("Errors", "ErrorCatDialogCount", 0));
            // A single counted error is let pass: a count of 1 gives false, 2 gives true.
            mbCategoryDialogError_ = mlCategoryDialogErrorCount_ > 1;
            picFrame.BorderStyle(g.glOfficeTheme == 8 || g.glOfficeTheme == 19 ? 0 : 1);

            LoadDocks();
            // mbForceLoading_ lets the load go on although mbLoaded_ is still false. Without it
            // the form does not unload from inside its own load: mbUnload_ is set and ActionTimer
            // starts with the shortest interval, so the rest happens after this call has returned.
            if (!mbLoaded_ && !mbForceLoading_) {
              mbUnload_ = true;
              ActionTimer.Interval(1);
              ActionTimer.Enabled(true);
              return;
            }

            mbForceLoading_ = false;
            // These flags are reset here as well as in Form_Unload, because the reset there is
            // skipped when mbLoaded_ was false. A load that broke off halfway would otherwise
            // leave its values to the next one.
            mbUnload_ = false;
            mbContainerCollapsed_ = false;
            mbAddToOutlookCategories_ = false;
            mbResizeDockingHolder_ = false;
            mbHighlightCE_ = false;
            lCount_ = 0;
            mbSkipReload_ = false;
            mbDragging_ = false;
            mbNoDrag_ = false;
            mbClientWindowLocked_ = false;
            mbReloadView_ = false;
            ReleaseNoDragHook();

            CommandBars.EnableActions();
            CommandBars.EnableCustomization(true);
            // The stored layout is applied before the settings below, so that the bar reset, the
            // docking value, the hint and the check marks win over whatever it held.
            mSettings::LoadCommandBarLayout(CommandBars, kSection);

            // Happens once per settings store: the flag defaults to true, so the first load resets
            // bar 3 and saves false, and later loads keep the bar as the stored layout has it. Run
            // before the layout is loaded, the reset would be overwritten.
            if (mSettings::GetXMLSettingFlag(kSection, "ResetFilterBarClearButton", true)) {
              CommandBars.Bar(3).Reset();
              mSettings::SaveXMLSetting(kSection, "ResetFilterBarClearButton", false);
            }
            CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->EditHint("Filter Categories");
            CommandBars.Bar(3).EnableDocking = 83;

            msIdleText_ = g.glOutlookVersion >= 15 ? "CATEGORIES: 0" : "0 Categories";
            CommandBars.GetStatusBar().IdleText(msIdleText_);

            EnableAddToButtons();

            CommandBars.Action(cmd::ID_FILE_SAVE)->Enabled(true);
            CommandBars.Action(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS)->Checked(g.gbDisableCatActions);
            mbViewMasterCategories_ = mSettings::GetXMLSettingFlag(kSection, "ViewMasterCategories", true);
            mbViewReloadAfterSave_ = mSettings::GetXMLSettingFlag(kSection, "ViewReloadAfterSave", true);
            mbViewReloadAfterSelection_ = mSettings::GetXMLSettingFlag(kSection, "ViewReloadAfterSelection", true);
            const bool bViewStatusBar = mSettings::GetXMLSettingFlag(kSection, "ViewStatusBar", true);
            mbViewMenuCategories_ = mSettings::GetXMLSettingFlag(kSection, "ViewMenuCategories", false);
            CommandBars.Action(cmd::ID_VIEW_MASTER_CATEGORIES)->Checked(mbViewMasterCategories_);
            CommandBars.Action(cmd::ID_VIEW_RELOAD_AFTER_SAVE)->Checked(mbViewReloadAfterSave_);
            CommandBars.Action(cmd::ID_VIEW_RELOAD_AFTER_SELECTION)->Checked(mbViewReloadAfterSelection_);
            CommandBars.Action(cmd::ID_VIEW_STATUS_BAR)->Checked(bViewStatusBar);
            CommandBars.Action(cmd::ID_VIEW_MENU_CATEGORIES)->Checked(mbViewMenuCategories_);
            // bViewStatusBar is only a local, unlike the other view choices that have members.
            // From here on the command's check mark holds the choice, so the bar's visibility is
            // taken from it.
            CommandBars.GetStatusBar().Visible(CommandBars.Action(cmd::ID_VIEW_STATUS_BAR)->Checked());

            // The commands this Outlook cannot serve.
            const bool bOld = g.glOutlookVersion < 14;
            // The search commands are hidden only if Outlook is older than 14 and the engine type
            // is 0: version 12 with type 1 shows them, and so does version 14 with type 0. The
            // filter commands go by version alone, shown below 14 and hidden from 14 on.
            for (std::int32_t id :
                 {cmd::ID_CATEGORIES_MENU_SEARCH, cmd::ID_CATEGORIES_ADDTOSEARCH, cmd::ID_CATEGORIES_ADDTOSEARCH_OR,
                  cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH, cmd::ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR})
              CommandBars.Action(id)->Visible(!(bOld && g.gSearchEngineType == 0));
            for (std::int32_t id :
                 {cmd::ID_CATEGORIES_MENU_FILTER, cmd::ID_CATEGORIES_ADDTOFILTER, cmd::ID_CATEGORIES_ADDTOFILTER_OR,
                  cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER, cmd::ID_CATEGORIES_ADDCHECKEDTOFILTER_OR})
              CommandBars.Action(id)->Visible(bOld);

            LoadIcons();
            InitializeCategoryEditor();
            CategoryEditor.EnableDragDrop("CEFormat", codejock::xtpReportAllowDrop | codejock::xtpReportAllowDragMove);
            if (g.glOutlookVersion >= 15) ScrollBarVert.Visible(false);
            ApplyCETheme("frmCategories.Form_Load");
            // A forced load can get here with mbLoaded_ still false, so both timers are started
            // only after testing it.
            if (mbStartup_ && mbLoaded_) BeginStartupTimer();
            // A loaded editor shows the selection's categories from its first
            // display on: the wrapper reads them when the loading is over.
            if (mbLoaded_) RestartReadCategoriesTimer();
          },
          {.recorded = [&] {
            // Stands outside IgnoreErrors, so the mark is set even if starting the timer fails.
            mbUnload_ = true;
            IgnoreErrors([&] {
              ActionTimer.Interval(1);
              ActionTimer.Enabled(true);
            });
          }});
}

void frmCategories::LoadIcons() {
  // Declared outside the wrapped body so that the values lambda can still read it after the body
  // has failed. The locals declared ahead of other PassOn calls are there for the same reason.
  std::int32_t lIconSize = 0;
  PassOn({"frmCategories.LoadIcons", {}, "lIconSize", [&] { return Values{lIconSize}; }}, [&] {
    // The bars use half the form's icon size, so 32 gives 16.
    lIconSize = vb::CLng(mGraphics::FormIconSize() / 2.0);
    CBar::SetCommandBarsIconSize(CommandBars, lIconSize);
    const std::int32_t v = G().glOutlookVersion;
    // Picks one of the three icons in each row: 11 and 12 take the first, 14 the second, any other
    // version the third. On version 14, ID_TOOLS_EDIT_CAT_ACTIONS therefore gets icon 2052.
    const int group = v == 11 || v == 12 ? 0 : (v == 14 ? 1 : 2);
    struct IconRow {
      std::int32_t id;
      std::int32_t icons[3];
    };
    // Each icon named here also has to be in kCommandIconIds, which is what Design puts into the
    // bars' image list.
    static const IconRow kIcons[] = {
        {cmd::ID_CATEGORIES, {2031, 2031, 2058}},
        {cmd::ID_CATEGORIES_VIEW_LAYOUT, {2039, 2039, 2059}},
        {cmd::ID_TOOLS_EDIT_CAT_ACTIONS, {2045, 2052, 2055}},
        {cmd::ID_TOOLS_DISABLE_CAT_ACTIONS, {2046, 2053, 2056}},
        {cmd::ID_TOOLS_APPLY_CAT_ACTIONS, {2047, 2054, 2057}},
        {cmd::ID_TOOLS_EDIT_OUTLOOK_CATEGORIES, {2044, 2065, 2064}},
        {cmd::ID_CATEGORIES_MENU_SEARCH, {2034, 2034, 2060}},
        {cmd::ID_VIEW_RELOAD, {2023, 2023, 2061}},
        {cmd::ID_FILE_SAVE, {57603, 57603, 2062}},
        {cmd::ID_HELP_HELP, {1034, 2067, 2063}},
    };
    for (const IconRow& row : kIcons) CommandBars.Action(row.id)->IconId(row.icons[group]);
  });
}

void frmCategories::InitializeCategoryEditor() {
  std::int32_t lIconSize = 0;
  std::int32_t lColumn = 0;
  PassOn({"frmCategories.InitializeCategoryEditor",
          {},
          "lIconSize,lColumn",
          [&] {
            return Values{lIconSize, lColumn};
          }},
         [&] {
           const Globals& g = G();
           HuntERR31::Trace("frmCategories.InitializeCategoryEditor ID:", msExplWrapKey_);
           lIconSize = mGraphics::IconSizeSmall();
           codejock::ReportColumns& columns = CategoryEditor.Columns();
           // The form can be loaded again after an unload, so the columns are built from nothing;
           // adding to the old ones would double them.
           columns.DeleteAll();
           for (lColumn = 0; lColumn < kColumnCount; ++lColumn) {
             const ColumnDesign& d = kColumns[lColumn];
             codejock::ReportColumnPtr column = columns.Add(lColumn, d.caption, d.width == 0 ? lIconSize + 2 : d.width);
             column->InternalName(d.internalName);
             column->Resizable(true);
           }
           // The saved layout (the widths and the sort among it); visibility
           // and the check column's width are set below whatever it held.
           mSettings::LoadReportLayout(CategoryEditor, kSection, -1);
           for (lColumn = 0; lColumn < kColumnCount; ++lColumn) {
             // Hides all nine columns. Only the check column and the names are shown again below;
             // the other seven remain as hidden cells of each row.
             columns.Find(lColumn)->Visible(false);
             columns.Find(lColumn)->AllowRemove(false);
             // Only the names are edited in place.
             columns.Find(lColumn)->Editable(lColumn == kCriteriaColumn);
           }
           CategoryEditor.AllowEdit(true);
           const codejock::ReportColumnPtr check = columns.Find(kItemColumn);
           check->Resizable(false);
           check->Width(lIconSize + 2);
           check->Visible(true);
           check->Tooltip("Sort by: Checkbox");
           check->HeaderIcon(14);
           check->AutoSize(false);
           const codejock::ReportColumnPtr name = columns.Find(kCriteriaColumn);
           name->Visible(true);
           name->AutoSize(true);
           CategoryEditor.AllowColumnRemove(false);
           CategoryEditor.AllowColumnReorder(false);
           CategoryEditor.AllowColumnResize(false);
           CategoryEditor.AutoColumnSizing(true);
           CategoryEditor.MultipleSelection(true);
           CategoryEditor.FocusSubItems(false);
           codejock::ReportPaintManager& paint = CategoryEditor.PaintManager();
           paint.HorizontalGridStyle = codejock::xtpReportGridNoLines;
           paint.VerticalGridStyle = codejock::xtpReportGridNoLines;
           paint.NoItemsText = "No categories to display.";
           paint.DrawFocusRect = false;

           // The hidden Selected and Expanded columns lend their constraint lists as storage. The
           // lists belong to the columns just made, so they have to be fetched again after each
           // DeleteAll; the shared pointers are dropped in Form_Unload.
           moCategoryConstraints_ = columns.Find(kSelectedColumn)->ConstraintsPtr();
           moCheckedConstraints_ = columns.Find(kExpandedColumn)->ConstraintsPtr();
           LoadCategoryConstraints(moCategoryConstraints_.get());
           ReadMasterCategories();

           // The images: the report images of the version, then the check boxes.
           std::string sSet;
           // Version 11 has one set for whatever icon size. Versions above 15 share the sets of
           // 15: with 16 pixel icons, version 16 gives "ReportImages(15016)" and version 14 gives
           // "ReportImages(14016)".
           if (g.glOutlookVersion == 11) {
             sSet = "ReportImages(11)";
           } else if (g.glOutlookVersion > 15) {
             sSet = "ReportImages(" + std::to_string(15000 + lIconSize) + ")";
           } else {
             sSet = "ReportImages(" + std::to_string(g.glOutlookVersion * 1000 + lIconSize) + ")";
           }
           const std::int32_t lSizes[] = {lIconSize};
           AddIcons(imgCategoryEditor, IconPictures(sSet, ReportImageIds(g.glOutlookVersion == 11), lSizes));
           // The check boxes of the set chosen at start-up, in the icon size.
           const std::string sCheckBoxSet = "CheckBoxImages(" + std::to_string(g.glCheckBoxImageBase + lIconSize) + ")";
           AddIcons(imgCategoryEditor, IconPictures(sCheckBoxSet, kCheckBoxImageIds, lSizes));
           CategoryEditor.Icons(&imgCategoryEditor);
           CategoryEditor.SetCustomVerticalScrollBar(ScrollBarVert.hWnd());
         });
}

void frmCategories::ReadMasterCategories() {
  // Below version 12 the read also fills msMasterCategories_, the text that ReloadMasterCategories
  // compares to spot an unchanged list. From 12 on that member is not filled here, and the reload
  // skips the comparison.
  if (G().glOutlookVersion < 12) {
    ReadRegMasterCategories();
  } else {
    mcolMasterCategories_ = mRibbonBar::Get2007MasterCategories();
  }
}

void frmCategories::ReadRegMasterCategories() {
  std::vector<std::string> colCategories;
  mCategories::GetRegMasterCategories(colCategories, msMasterCategories_);
  // The list is replaced as a whole and not edited, so whoever still shares the old one keeps it
  // intact.
  mcolMasterCategories_ = std::make_shared<const std::vector<std::string>>(std::move(colCategories));
}

const std::vector<std::string>& frmCategories::MasterCategories() const {
  // Answers before the first read and after Form_Unload has dropped the list, so callers need no
  // null test. The reference points into the shared list and should not be kept across a new read.
  static const std::vector<std::string> kNone;
  return mcolMasterCategories_ ? *mcolMasterCategories_ : kNone;
}

// --- Start-up progress ------------------------------------------------------------

void frmCategories::BeginStartupTimer() {
  PassOn({"frmCategories.BeginStartupTimer", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    HuntERR31::Trace("frmCategories.BeginStartupTimer ID:", msExplWrapKey_);
    // 101 counting ticks at 20 milliseconds make the progress last about two seconds.
    StartupTimer.Interval(20);
    StartupTimer.Enabled(true);
  });
}

void frmCategories::StartupTimer_Timer() {
  Handled({"frmCategories.StartupTimer_Timer", {}, "lClockCount", [&] { return Values{mlClockCount_}; }, ERR_SAVE_ONLY},
          [&] {
            // Tested before the count goes up: tick 101 still shows 101, and tick 102 stops the
            // timer. The count goes back to 0 so that a later start prepares the progress bar
            // again.
            if (mlClockCount_ > 100) {
              StartupTimer.Enabled(false);
              mbStartup_ = false;
              mlClockCount_ = 0;
              UpdateIdleText();
              return;
            }
            // The panes are measured at the first tick and not in BeginStartupTimer, which
            // Form_Load calls while the form is still loading.
            if (mlClockCount_ == 0) InitStatusProgressBar("Startup");
            ++mlClockCount_;
            ProgressBar.Value(mlClockCount_);
            Refresh();
          },
          {.recorded = [&] {
            // Without this stop, a tick that fails would fail again every 20 milliseconds.
            IgnoreErrors([&] {
              StartupTimer.Enabled(false);
              UpdateIdleText();
            });
          }});
}

// The progress takes the status bar's width beside its caption (all in
// pixels): the caption pane keeps the caption's own width, the progress pane
// the rest less 15; with less than 42 left the caption goes and the bar takes
// the whole width less 6.
void frmCategories::InitStatusProgressBar(const std::string& sCaption) {
  std::int32_t lWidth = 0;
  std::int32_t lProgressWidth = 0;
  PassOn({"frmCategories.InitStatusProgressBar(sCaption)", [&] { return Values{sCaption}; }, "lWidth,lProgressWidth",
          [&] {
            return Values{lWidth, lProgressWidth};
          }},
         [&] {
           platform::Windows& w = Win();
           const double dTwipsX = w.TwipsPerPixelX();
           const double dTwipsY = w.TwipsPerPixelY();
           codejock::StatusBar& status = CommandBars.GetStatusBar();

           // lblWidth serves as a ruler: it takes the status bar's font and the caption, and its
           // width is then read back. The division turns twips into pixels; at 15 twips per pixel,
           // a width of 900 is 60 pixels.
           const forms::Font& barFont = CommandBars.Options().Font;
           lblWidth.FontName(barFont.Name);
           lblWidth.FontSize(barFont.Size);
           lblWidth.Caption(sCaption);
           lWidth = vb::CLng(lblWidth.Width() / dTwipsX);
           const std::int32_t lScaleWidth = vb::CLng(ScaleWidth() / dTwipsX);
           // With a caption of 60 pixels, a form 300 wide leaves 225 and both panes show. A form
           // 100 wide leaves 25, so the caption is hidden and the bar gets 94.
           lProgressWidth = lScaleWidth - lWidth - 15;

           ProgressBar.Value(0);
           bool bProgressShown = false;
           CBar::SetStatusProgressBar(status, bProgressShown, "");
           if (status.PaneCount() > 0) {
             status.PaneAt(0)->Visible = false;
             codejock::StatusBarPane* caption = status.FindPane(kCaptionPane);
             // A missing pane ends in an error that PassOn can report with the widths, not in a
             // null dereference.
             if (!caption) HuntERR31::RaiseObjectNotSet();
             if (lProgressWidth > 41) {
               caption->Text = sCaption;
               caption->Width = 0;
               caption->Visible = true;
             } else {
               caption->Visible = false;
               lProgressWidth = lScaleWidth - 6;
             }
             codejock::StatusBarPane* progress = status.FindPane(kProgressPane);
             if (!progress) HuntERR31::RaiseObjectNotSet();
             // Keeps the pane at 41 pixels or more, even when the form is narrower: a form 40 wide
             // leaves 34, which is raised to 41.
             progress->Width = lProgressWidth <= 40 ? 41 : lProgressWidth;
           }

           // Outlook 2010's status bar is lower: the bar is 12 pixels high,
           // centred where it was.
           if (G().glOutlookVersion == 14) {
             const double dHeight = picProgress.Height();
             // Compared in whole pixels, so a bar that already has the height is not moved again.
             // One of 18 pixels shrinks to 12 and moves down by 3, half the difference.
             if (vb::CLng(dHeight / dTwipsY) != 12) {
               const double dNewHeight = 12 * dTwipsY;
               picProgress.Move(picProgress.Left(), picProgress.Top() + (dHeight - dNewHeight) / 2, picProgress.Width(),
                                dNewHeight);
             }
           }
           // RDW_UPDATENOW paints within this call, child windows included, so the new panes show
           // before the next message is handled.
           w.RedrawWindow(hWnd(), nullptr,
                          platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
         });
}

// --- Unloading --------------------------------------------------------------------

bool frmCategories::Unload() {
  // A form that is not loaded counts as unloaded, so a second call does nothing and still reports
  // success.
  if (!IsLoaded()) return true;
  faults.MaybeFail("Unload");
  return forms::Form::Unload();
}

void frmCategories::Form_Unload(int& Cancel) {
  TopLevel({"frmCategories.Form_Unload(Cancel)", [&] { return Values{Cancel}; }, {}, {}, ERR_SAVE_ONLY}, [&] {
    HuntERR31::Trace("frmCategories.Form_Unload ID:", msExplWrapKey_);
    mbStartup_ = false;
    // Only a fully loaded editor saves its bars; a load that broke off would overwrite the stored
    // layout with an unfinished one.
    if (mbLoaded_) {
      mSettings::SaveCommandBarLayout(CommandBars, kSection);
      // Set only while the docks, hooks and timers are taken down; it is cleared again at the end
      // of this block.
      mbClosing_ = true;
      // The docking panes inside Outlook's own window exist for versions below 14 only, and with
      // them these hooks and drag timers.
      if (G().glOutlookVersion < 14) {
        ReleaseNoDragHook();
        ShutDownVDocks();
        // 0 to 2 are the three CEDockPosition values.
        for (std::int32_t lDockPosition = 0; lDockPosition <= 2; ++lDockPosition) UnHookDock(lDockPosition);
        MouseMoveTimer.Enabled(false);
        DragTimer.Enabled(false);
      }
      mbLoaded_ = false;
      mbForceLoading_ = false;
      mbUnload_ = false;
      mbSavingCategories_ = false;
      mbContainerCollapsed_ = false;
      mbAddToOutlookCategories_ = false;
      mbResizeDockingHolder_ = false;
      mbHighlightCE_ = false;
      lCount_ = 0;
      mbReloadQueued_ = false;
      mbDragging_ = false;
      NoDragTimer.Enabled(false);
      mbNoDrag_ = false;
      mbSkipReload_ = false;
      mbClientWindowLocked_ = false;
      ActionTimer.Enabled(false);
      StartupTimer.Enabled(false);
      mbClosing_ = false;
      ++unloadCount_;
    }
    // What the form holds goes, attached or not. The lock of Outlook's
    // client window lets it paint again. A dialog read still running
    // releases its watcher itself when it ends.
    ReleaseNoDragHook();
    mClientWindowLock_.reset();
    mbClientWindowLocked_ = false;
    mFloatHook_.reset();
    oDragHook_.reset();
    bDragging_ = false;
    if (!mbReadingCategories_) moCategoriesDialog_.reset();
    molExplorer_.reset();
    molSelection_.reset();
    molReadSelection_.reset();
    // The connection is cut before the explorer it watches is let go.
    mSelectionWatch_.Disconnect();
    mWatchedExplorer_.reset();
    mlListGeneration_.reset();
    colDockData_ = mDockData::DockDataCollection();
    mcolMasterCategories_.reset();
    moCategoryConstraints_.reset();
    moCheckedConstraints_.reset();
  });
}

void frmCategories::ReleaseNoDragHook() {
  // The paint connection is cut before the dialogs are released, so its handler is not called for
  // one that is going. Form_Load calls this as well, often with nothing connected.
  mNoDragDialogPaint_.Disconnect();
  mNoDragDialog_.reset();
  mRetiredNoDragDialog_.reset();
}

// --- Members the wrapper and the fan-outs call ----------------------------------------

void frmCategories::ResetDisableCatActions() {
  PassOn({"frmCategories.ResetDisableCatActions"}, [&] {
    Note("ResetDisableCatActions");
    CommandBars.Action(cmd::ID_TOOLS_DISABLE_CAT_ACTIONS)->Checked(G().gbDisableCatActions);
  });
}

void frmCategories::ReloadMasterCategories() {
  bool bReadCategories = true;
  PassOn({"frmCategories.ReloadMasterCategories", {}, "bReadCategories", [&] { return Values{bReadCategories}; }}, [&] {
    Note("ReloadMasterCategories");
    // Each of these tests leaves the grid as it stands: the editor is not loaded, the grid has the
    // focus and may be in use, the overlay is marked as loaded, or the category text equals that
    // of the last read. The text is fetched only below version 12, as && stops before the call
    // otherwise.
    if (!mbLoaded_) return;
    if (ActiveControl() == &CategoryEditor) return;
    if (picOverlay.Tag() == "Loaded") return;
    if (G().glOutlookVersion < 12 && msMasterCategories_ == mCategories::GetRegMasterCategoriesString())
      bReadCategories = false;
    if (!bReadCategories) return;
    ReadMasterCategories();
    bool bLoadCategories = mbViewMasterCategories_;
    ReadCategoriesNow(bLoadCategories, true, "frmCategories.ReloadMasterCategories");
  });
}

void frmCategories::ReloadConstraints() {
  PassOn({"frmCategories.ReloadConstraints"}, [&] {
    Note("ReloadConstraints");
    if (!mbLoaded_) return;
    // The constraints are refilled first, so that LoadCategories runs with the new ones in place.
    LoadCategoryConstraints(moCategoryConstraints_.get());
    LoadCategories(true);
  });
}

void frmCategories::ReloadView(bool bReload) {
  // Set before Note, so the wish to reload stands even if Note throws.
  mbReloadView_ = bReload;
  Note("ReloadView");
}

// Reading the mark also clears it: one mark skips one reload, and a second call answers false
// until it is set again. Call it only where the answer is acted on.
bool frmCategories::SkipReload() {
  const bool bSkip = mbSkipReload_;
  mbSkipReload_ = false;
  return bSkip;
}

void frmCategories::ClearCategoryEditor() {
  PassOn({"frmCategories.ClearCategoryEditor"}, [&] {
    Note("ClearCategoryEditor");
    if (!mbLoaded_) return;
    CategoryEditor.Records().DeleteAll();
    // Goes with the rows, as in Form_Load and Form_Unload, so that no value from the deleted list
    // is left behind.
    mlListGeneration_.reset();
    // The grid shows its rows from the last Populate, so the deleted records would stay on screen
    // without this call. The buttons and the idle text follow once the list is empty.
    CategoryEditor.Populate();
    EnableAddToButtons();
    UpdateIdleText();
  });
}

void frmCategories::Selection(const outlook::SelectionPtr& olSelection) {
  std::int32_t lSelectionCount = 0;
  PassOn(
      {"frmCategories.Selection(olSelection)",
       [&] { return Values{Variant::Object("Selection", olSelection != nullptr)}; }, "lSelectionCount,mbLargeSelection",
       [&] {
         return Values{lSelectionCount, mbLargeSelection_};
       }},
      [&] {
        Note("Selection");
        // Runs before the count is looked at, so a null or empty selection is taken over too.
        TakeSelection(olSelection);
        lSelectionCount = olSelection ? olSelection->Count() : 0;
        if (lSelectionCount == 0) {
          mbLargeSelection_ = false;
          // Selection can arrive while the form is not loaded, and its list control is left alone
          // then.
          if (IsLoaded()) listCategories.Clear();
          return;
        }
        // Both limits are exclusive. Below version 14, 100 items are not yet large and 101 are;
        // from 14 on it takes 4001. A large selection only sets the flag here and is not cut
        // short.
        mbLargeSelection_ = (lSelectionCount > 100 && G().glOutlookVersion < 14) || lSelectionCount > 4000;
      });
}

}  // namespace qy
