// What a COM add-in and Office say to each other: the interfaces the add-in
// object implements (connection events, ribbon XML, task pane consumer, its
// dispatch interface for the ribbon's callbacks), the objects Office hands it
// (IRibbonUI, IRibbonControl, the task pane factory and its panes) and the
// COMAddIns collection with the add-in's own entry.
//
// The Office side that drives these lives in platform/office/AddInHost.h
// (connection sequence by version) and platform/office/Ribbon.h (the ribbon:
// customUI XML, callbacks, invalidation).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/OfficeTypes.h"

namespace qy::platform {
class Windows;  // platform/win/Windows.h
}

namespace qy::office {

class COMAddIn;
class ICTPFactory;
class IRibbonUI;
class IRibbonControl;
class CustomTaskPane;
using COMAddInPtr = std::shared_ptr<COMAddIn>;
using CustomTaskPanePtr = std::shared_ptr<CustomTaskPane>;

// ---------------------------------------------------------------------------
// Connection (IDTExtensibility2)
// ---------------------------------------------------------------------------

// Connect modes (ext_ConnectMode).
inline constexpr std::int32_t ext_cm_AfterStartup = 0;
inline constexpr std::int32_t ext_cm_Startup = 1;
inline constexpr std::int32_t ext_cm_External = 2;
inline constexpr std::int32_t ext_cm_CommandLine = 3;
// Disconnect modes (ext_DisconnectMode).
inline constexpr std::int32_t ext_dm_HostShutdown = 0;
inline constexpr std::int32_t ext_dm_UserClosed = 1;

// The custom array every connection event carries (Office passes it empty).
using CustomArray = std::vector<std::string>;

// The add-in object's connection interface. Office creates the object
// (Initialize), connects it, tells it of start-up, shut-down and changes of
// the add-in list, disconnects it and releases it (Terminate). The other
// interfaces below are found on the same object by dynamic_pointer_cast, as
// Office finds them by QueryInterface.
class IDTExtensibility2 {
public:
  virtual ~IDTExtensibility2() = default;
  // The object was created / is about to be released.
  virtual void Initialize() {}
  virtual void Terminate() {}
  virtual void OnConnection(const ObjectRef& application, std::int32_t connectMode, const COMAddInPtr& addInInst,
                            CustomArray& custom) = 0;
  virtual void OnDisconnection(std::int32_t removeMode, CustomArray& custom) = 0;
  virtual void OnAddInsUpdate(CustomArray& custom) = 0;
  virtual void OnStartupComplete(CustomArray& custom) = 0;
  virtual void OnBeginShutdown(CustomArray& custom) = 0;
};

// ---------------------------------------------------------------------------
// Ribbon
// ---------------------------------------------------------------------------

// The ribbon's customUI XML for one ribbon id ("Microsoft.Outlook.Explorer",
// "Microsoft.Outlook.Mail.Read", ...); empty text: nothing for that ribbon.
class IRibbonExtensibility {
public:
  virtual ~IRibbonExtensibility() = default;
  virtual std::string GetCustomUI(const std::string& ribbonId) = 0;
};

// The control a callback is about: its id, its tag and the window of the
// ribbon (an Outlook Explorer or Inspector; a Selection for context menus).
class IRibbonControl {
public:
  virtual ~IRibbonControl() = default;
  virtual std::string Id() = 0;
  virtual std::string Tag() = 0;
  virtual ObjectRef Context() = 0;
};

// Office's IRibbonControl: what the ribbon host passes.
class RibbonControl : public IRibbonControl {
public:
  RibbonControl(std::string id, std::string tag, ObjectRef context)
      : id_(std::move(id)), tag_(std::move(tag)), context_(std::move(context)) {}
  std::string Id() override {
    faults.MaybeFail("Id");
    return id_;
  }
  std::string Tag() override {
    faults.MaybeFail("Tag");
    return tag_;
  }
  ObjectRef Context() override {
    faults.MaybeFail("Context");
    return context_;
  }
  platform::Faults faults;

private:
  std::string id_;
  std::string tag_;
  ObjectRef context_;
};

// What the add-in may ask of a loaded ribbon (it gets the object through the
// onLoad callback): that Office query controls again, or show a tab.
class IRibbonUI {
public:
  virtual ~IRibbonUI() = default;
  virtual void Invalidate() = 0;
  virtual void InvalidateControl(const std::string& controlId) = 0;
  virtual void InvalidateControlMso(const std::string& controlId) = 0;
  virtual void ActivateTab(const std::string& controlId) = 0;
  virtual void ActivateTabMso(const std::string& controlId) = 0;
  virtual void ActivateTabQ(const std::string& controlId, const std::string& ns) = 0;
};
using IRibbonUIPtr = std::shared_ptr<IRibbonUI>;
using IRibbonControlPtr = std::shared_ptr<IRibbonControl>;

// One argument of a callback as Office passes it through IDispatch::Invoke:
// the control, the ribbon (onLoad), a flag (pressed), a number (an index), a
// text (an id, a typed text, an image name). A callback may write into an
// argument Office passes by reference (cancelDefault of a repurposed
// built-in command).
using CallbackArg = std::variant<IRibbonControlPtr, IRibbonUIPtr, bool, std::int32_t, std::string>;

// A callback's return value: nothing, a flag, a number, a text (a label, a
// content XML, an imageMso name) or a picture.
using CallbackResult = std::variant<std::monostate, bool, std::int32_t, std::string, PicturePtr>;

// The add-in object's dispatch interface: Office calls the callbacks named in
// the customUI XML by their names. Answers false when the object has no
// method of that name; a failing method throws (platform::ComError).
class IDispatchCallbacks {
public:
  virtual ~IDispatchCallbacks() = default;
  virtual bool Invoke(const std::string& name, std::vector<CallbackArg>& args, CallbackResult& result) = 0;
};

// A name-to-function table for writing IDispatchCallbacks. Names are found
// without regard to case, as IDispatch finds them: each method's name is
// folded once when it is added, and each name asked for once, when it is
// first asked for (Office asks the same few names for every control).
class CallbackTable : public IDispatchCallbacks {
public:
  using Method = std::function<CallbackResult(std::vector<CallbackArg>& args)>;
  void Add(const std::string& name, Method method);
  bool Invoke(const std::string& name, std::vector<CallbackArg>& args, CallbackResult& result) override;

private:
  struct Entry {
    std::string name;
    std::string folded;
    Method method;
  };
  // The method a name asked for stands for (kNone: none), found once.
  std::size_t Resolve(const std::string& name);
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<Entry> methods_;
  std::unordered_map<std::string, std::size_t> resolved_;
};

// ---------------------------------------------------------------------------
// Custom task panes
// ---------------------------------------------------------------------------

// Dock positions (MsoCTPDockPosition).
inline constexpr std::int32_t msoCTPDockPositionLeft = 0;
inline constexpr std::int32_t msoCTPDockPositionTop = 1;
inline constexpr std::int32_t msoCTPDockPositionRight = 2;
inline constexpr std::int32_t msoCTPDockPositionBottom = 3;
inline constexpr std::int32_t msoCTPDockPositionFloating = 4;
// Dock restrictions (MsoCTPDockPositionRestrict).
inline constexpr std::int32_t msoCTPDockPositionRestrictNone = 0;
inline constexpr std::int32_t msoCTPDockPositionRestrictNoChange = 1;
inline constexpr std::int32_t msoCTPDockPositionRestrictNoHorizontal = 2;
inline constexpr std::int32_t msoCTPDockPositionRestrictNoVertical = 3;

// The ActiveX control a task pane shows (its ContentControl), created from
// its ProgID by the factory.
class TaskPaneContent {
public:
  virtual ~TaskPaneContent() = default;
  virtual std::string ProgId() const = 0;
  // The control's window inside the pane (0 without the window tree).
  virtual std::uint32_t Hwnd() const { return 0; }
  // The pane gives the control the window it lives in.
  virtual void Site(std::uint32_t /*hwnd*/) {}
};
using TaskPaneContentPtr = std::shared_ptr<TaskPaneContent>;

// A custom task pane of one window.
//
// With the window tree (AttachWindows) the pane is a window of class
// "MsoWorkPane" (text: the title) inside the main window, holding the
// content control's window (class "MsoWorkPaneContent"), shown while the
// pane is visible. A pane set floating becomes a top-level "MsoWorkPane"
// window of its own, owned by the main window, once the message loop has
// run (until then its content is still inside the main window); docked
// again, the content goes back into the docked window.
class CustomTaskPane : public std::enable_shared_from_this<CustomTaskPane> {
public:
  CustomTaskPane(std::string title, TaskPaneContentPtr content, ObjectRef window);

