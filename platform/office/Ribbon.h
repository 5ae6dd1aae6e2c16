// Office's ribbon as it treats one COM add-in: it asks the add-in for the
// customUI XML of each ribbon id, checks it against the customUI schema of
// its version, calls onLoad with an IRibbonUI, and then asks the add-in's
// callbacks (by name, through its dispatch interface) for the labels, states,
// pictures and contents of its controls in each window that shows the ribbon,
// and tells it of the user's clicks. Invalidate and InvalidateControl make it
// ask again.
//
// Versions: Outlook 2003 (11) has no ribbon; Outlook 2007 (12) has ribbons in
// item windows only, from the 2006/01 schema only; Outlook 2010 (14) and later
// have them in main windows too and also read the 2009/07 schema.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/RecentList.h"
#include "platform/office/AddIn.h"
#include "platform/office/OfficeTypes.h"

namespace qy::platform {
class Ui;
}

namespace qy::office {

inline constexpr const char* kCustomUINamespace2006 = "http://schemas.microsoft.com/office/2006/01/customui";
inline constexpr const char* kCustomUINamespace2009 = "http://schemas.microsoft.com/office/2009/07/customui";

// One ribbon id of Outlook: the id Office passes to GetCustomUI, whether it
// is the main window's, the first version that has it, and the name under
// which Office's control list names that ribbon ("outlookexplorer", ...).
struct RibbonIdInfo {
  std::string id;
  bool explorer = false;
  std::int32_t firstVersion = 12;
  std::string controlListName;
};
// Every Outlook ribbon id, in the order Office asks for them.
const std::vector<RibbonIdInfo>& OutlookRibbonIds();
// The ribbon ids Office asks an add-in for on this version, in order.
std::vector<std::string> RibbonIdsFor(std::int32_t officeVersion);

// Outlook 2013's built-in control ids (idMso), the kinds of control each
// names and the ribbons that carry it.
struct MsoControlInfo {
  std::string idMso;
  std::vector<std::string> kinds;    // "button", "group", "tab", "menu", ...
  std::vector<std::string> ribbons;  // "outlookexplorer", "outlookmailread", ...
};
const MsoControlInfo* FindMsoControl(const std::string& idMso);
std::size_t MsoControlCount();

// A fault in a customUI XML or in a callback, as Office reports it when its
// option "Show add-in user interface errors" is on.
struct RibbonError {
  std::string ribbonId;
  std::int32_t line = 0;    // of the XML, from 1; 0 for a callback
  std::int32_t column = 0;  // from 1; 0 for a callback
  std::int32_t code = E_FAIL_HRESULT;
  std::string message;  // the reason alone
  std::string title;    // the title of Office's message
  std::string text;     // the whole text of Office's message
  bool shown = false;   // the option was on: the message was shown
};

// A control of a loaded ribbon.
struct RibbonControlInfo {
  std::string type;  // the element name: "button", "toggleButton", "dynamicMenu", "group", ...
  std::string id;
  std::string idMso;
  std::string idQ;
  std::string tag;
  std::string label;     // the static label attribute
  std::string parentId;  // the id (or idMso) of the enclosing element
  std::int32_t depth = 0;
};

// A picture answer: a picture, or the name of a built-in image.
struct RibbonImage {
  PicturePtr picture;
  std::string imageMso;
  bool IsNothing() const { return !picture && imageMso.empty(); }
};

class RibbonHost;
class RibbonWindow;
struct RibbonNode;
struct RibbonDocument;

// The IRibbonUI Office gives an add-in in its onLoad callback. Each request
// is recorded (the most recent kKeptRequests of them, for tests and scripts);
// the host then asks the windows' controls again.
class RibbonUI : public IRibbonUI {
public:
  static constexpr std::size_t kKeptRequests = 1000;
  struct Request {
    std::string kind;  // "Invalidate", "InvalidateControl", "InvalidateControlMso", "ActivateTab", ...
    std::string id;
    std::string ns;
  };
  explicit RibbonUI(RibbonHost* host) : host_(host) {}

  void Invalidate() override;
  void InvalidateControl(const std::string& controlId) override;
  void InvalidateControlMso(const std::string& controlId) override;
  void ActivateTab(const std::string& controlId) override;
  void ActivateTabMso(const std::string& controlId) override;
  void ActivateTabQ(const std::string& controlId, const std::string& ns) override;

  // The most recent requests since the last clear, oldest first.
  const std::deque<Request>& Requests() const { return requests_.Entries(); }
  void ClearRequests() { requests_.Clear(); }
  // The ids given to InvalidateControl in those requests, in order.
  std::vector<std::string> InvalidatedControls() const;
  // Host side: the add-in was disconnected; the object does nothing more.
  void Detach() { host_ = nullptr; }

