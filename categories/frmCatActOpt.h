// frmCatActOpt: the dialog "Category Action Settings", which edits the
// default trigger mask (tab "Default Settings") and the trigger masks of the
// rules selected in the Category Actions window (tab "Selected Action(s)
// Settings", with three-state boxes where the selected rules differ). It
// writes nothing to Actions.xml itself: the default mask goes into the rules
// document in memory, the rules' masks into the grid's Setting cells, and
// the Category Actions window saves both.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/codejock/TabControl.h"
#include "platform/forms/Form.h"

namespace qy::frmCatActions {
class Form;
}

namespace qy::frmCatActOpt {

// The trigger bit of each box of chkDefault and chkDefault1, by index.
inline constexpr std::array<std::int32_t, 12> kTriggerBits = {2, 4, 8, 16, 32, 2048, 64, 128, 256, 512, 1024, 4096};

class Form : public forms::Form {
public:
  explicit Form(platform::Machine& machine);
  ~Form() override;

  bool Loaded() const { return mbLoaded; }
  void DefaultOnly(bool bDefaultOnly) { mbDefaultOnly = bDefaultOnly; }
  bool DefaultOnly() const { return mbDefaultOnly; }
  // The id of the picture the dialog shows (by Office version).
  std::int32_t PictureId() const { return mlPictureId; }
  // The remembered states of the mixed boxes (-1: the box came out of the
  // load unmixed).
  std::int32_t UseDefaultState() const { return mlUseDefaultState; }
  std::int32_t TriggerState(std::int32_t lIndex) const;