  std::string Title();
  TaskPaneContentPtr ContentControl();
  // The window object (Explorer, Inspector) the pane belongs to.
  ObjectRef Window();
  bool Visible();
  void Visible(bool value);
  std::int32_t DockPosition();
  void DockPosition(std::int32_t value);
  std::int32_t DockPositionRestrict();
  void DockPositionRestrict(std::int32_t value);
  // Width cannot be set on a pane docked top or bottom, Height on one docked
  // left or right.
  std::int32_t Width();
  void Width(std::int32_t value);
  std::int32_t Height();
  void Height(std::int32_t value);
  void Delete();

  // Raised when the pane is shown or hidden (by code or by the user) and
  // when it is docked elsewhere.
  platform::Event<CustomTaskPanePtr> VisibleStateChange;
  platform::Event<CustomTaskPanePtr> DockPositionStateChange;

  // Host side: what the user does with the pane.
  void UserClose();                      // the pane's close button
  bool UserDock(std::int32_t position);  // dragging it; false when restricted
  void UserResize(std::int32_t width, std::int32_t height);
  bool Deleted() const { return deleted_; }
  // Host side: the pane's windows in the main window mainWindow.
  void AttachWindows(platform::Windows& windows, std::uint32_t mainWindow);
  // The docked window, the floating one (0 while docked) and the content's.
  std::uint32_t DockedHwnd() const { return frame_; }
  std::uint32_t FloatingHwnd() const { return float_; }
  std::uint32_t ContentHwnd() const { return container_; }

