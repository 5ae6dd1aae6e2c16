#include "platform/office/AddIn.h"

#include <algorithm>

#include "platform/office/OfficeText.h"
#include "platform/win/Windows.h"

namespace qy::office {

namespace {
// Posted to a pane's docked window: the pane floats as a window of its own.
constexpr std::uint32_t kBecomeFloating = platform::WM_APP + 0x51;
}  // namespace

// ---------------------------------------------------------------------------
// CallbackTable
// ---------------------------------------------------------------------------

void CallbackTable::Add(const std::string& name, Method method) {
  for (Entry& m : methods_) {
    if (m.name == name) {
      m.method = std::move(method);
      return;
    }
  }
  methods_.push_back({name, text::Fold(name), std::move(method)});
  // A name asked for before may stand for the new method now.
  resolved_.clear();
}

std::size_t CallbackTable::Resolve(const std::string& name) {
  if (const auto it = resolved_.find(name); it != resolved_.end()) return it->second;
  // IDispatch finds members by name without regard to case: the first
  // method whose folded name is the asked name's.
  std::size_t index = kNone;
  const std::string folded = text::Fold(name);
  for (std::size_t i = 0; i < methods_.size() && index == kNone; ++i)
    if (methods_[i].name == name || methods_[i].folded == folded) index = i;
  resolved_.emplace(name, index);
  return index;
}

bool CallbackTable::Invoke(const std::string& name, std::vector<CallbackArg>& args, CallbackResult& result) {
  const std::size_t index = Resolve(name);
  if (index == kNone) return false;
  result = methods_[index].method(args);
  return true;
}

// ---------------------------------------------------------------------------
// CustomTaskPane
// ---------------------------------------------------------------------------

CustomTaskPane::CustomTaskPane(std::string title, TaskPaneContentPtr content, ObjectRef window)
    : title_(std::move(title)), content_(std::move(content)), window_(window) {}

void CustomTaskPane::Check(const char* member) const {
  if (deleted_) throw MethodFailed(member, "_CustomTaskPane");
}

std::string CustomTaskPane::Title() {
  faults.MaybeFail("Title");
  Check("Title");
  return title_;
}

TaskPaneContentPtr CustomTaskPane::ContentControl() {
  faults.MaybeFail("ContentControl");
  Check("ContentControl");
  return content_;
}

ObjectRef CustomTaskPane::Window() {
  faults.MaybeFail("Window");
  Check("Window");
  return window_.Lock();
}

bool CustomTaskPane::Visible() {
  faults.MaybeFail("Visible");
  Check("Visible");
  return visible_;
}

void CustomTaskPane::Visible(bool value) {
  faults.MaybeFail("Visible");
  Check("Visible");
  SetVisible(value);
}

void CustomTaskPane::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  Layout();
  auto self = shared_from_this();
  VisibleStateChange.Raise(self);
}

std::int32_t CustomTaskPane::DockPosition() {
  faults.MaybeFail("DockPosition");
  Check("DockPosition");
  return dock_;
}

void CustomTaskPane::DockPosition(std::int32_t value) {
  faults.MaybeFail("DockPosition");
  Check("DockPosition");
  if (value < msoCTPDockPositionLeft || value > msoCTPDockPositionFloating) throw InvalidCall();
  if (!Allowed(value)) throw MethodFailed("DockPosition", "_CustomTaskPane");
  SetDock(value);
}

void CustomTaskPane::SetDock(std::int32_t position) {
  if (dock_ == position) return;
  dock_ = position;
  if (windows_ && frame_) {
    if (position == msoCTPDockPositionFloating) {
      // Office makes the floating window when its message loop runs next.
      windows_->PostMessage(frame_, kBecomeFloating, 0, 0);
    } else if (float_) {
      windows_->SetParent(container_, frame_);
      if (windows_->IsWindow(float_)) windows_->DestroyWindow(float_);
      float_ = 0;
    }
  }
  Layout();
  auto self = shared_from_this();
  DockPositionStateChange.Raise(self);
}