  platform::Faults faults;

private:
  RibbonHost* host_;
  platform::RecentList<Request> requests_{kKeptRequests};
};

// The ribbon of one window (an Explorer or an Inspector), as the user sees
// and uses it. Controls are named by id, else by idMso, else by idQ.
class RibbonWindow : public std::enable_shared_from_this<RibbonWindow> {
public:
  const std::string& RibbonId() const { return ribbonId_; }
  const ObjectRef& Context() const { return context_; }

  // The controls of the add-in's customUI in document order: tabs, groups,
  // their controls, context menus and Backstage, and the contents of the
  // dynamic menus opened so far.
  std::vector<RibbonControlInfo> Controls() const;
  bool Has(const std::string& id) const;

  // The control's properties: the callback's answer (asked once, then kept
  // until invalidated), else the attribute, else Office's default.
  std::string Label(const std::string& id);
  bool Visible(const std::string& id);
  bool Enabled(const std::string& id);
  bool Pressed(const std::string& id);
  RibbonImage Image(const std::string& id);
  std::string Screentip(const std::string& id);
  std::string Supertip(const std::string& id);
  std::string Keytip(const std::string& id);
  std::string Description(const std::string& id);
  bool ShowLabel(const std::string& id);
  bool ShowImage(const std::string& id);
  std::string Size(const std::string& id);  // "normal" or "large"
  std::string Text(const std::string& id);  // editBox, comboBox
  // Items of a dropDown, comboBox or gallery: static <item> elements or the
  // getItem... callbacks.
  std::int32_t ItemCount(const std::string& id);
  std::string ItemId(const std::string& id, std::int32_t index);
  std::string ItemLabel(const std::string& id, std::int32_t index);
  RibbonImage ItemImage(const std::string& id, std::int32_t index);
  std::int32_t SelectedItemIndex(const std::string& id);
  std::string SelectedItemId(const std::string& id);

  // What the user does. Each answers false when the control cannot be used
  // (unknown id, hidden, disabled, inside a hidden or disabled parent, or of
  // the wrong type).
  bool Click(const std::string& id);   // button (onAction(control))
  bool Toggle(const std::string& id);  // toggleButton, checkBox (onAction(control, pressed))
  bool SelectItem(const std::string& id,
                  std::int32_t index);  // dropDown, gallery (onAction(control, selectedId, selectedIndex))
  bool ChangeText(const std::string& id, const std::string& text);  // editBox, comboBox (onChange(control, text))
  // Opens a menu, splitButton's menu or dynamicMenu (getContent, checked
  // like the customUI); answers the controls it shows, empty when it cannot
  // be opened.
  std::vector<RibbonControlInfo> OpenMenu(const std::string& id);
  // The text getContent answered last for a dynamic menu.
  std::string MenuContent(const std::string& id) const;

  // What the user right-clicked, as Office passes it to the controls of a
  // context menu (their IRibbonControl.Context): the application names it
  // by the context menu's idMso when the menu opens (Outlook: the Selection
  // for its item context menus). Without an answer the controls get the
  // window's context.
  using ContextMenuContext = std::function<ObjectRef(const std::string& contextMenuIdMso)>;
  void SetContextMenuContext(ContextMenuContext context) { contextMenuContext_ = std::move(context); }

  // Office draws the window's ribbon: asks every visible control of the tabs
  // for what it shows. Done when the window opens and after invalidation.
  void Display();
  bool NeedsDisplay() const { return dirty_; }

  // Internal.
  RibbonWindow(RibbonHost* host, std::string ribbonId, ObjectRef context, std::shared_ptr<RibbonDocument> doc);
  void InvalidateAll();
  void InvalidateId(const std::string& id, bool mso);
  void Detach() { host_ = nullptr; }

private:
  RibbonNode* Find(const std::string& id) const;
  bool Usable(RibbonNode* node);
  CallbackResult Ask(RibbonNode* node, const std::string& property, std::vector<CallbackArg> extra = {},
                     const std::string& cacheKey = {});
  std::optional<std::string> Attr(RibbonNode* node, const std::string& name) const;
  bool Flag(RibbonNode* node, const std::string& property, bool fallback);
  std::string Str(RibbonNode* node, const std::string& property, const std::string& fallback = {});
  RibbonImage ImageOf(RibbonNode* node, const std::string& property, const std::string& cacheKey,
                      std::vector<CallbackArg> extra);
  IRibbonControlPtr ControlFor(RibbonNode* node) const;
  void Collect(const RibbonNode* node, std::int32_t depth, std::vector<RibbonControlInfo>& out) const;
  void DisplayNode(RibbonNode* node);
  void DropContent(const RibbonNode* owner);
  void Forget(const RibbonNode* node);
  std::vector<RibbonNode*> Items(RibbonNode* node) const;