  platform::Faults faults;

private:
  void Check(const char* member) const;
  bool Allowed(std::int32_t position) const;
  void SetVisible(bool value);
  void SetDock(std::int32_t position);
  // The windows follow the dock position, size and visibility.
  void Layout();
  void BecomeFloating();
  void DestroyWindows();
  platform::Windows* windows_ = nullptr;
  std::uint32_t main_ = 0;
  std::uint32_t frame_ = 0;
  std::uint32_t float_ = 0;
  std::uint32_t container_ = 0;
  std::string title_;
  TaskPaneContentPtr content_;
  WeakObjectRef window_;
  bool visible_ = false;
  std::int32_t dock_ = msoCTPDockPositionRight;
  std::int32_t restrict_ = msoCTPDockPositionRestrictNone;
  std::int32_t width_ = 200;
  std::int32_t height_ = 200;
  bool deleted_ = false;
};

// Office's task pane factory (ICTPFactory).
class ICTPFactory {
public:
  virtual ~ICTPFactory() = default;
  // A new hidden pane in parentWindow (Nothing: the active window) showing a
  // new instance of the ActiveX control registered under progId.
  virtual CustomTaskPanePtr CreateCTP(const std::string& progId, const std::string& title,
                                      const ObjectRef& parentWindow = {}) = 0;
};
using ICTPFactoryPtr = std::shared_ptr<ICTPFactory>;

// The add-in's side of task panes: Office hands it the factory.
class ICustomTaskPaneConsumer {
public:
  virtual ~ICustomTaskPaneConsumer() = default;
  virtual void CTPFactoryAvailable(const ICTPFactoryPtr& factory) = 0;
};

// The factory Office gives one add-in: the ActiveX controls it can create
// (what the installation registered), the active window for panes created
// without one, and the panes it made (Office deletes them when the add-in
// disconnects).
class CTPFactory : public ICTPFactory {
public:
  using ControlMaker = std::function<TaskPaneContentPtr()>;
  // Host side.
  void RegisterControl(const std::string& progId, ControlMaker maker);
  void SetActiveWindow(std::function<ObjectRef()> activeWindow) { activeWindow_ = std::move(activeWindow); }
  // The window tree and the top-level window of a window object: panes get
  // windows (see CustomTaskPane) when both are given.
  void SetWindows(platform::Windows* windows, std::function<std::uint32_t(const ObjectRef&)> windowOf) {
    windows_ = windows;
    windowOf_ = std::move(windowOf);
  }
  std::vector<CustomTaskPanePtr> Panes() const;
  void DeleteAll();
  // Raised for every pane created.
  platform::Event<CustomTaskPanePtr> PaneCreated;