  // --- Controls -------------------------------------------------------------------
  codejock::TabControl TabControl{*this, "TabControl"};
  forms::Frame TabControlPage[2]{{*this, "TabControlPage", nullptr, 0}, {*this, "TabControlPage", nullptr, 1}};
  forms::GroupBox grpTabControlPage[2]{{*this, "grpTabControlPage", &TabControlPage[1], 0},
                                       {*this, "grpTabControlPage", &TabControlPage[0], 1}};
  forms::Image imgActions[2]{{*this, "imgActions", &grpTabControlPage[1], 0},
                             {*this, "imgActions", &grpTabControlPage[0], 1}};
  // The category-actions picture, one per Office major version (12, 14, 15),
  // each in the sizes of the icon size.
  forms::ImageManager ImageManager{*this, "ImageManager"};
  forms::Label lblTitle{*this, "lblTitle", &grpTabControlPage[0]};
  forms::GroupBox grpIgnore{*this, "grpIgnore", &grpTabControlPage[1]};
  forms::CheckBox chkUseDefault{*this, "chkUseDefault", &grpIgnore};
  forms::PushButton cmdLearn[2]{{*this, "cmdLearn", &grpTabControlPage[0], 0},
                                {*this, "cmdLearn", &grpTabControlPage[1], 1}};
  forms::GroupBox grpDefaultSettings[2]{{*this, "grpDefaultSettings", &grpTabControlPage[0], 0},
                                        {*this, "grpDefaultSettings", &grpTabControlPage[1], 1}};
  forms::OptionButton optDefault[3]{{*this, "optDefault", &grpDefaultSettings[0], 0},
                                    {*this, "optDefault", &grpDefaultSettings[0], 1},
                                    {*this, "optDefault", &grpDefaultSettings[0], 2}};
  forms::OptionButton optDefault1[3]{{*this, "optDefault1", &grpDefaultSettings[1], 0},
                                     {*this, "optDefault1", &grpDefaultSettings[1], 1},
                                     {*this, "optDefault1", &grpDefaultSettings[1], 2}};
  forms::GroupBox grpIndividualSettings[2]{{*this, "grpIndividualSettings", &grpTabControlPage[0], 0},
                                           {*this, "grpIndividualSettings", &grpTabControlPage[1], 1}};
  forms::Label lblIndividualSettings[2]{{*this, "lblIndividualSettings", &grpIndividualSettings[0], 0},
                                        {*this, "lblIndividualSettings", &grpIndividualSettings[1], 1}};
  forms::CheckBox chkDefault[12]{
      {*this, "chkDefault", &grpIndividualSettings[0], 0},  {*this, "chkDefault", &grpIndividualSettings[0], 1},
      {*this, "chkDefault", &grpIndividualSettings[0], 2},  {*this, "chkDefault", &grpIndividualSettings[0], 3},
      {*this, "chkDefault", &grpIndividualSettings[0], 4},  {*this, "chkDefault", &grpIndividualSettings[0], 5},
      {*this, "chkDefault", &grpIndividualSettings[0], 6},  {*this, "chkDefault", &grpIndividualSettings[0], 7},
      {*this, "chkDefault", &grpIndividualSettings[0], 8},  {*this, "chkDefault", &grpIndividualSettings[0], 9},
      {*this, "chkDefault", &grpIndividualSettings[0], 10}, {*this, "chkDefault", &grpIndividualSettings[0], 11}};
  forms::CheckBox chkDefault1[12]{
      {*this, "chkDefault1", &grpIndividualSettings[1], 0},  {*this, "chkDefault1", &grpIndividualSettings[1], 1},
      {*this, "chkDefault1", &grpIndividualSettings[1], 2},  {*this, "chkDefault1", &grpIndividualSettings[1], 3},
      {*this, "chkDefault1", &grpIndividualSettings[1], 4},  {*this, "chkDefault1", &grpIndividualSettings[1], 5},
      {*this, "chkDefault1", &grpIndividualSettings[1], 6},  {*this, "chkDefault1", &grpIndividualSettings[1], 7},
      {*this, "chkDefault1", &grpIndividualSettings[1], 8},  {*this, "chkDefault1", &grpIndividualSettings[1], 9},
      {*this, "chkDefault1", &grpIndividualSettings[1], 10}, {*this, "chkDefault1", &grpIndividualSettings[1], 11}};
  forms::PushButton cmdSelectFolders[2]{{*this, "cmdSelectFolders", &grpIndividualSettings[1], 0},
                                        {*this, "cmdSelectFolders", &grpIndividualSettings[0], 1}};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::PushButton cmdApply{*this, "cmdApply"};
  forms::Timer ActionTimer{*this, "ActionTimer"};

  // --- Events ---------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

protected:
  void Design() override;

private:
  void SizeCheckBoxes();
  void LoadSettings();
  void SaveSettings();
  void SetDefaultEnable();
  void SetDefault1Enable();
  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();
  void cmdLearn_Click(int Index);
  void cmdSelectFolders_Click(int Index);
  void optDefault_Click(int Index);
  void optDefault1_Click(int Index);
  void chkDefault_Click(int Index);
  void chkDefault1_Click(int Index);
  void chkUseDefault_Click();
  void ActionTimer_Timer();
  void TabControl_SelectedChanged();
  // Sets a box or an option from code, which is no click of the user.
  void SetValue(forms::CheckBox& box, int value);
  void SetValue(forms::OptionButton& option);
  // The rule grid of the Category Actions window.
  frmCatActions::Form& Owner();

  bool mbLoaded = false;
  bool mbDefaultOnly = false;
  bool mbFromCode = false;
  std::int32_t mlPictureId = 0;
  std::int32_t mlUseDefaultState = -1;
  std::array<std::int32_t, 12> mlTriggerState{};
};

// Shows the dialog modally over the Category Actions window for the rules
// selected there (the window's settings command, a Setting cell's button or
// "Choose...").
void ShowFor(frmCatActions::Form& owner);
// Shows the dialog modally without owner for the default mask alone.
void ShowDefaultOnly();
// The dialog while it is open (nullptr: none).
Form* Current();

}  // namespace qy::frmCatActOpt
