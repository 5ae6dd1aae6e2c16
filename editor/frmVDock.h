// The virtual docks of a pane drag: frmVDock is a borderless window laid
// over the Outlook container of one dock position, with a docking host of
// its own whose pane actions it hands to the Category Editor form that owns
// it; frmVClient stands in that host for Outlook's own pane. Both show the
// words "Docking" and "Area" inside an outline.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/codejock/DockingPane.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

class frmCategories;

// The outline's width in pixels; the forms count 15 twips to a pixel.
inline constexpr std::int32_t kVDockBorderWidth = 2;
inline constexpr std::int32_t kVDockTwipsPerPixel = 15;

class frmVDock : public forms::Form {
public:
  explicit frmVDock(platform::Machine& machine);

  // True from the end of a successful load until the unload.
  bool Loaded() const { return mbLoaded_; }
  void DockPosition(std::int32_t lPosition) { mDockPosition_ = lPosition; }
  std::int32_t DockPosition() const { return mDockPosition_; }
  // The Category Editor form that owns the virtual dock (held until the
  // unload).
  void frmOwner(const std::shared_ptr<frmCategories>& frmOwner) { mfrmOwner_ = frmOwner; }
  const std::shared_ptr<frmCategories>& frmOwner() const { return mfrmOwner_; }

  // Centres the two labels across the width and fits the outline inside the
  // form.
  void Arrange();

  forms::PictureBox BorderRect{*this, "BorderRect"};
  forms::Label Label0{*this, "Label", nullptr, 0};
  forms::Label Label1{*this, "Label", nullptr, 1};
  forms::Label& Label(int Index) { return Index == 0 ? Label0 : Label1; }
  codejock::DockingPane Dock;

  void Dock_Action(std::int32_t Action, const codejock::PanePtr& Pane, const codejock::PaneContainer& Container,
                   bool& Cancel);

protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

private:
  bool mbLoaded_ = false;
  std::int32_t mDockPosition_ = 0;
  std::shared_ptr<frmCategories> mfrmOwner_;
};

class frmVClient : public forms::Form {
public:
  explicit frmVClient(platform::Machine& machine);
  bool Loaded() const { return mbLoaded_; }
  void Arrange();

  forms::PictureBox BorderRect{*this, "BorderRect"};
  forms::Label Label0{*this, "Label", nullptr, 0};
  forms::Label Label1{*this, "Label", nullptr, 1};
  forms::Label& Label(int Index) { return Index == 0 ? Label0 : Label1; }

protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

private:
  bool mbLoaded_ = false;
};

}  // namespace qy

namespace qy::mDockData {

class DockDataCollection;

// Lays the virtual dock of one dock position over the position's Outlook
// container (less the folder bar's band at the item list): makes the forms
// of empty slots, loads the virtual dock afresh, gives its host the
// position's saved layout with the editor pane closed and, beside the
// navigation pane and the To-Do Bar, the placeholder client. A position
// without windows, with a hidden container or one under 50 pixels either
// way gets none. Fails with ERR_GENERAL ("No Explorer windows were found.")
// without a main window; every failure is passed on.
void ConfigureVDock(std::shared_ptr<frmVDock>& frmDock, std::shared_ptr<frmVClient>& frmClient,
                    codejock::DockingPane*& xVDock, codejock::PanePtr& xCEPane, std::int32_t& DockPosition,
                    DockDataCollection& colDockData, outlook::ExplorerPtr& olExplorer, platform::HWND& mhWndFolderBar,
                    const std::shared_ptr<frmCategories>& frmOwner);

}  // namespace qy::mDockData