  CustomTaskPanePtr CreateCTP(const std::string& progId, const std::string& title,
                              const ObjectRef& parentWindow = {}) override;

  platform::Faults faults;

private:
  std::vector<std::pair<std::string, ControlMaker>> controls_;
  std::function<ObjectRef()> activeWindow_;
  platform::Windows* windows_ = nullptr;
  std::function<std::uint32_t(const ObjectRef&)> windowOf_;
  std::vector<std::weak_ptr<CustomTaskPane>> panes_;
};

// A content control for tests and simple hosts: it only knows its ProgID.
class SimpleTaskPaneContent : public TaskPaneContent {
public:
  explicit SimpleTaskPaneContent(std::string progId, std::uint32_t hwnd = 0)
      : progId_(std::move(progId)), hwnd_(hwnd) {}
  std::string ProgId() const override { return progId_; }
  std::uint32_t Hwnd() const override { return hwnd_; }
  void Site(std::uint32_t hwnd) override {
    if (hwnd_ == 0) hwnd_ = hwnd;
  }

private:
  std::string progId_;
  std::uint32_t hwnd_;
};

// ---------------------------------------------------------------------------
// COMAddIns
// ---------------------------------------------------------------------------

// One entry of Application.COMAddIns.
class COMAddIn : public std::enable_shared_from_this<COMAddIn> {
public:
  COMAddIn(std::string progId, std::string description, std::string guid = {});

  std::string Description();
  void Description(const std::string& value);
  std::string ProgId();
  std::string Guid();
  bool Connect();
  // Setting it asks the host to connect or disconnect the add-in (see
  // ConnectRequested); reading it afterwards tells what the host did.
  void Connect(bool value);
  // What the add-in exposes to other programs (COMAddIn.Object).
  ObjectRef Object();
  void Object(const ObjectRef& value);

  // Raised with the wanted state when Connect is set to a new value; the
  // host connects or disconnects the add-in and reports it with
  // SetConnected. With no host listening the flag simply takes the value.
  platform::Event<COMAddInPtr, bool> ConnectRequested;
  // Host side.
  void SetConnected(bool connected) { connected_ = connected; }

  platform::Faults faults;

private:
  std::string progId_;
  std::string description_;
  std::string guid_;
  bool connected_ = false;
  ObjectRef object_;
};

// Application.COMAddIns.
class COMAddIns {
public:
  std::int32_t Count();
  // Item by 1-based index or by ProgID (without regard to case).
  COMAddInPtr Item(std::int32_t index);
  COMAddInPtr Item(const std::string& progId);
  // Reads the list of registered add-ins again.
  void Update();

  // Host side: the registered add-ins, in their order.
  COMAddInPtr Add(const std::string& progId, const std::string& description, bool connected = false,
                  const std::string& guid = {});
  void Remove(const std::string& progId);
  // Called by Update: the host re-reads its registration list here.
  platform::Event<COMAddIns&> Updating;

  platform::Faults faults;

private:
  std::vector<COMAddInPtr> items_;
};
using COMAddInsPtr = std::shared_ptr<COMAddIns>;

}  // namespace qy::office
