// dsrAddIn: the add-in object that Outlook creates and connects.
//
// Office talks to it through the interfaces of platform/office/AddIn.h: the
// connection events, the ribbon XML (GetCustomUI), the task pane factory and
// the dispatch interface through which the ribbon calls its callbacks by
// name. The object turns these calls into the add-in's start-up chain, its
// shut-down and the deferred load of the menu document.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class clsAddIn;

class dsrAddIn : public office::IDTExtensibility2,
                 public office::IRibbonExtensibility,
                 public office::ICustomTaskPaneConsumer,
                 public office::IDispatchCallbacks,
                 public std::enable_shared_from_this<dsrAddIn> {
public:
  dsrAddIn();
  ~dsrAddIn() override;
  dsrAddIn(const dsrAddIn&) = delete;
  dsrAddIn& operator=(const dsrAddIn&) = delete;

  // The ProgID under which the add-in is registered with Outlook.
  static constexpr const char* kProgID = "TWQuillory.dsrAddIn";

  // --- Office's interfaces --------------------------------------------------
  void Initialize() override { AddinInstance_Initialize(); }
  void Terminate() override { AddinInstance_Terminate(); }
  void OnConnection(const office::ObjectRef& application, std::int32_t connectMode,
                    const office::COMAddInPtr& addInInst, office::CustomArray& custom) override {
    AddinInstance_OnConnection(application, connectMode, addInInst, custom);
  }
  void OnDisconnection(std::int32_t removeMode, office::CustomArray& custom) override {
    AddinInstance_OnDisconnection(removeMode, custom);
  }
  void OnAddInsUpdate(office::CustomArray& custom) override { AddinInstance_OnAddInsUpdate(custom); }
  void OnStartupComplete(office::CustomArray& custom) override { AddinInstance_OnStartupComplete(custom); }
  void OnBeginShutdown(office::CustomArray& custom) override { AddinInstance_OnBeginShutdown(custom); }
  std::string GetCustomUI(const std::string& ribbonId) override { return IRibbonExtensibility_GetCustomUI(ribbonId); }
  void CTPFactoryAvailable(const office::ICTPFactoryPtr& factory) override {
    ICustomTaskPaneConsumer_CTPFactoryAvailable(factory);
  }
  // The ribbon's callbacks by name (every "Quillory_..." callback below).
  bool Invoke(const std::string& name, std::vector<office::CallbackArg>& args, office::CallbackResult& result) override;

  // --- Connection events ----------------------------------------------------
  void AddinInstance_Initialize();
  void AddinInstance_OnConnection(const office::ObjectRef& Application, std::int32_t ConnectMode,
                                  const office::COMAddInPtr& AddInInst, office::CustomArray& custom);
  void AddinInstance_OnAddInsUpdate(office::CustomArray& custom);
  void AddinInstance_OnStartupComplete(office::CustomArray& custom);
  void AddinInstance_OnBeginShutdown(office::CustomArray& custom);
  void AddinInstance_OnDisconnection(std::int32_t RemoveMode, office::CustomArray& custom);
  void AddinInstance_Terminate();
  void ICustomTaskPaneConsumer_CTPFactoryAvailable(const office::ICTPFactoryPtr& CTPFactoryInst);
  std::string IRibbonExtensibility_GetCustomUI(const std::string& RibbonID);

  // The deferred load of the menu document (armed by the Derazozade menu's
  // enabled-state callback).
  void LoadMenusTimer_Timer();

  // --- Ribbon callbacks -------------------------------------------------------
  void Quillory_Ribbon(const office::IRibbonUIPtr& Ribbon);
  std::string Quillory_CreateDynamicMenu(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetVisibleCategorizingGroup(const office::IRibbonControlPtr& Ctrl);
  std::string Quillory_CreateRecentCatDynamicMenu(const office::IRibbonControlPtr& Ctrl);
  std::string Quillory_CreateRecentSearchDynamicMenu(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledRibbonCatMenu(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledRecentCatMenu(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledRecentSearchMenu(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledRibbonUndo(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledRibbonRedo(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetEnabledCategoryEditorClose(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetPressedDisableCatActions(const office::IRibbonControlPtr& Ctrl);
  std::int16_t Quillory_GetSelectedDropDownItemIndex(const office::IRibbonControlPtr& Ctrl);
  bool Quillory_GetShowLabel(const office::IRibbonControlPtr& Ctrl);
  void Quillory_RibbonButtonHandler(const office::IRibbonControlPtr& Ctrl);
  void Quillory_RibbonToggleHandler(const office::IRibbonControlPtr& Ctrl, bool Pressed);
  void Quillory_RibbonDropDownHandler(const office::IRibbonControlPtr& Ctrl, const std::string& selectedId,
                                      std::int16_t selectedIndex);
  void Quillory_RibbonDialogHandler(const office::IRibbonControlPtr& Ctrl);
  office::PicturePtr Quillory_GetImage(const std::string& sImage);

  // The callback names of the dispatch interface, in its order.
  static const std::vector<std::string>& CallbackNames();

  // --- What the object holds (read-only views) ------------------------------
  const outlook::ApplicationPtr& OutlookApplication() const { return molApp_; }
  const std::shared_ptr<clsAddIn>& EventHub() const { return moAddIn_; }
  const std::shared_ptr<qyTimer>& LoadMenusTimer() const { return LoadMenusTimer_; }
  // The picture cache: lists keyed "16", "20", "24", "32", each keyed by
  // image name (lower case, as the keys compare without regard to case).
  using PictureList = std::map<std::string, office::PicturePtr>;
  bool HasPictureCache() const { return static_cast<bool>(mcolPictures_); }
  const PictureList* PictureCacheList(const std::string& sIconSize) const;

private:
  // The event hub, created on first use of the member.
  clsAddIn& AddIn();
  // Appends the start-time line of an event to the add-in object's text.
  void AppendStartTime(const std::string& sSource);
  // Both start-up entries: settings, trace-log rotation, the event hub.
  void RunStartupChain(bool bAbnormalRestartCheck);
  void ArmLoadMenusTimer(std::int32_t lInterval);
  void ReleaseLoadMenusTimer();
  void FillPictureList(PictureList& colPictures, std::int32_t lIconSizeSmall, std::int32_t& lOutlookVersion,
                       std::int32_t& lColorIndex, std::string& sImageIndexSmall, std::string& sImageIndexLarge);

  outlook::ApplicationPtr molApp_;
  std::shared_ptr<clsAddIn> moAddIn_;
  std::shared_ptr<qyTimer> LoadMenusTimer_;
  platform::Connection LoadMenusTimerSink_;
  std::unique_ptr<std::map<std::string, PictureList>> mcolPictures_;
  office::CallbackTable callbacks_;
};

// The Outlook of this process: what creating a new instance of Outlook's
// Application class answers inside Outlook (Outlook runs once; a new
// instance is the running one). The add-in object notes it at connection.
// Fails with 429 while no Outlook has connected the add-in.
outlook::ApplicationPtr NewOutlookApplication();

}  // namespace qy