void CustomTaskPane::AttachWindows(platform::Windows& windows, std::uint32_t mainWindow) {
  if (frame_ || !windows.IsWindow(mainWindow)) return;
  windows_ = &windows;
  main_ = mainWindow;
  std::weak_ptr<CustomTaskPane> weak = weak_from_this();
  platform::WindowSpec frame;
  frame.className = "MsoWorkPane";
  frame.text = title_;
  frame.parent = mainWindow;
  frame.visible = false;
  frame.proc = [weak, &windows](platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) -> platform::LRESULT {
    if (msg == kBecomeFloating) {
      if (auto pane = weak.lock()) pane->BecomeFloating();
      return 0;
    }
    return windows.DefWindowProc(hwnd, msg, wParam, lParam);
  };
  frame_ = windows.CreateWindowEx(frame);
  platform::WindowSpec content;
  content.className = "MsoWorkPaneContent";
  content.parent = frame_;
  container_ = windows.CreateWindowEx(content);
  if (content_) content_->Site(container_);
  Layout();
}

void CustomTaskPane::BecomeFloating() {
  if (deleted_ || !windows_ || float_ || dock_ != msoCTPDockPositionFloating || !windows_->IsWindow(main_)) return;
  platform::RECT owner{};
  windows_->GetWindowRect(main_, owner);
  platform::WindowSpec spec;
  spec.className = "MsoWorkPane";
  spec.text = title_;
  spec.owner = main_;
  spec.rect = {owner.left + 60, owner.top + 60, owner.left + 60 + width_, owner.top + 60 + height_};
  spec.frame = {4, 22, 4, 4};
  spec.visible = false;
  float_ = windows_->CreateWindowEx(spec);
  windows_->SetParent(container_, float_);
  Layout();
}