  RibbonHost* host_;
  std::string ribbonId_;
  ObjectRef context_;
  std::shared_ptr<RibbonDocument> doc_;
  // Answers kept per control key and property.
  std::map<std::pair<const RibbonNode*, std::string>, CallbackResult> cache_;
  // Loaded contents of dynamic menus.
  std::map<const RibbonNode*, std::shared_ptr<RibbonDocument>> menus_;
  std::map<const RibbonNode*, std::string> menuTexts_;
  // The context each context menu got when it opened last.
  ContextMenuContext contextMenuContext_;
  std::map<const RibbonNode*, ObjectRef> openedContexts_;
  bool dirty_ = true;
};
using RibbonWindowPtr = std::shared_ptr<RibbonWindow>;

class RibbonHost {
public:
  struct Options {
    std::int32_t officeVersion = 14;
    // The add-in's name in Office's messages (its ProgID or friendly name).
    std::string addInName;
    // Office's option "Show add-in user interface errors".
    bool showAddInUIErrors = false;
    // Where shown messages go (a message box); may be null.
    platform::Ui* ui = nullptr;
    // Check idMso names against Outlook 2013's control list (version 15 and
    // later, where the list applies).
    bool checkControlIds = true;
  };
  // addIn: the add-in object; its IRibbonExtensibility and IDispatchCallbacks
  // are found on it.
  RibbonHost(Options options, std::shared_ptr<IDTExtensibility2> addIn);
  RibbonHost(Options options, std::shared_ptr<IRibbonExtensibility> extensibility,
             std::shared_ptr<IDispatchCallbacks> callbacks);
  ~RibbonHost();
  RibbonHost(const RibbonHost&) = delete;
  RibbonHost& operator=(const RibbonHost&) = delete;

  std::int32_t OfficeVersion() const { return options_.officeVersion; }
  // Whether this version has a ribbon for the id in its windows.
  bool HasRibbon(const std::string& ribbonId) const;

  // Asks GetCustomUI for the id (once), checks the XML and calls onLoad.
  // False when the version has no ribbon for the id, the add-in gives no XML
  // or the XML is rejected (see Errors).
  bool LoadRibbon(const std::string& ribbonId);
  bool IsLoaded(const std::string& ribbonId) const;
  // Every ribbon id of this version, in order.
  void LoadAll();
  // The XML GetCustomUI answered for the id ("" when not asked or empty).
  std::string CustomUI(const std::string& ribbonId) const;
  // How often GetCustomUI was called for the id.
  std::int32_t GetCustomUICount(const std::string& ribbonId) const;

  // A window showing the ribbon of that id opens; loads the ribbon first.
  // Nothing when the version has no ribbon there or the add-in has none.
  RibbonWindowPtr OpenWindow(const std::string& ribbonId, const ObjectRef& context);
  void CloseWindow(const RibbonWindowPtr& window);
  std::vector<RibbonWindowPtr> Windows() const { return windows_; }
  // Displays every window that was invalidated (Office's idle update).
  void Idle();

  // The add-in was disconnected: its ribbons disappear, its IRibbonUI no
  // longer does anything.
  void Unload();

  std::shared_ptr<RibbonUI> Ui() const { return ui_; }
  const std::vector<RibbonError>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // The callbacks Office made, recorded for tests and the host's print
  // commands (Office itself keeps no such record). The record is bounded, so
  // that a long session does not grow with it: it keeps the most recent
  // kKeptCalls calls in order, and counts every call by name exactly.
  static constexpr std::size_t kKeptCalls = 1000;
  struct CallbackCall {
    std::string name;
    std::string controlId;  // "" for onLoad and loadImage
    std::string ribbonId;
  };
  // The most recent calls since the start or the last ClearCalls, oldest first.
  const std::deque<CallbackCall>& Calls() const { return calls_.Entries(); }
  // How often the callback was called since the start or the last ClearCalls.
  std::int32_t CallCount(const std::string& name) const;
  void ClearCalls();

  // Internal.
  bool Invoke(const std::string& ribbonId, const std::string& name, const std::string& controlId,
              std::vector<CallbackArg>& args, CallbackResult& result);
  void ReportXmlError(const std::string& ribbonId, std::int32_t line, std::int32_t column, const std::string& message);
  std::shared_ptr<RibbonDocument> ParseContent(const std::string& ribbonId, const std::string& xml, bool dynamicMenu);
  void InvalidateAll();
  void InvalidateId(const std::string& id, bool mso);

private:
  void Report(RibbonError error);
  std::shared_ptr<RibbonDocument> LoadedDocument(const std::string& ribbonId) const;

  Options options_;
  std::shared_ptr<IDTExtensibility2> addIn_;
  std::shared_ptr<IRibbonExtensibility> extensibility_;
  std::shared_ptr<IDispatchCallbacks> callbacks_;
  std::shared_ptr<RibbonUI> ui_;
  struct Loaded {
    std::string xml;
    std::int32_t asked = 0;
    std::shared_ptr<RibbonDocument> doc;
  };
  std::map<std::string, Loaded> loaded_;
  std::vector<RibbonWindowPtr> windows_;
  std::vector<RibbonError> errors_;
  platform::RecentList<CallbackCall> calls_{kKeptCalls};
  std::map<std::string, std::int32_t> callCounts_;
  bool unloaded_ = false;
};

}  // namespace qy::office