void CustomTaskPane::Layout() {
  if (!windows_ || !frame_ || !windows_->IsWindow(frame_)) return;
  platform::RECT main{};
  windows_->GetWindowRect(main_, main);
  const platform::RECT client{main.left + 8, main.top + 30, main.right - 8, main.bottom - 8};
  platform::RECT rect = client;
  switch (dock_) {
    case msoCTPDockPositionLeft:
      rect.right = client.left + width_;
      break;
    case msoCTPDockPositionRight:
      rect.left = client.right - width_;
      break;
    case msoCTPDockPositionTop:
      rect.bottom = client.top + height_;
      break;
    case msoCTPDockPositionBottom:
      rect.top = client.bottom - height_;
      break;
    default:
      break;
  }
  const bool floating = float_ != 0 && windows_->IsWindow(float_);
  if (floating) {
    platform::RECT at{};
    windows_->GetWindowRect(float_, at);
    windows_->SetWindowPos(float_, 0, at.left, at.top, width_, height_,
                           platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  } else {
    platform::POINT origin{rect.left, rect.top};
    windows_->ScreenToClient(main_, origin);
    windows_->SetWindowPos(frame_, 0, origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top,
                           platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  }
  const platform::HWND host = floating ? float_ : frame_;
  platform::RECT inside{};
  windows_->GetClientRect(host, inside);
  windows_->SetWindowPos(container_, 0, 0, 0, inside.right, inside.bottom,
                         platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  windows_->ShowWindow(frame_, visible_ && !floating && !deleted_ ? platform::SW_SHOWNA : platform::SW_HIDE);
  if (floating) windows_->ShowWindow(float_, visible_ && !deleted_ ? platform::SW_SHOWNA : platform::SW_HIDE);
}

void CustomTaskPane::DestroyWindows() {
  if (!windows_) return;
  if (float_ && windows_->IsWindow(float_)) windows_->DestroyWindow(float_);
  if (frame_ && windows_->IsWindow(frame_)) windows_->DestroyWindow(frame_);
  float_ = frame_ = container_ = 0;
}

bool CustomTaskPane::Allowed(std::int32_t position) const {
  switch (restrict_) {
    case msoCTPDockPositionRestrictNoChange:
      return position == dock_;
    case msoCTPDockPositionRestrictNoHorizontal:
      return position != msoCTPDockPositionTop && position != msoCTPDockPositionBottom;
    case msoCTPDockPositionRestrictNoVertical:
      return position != msoCTPDockPositionLeft && position != msoCTPDockPositionRight;
    default:
      return true;
  }
}

std::int32_t CustomTaskPane::DockPositionRestrict() {
  faults.MaybeFail("DockPositionRestrict");
  Check("DockPositionRestrict");
  return restrict_;
}

void CustomTaskPane::DockPositionRestrict(std::int32_t value) {
  faults.MaybeFail("DockPositionRestrict");
  Check("DockPositionRestrict");
  if (value < msoCTPDockPositionRestrictNone || value > msoCTPDockPositionRestrictNoVertical) throw InvalidCall();
  restrict_ = value;
}

std::int32_t CustomTaskPane::Width() {
  faults.MaybeFail("Width");
  Check("Width");
  return width_;
}

void CustomTaskPane::Width(std::int32_t value) {
  faults.MaybeFail("Width");
  Check("Width");
  if (dock_ == msoCTPDockPositionTop || dock_ == msoCTPDockPositionBottom)
    throw MethodFailed("Width", "_CustomTaskPane");
  if (value < 0) throw InvalidCall();
  width_ = value;
  Layout();
}

std::int32_t CustomTaskPane::Height() {
  faults.MaybeFail("Height");
  Check("Height");
  return height_;
}

void CustomTaskPane::Height(std::int32_t value) {
  faults.MaybeFail("Height");
  Check("Height");
  if (dock_ == msoCTPDockPositionLeft || dock_ == msoCTPDockPositionRight)
    throw MethodFailed("Height", "_CustomTaskPane");
  if (value < 0) throw InvalidCall();
  height_ = value;
  Layout();
}

void CustomTaskPane::Delete() {
  faults.MaybeFail("Delete");
  Check("Delete");
  deleted_ = true;
  visible_ = false;
  DestroyWindows();
}

void CustomTaskPane::UserClose() {
  if (deleted_) return;
  SetVisible(false);
}

bool CustomTaskPane::UserDock(std::int32_t position) {
  if (deleted_ || position < msoCTPDockPositionLeft || position > msoCTPDockPositionFloating) return false;
  if (!Allowed(position)) return false;
  SetDock(position);
  return true;
}

void CustomTaskPane::UserResize(std::int32_t width, std::int32_t height) {
  if (deleted_) return;
  if (width >= 0) width_ = width;
  if (height >= 0) height_ = height;
  Layout();
}

// ---------------------------------------------------------------------------
// CTPFactory
// ---------------------------------------------------------------------------

void CTPFactory::RegisterControl(const std::string& progId, ControlMaker maker) {
  for (auto& c : controls_) {
    if (text::EqualsNoCase(c.first, progId)) {
      c.second = std::move(maker);
      return;
    }
  }
  controls_.emplace_back(progId, std::move(maker));
}

CustomTaskPanePtr CTPFactory::CreateCTP(const std::string& progId, const std::string& title,
                                        const ObjectRef& parentWindow) {
  faults.MaybeFail("CreateCTP");
  const ControlMaker* maker = nullptr;
  for (auto& c : controls_)
    if (text::EqualsNoCase(c.first, progId)) maker = &c.second;
  if (!maker || !*maker)
    throw platform::ComError(E_FAIL_HRESULT,
                             "Unable to create specified ActiveX control. Verify that the control is registered "
                             "properly.");
  ObjectRef window = parentWindow;
  if (window.IsNothing() && activeWindow_) window = activeWindow_();
  if (window.IsNothing()) throw MethodFailed("CreateCTP", "ICTPFactory");
  auto content = (*maker)();
  if (!content)
    throw platform::ComError(E_FAIL_HRESULT,
                             "Unable to create specified ActiveX control. Verify that the control is registered "
                             "properly.");
  auto pane = std::make_shared<CustomTaskPane>(title, std::move(content), window);
  panes_.erase(std::remove_if(panes_.begin(), panes_.end(),
                              [](const std::weak_ptr<CustomTaskPane>& p) {
                                auto s = p.lock();
                                return !s || s->Deleted();
                              }),
               panes_.end());
  panes_.push_back(pane);
  if (windows_ && windowOf_) {
    const std::uint32_t hwnd = windowOf_(window);
    if (hwnd) pane->AttachWindows(*windows_, hwnd);
  }
  PaneCreated.Raise(pane);
  return pane;
}

std::vector<CustomTaskPanePtr> CTPFactory::Panes() const {
  std::vector<CustomTaskPanePtr> out;
  for (auto& p : panes_)
    if (auto s = p.lock(); s && !s->Deleted()) out.push_back(s);
  return out;
}

void CTPFactory::DeleteAll() {
  for (auto& p : Panes()) p->Delete();
  panes_.clear();
}

// ---------------------------------------------------------------------------
// COMAddIn, COMAddIns
// ---------------------------------------------------------------------------

COMAddIn::COMAddIn(std::string progId, std::string description, std::string guid)
    : progId_(std::move(progId)), description_(std::move(description)), guid_(std::move(guid)) {}

std::string COMAddIn::Description() {
  faults.MaybeFail("Description");
  return description_;
}

void COMAddIn::Description(const std::string& value) {
  faults.MaybeFail("Description");
  description_ = value;
}

std::string COMAddIn::ProgId() {
  faults.MaybeFail("ProgId");
  return progId_;
}

std::string COMAddIn::Guid() {
  faults.MaybeFail("Guid");
  return guid_;
}

bool COMAddIn::Connect() {
  faults.MaybeFail("Connect");
  return connected_;
}

void COMAddIn::Connect(bool value) {
  faults.MaybeFail("Connect");
  if (value == connected_) return;
  if (ConnectRequested.ConnectedCount() == 0) {
    connected_ = value;
    return;
  }
  auto self = shared_from_this();
  ConnectRequested.Raise(self, value);
}

ObjectRef COMAddIn::Object() {
  faults.MaybeFail("Object");
  return object_;
}

void COMAddIn::Object(const ObjectRef& value) {
  faults.MaybeFail("Object");
  object_ = value;
}

std::int32_t COMAddIns::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(items_.size());
}

COMAddInPtr COMAddIns::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(items_.size()))
    throw platform::ComError(9, "Subscript out of range");
  return items_[static_cast<std::size_t>(index - 1)];
}

COMAddInPtr COMAddIns::Item(const std::string& progId) {
  faults.MaybeFail("Item");
  for (auto& item : items_)
    if (text::EqualsNoCase(item->ProgId(), progId)) return item;
  throw platform::ComError(9, "Subscript out of range");
}

void COMAddIns::Update() {
  faults.MaybeFail("Update");
  Updating.Raise(*this);
}

COMAddInPtr COMAddIns::Add(const std::string& progId, const std::string& description, bool connected,
                           const std::string& guid) {
  for (auto& item : items_) {
    if (text::EqualsNoCase(item->ProgId(), progId)) {
      item->Description(description);
      return item;
    }
  }
  auto item = std::make_shared<COMAddIn>(progId, description, guid);
  item->SetConnected(connected);
  items_.push_back(item);
  return item;
}

void COMAddIns::Remove(const std::string& progId) {
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [&](const COMAddInPtr& item) { return text::EqualsNoCase(item->ProgId(), progId); }),
               items_.end());
}

}  // namespace qy::office
