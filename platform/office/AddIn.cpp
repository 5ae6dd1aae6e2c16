#include "platform/office/AddIn.h"

#include <algorithm>

#include "platform/office/OfficeText.h"

namespace qy::office {

// ---------------------------------------------------------------------------
// CallbackTable
// ---------------------------------------------------------------------------

void CallbackTable::Add(const std::string& name, Method method) {
  for (auto& m : methods_) {
    if (m.first == name) {
      m.second = std::move(method);
      return;
    }
  }
  methods_.emplace_back(name, std::move(method));
}

bool CallbackTable::Invoke(const std::string& name, std::vector<CallbackArg>& args, CallbackResult& result) {
  // IDispatch finds members by name without regard to case.
  for (auto& m : methods_) {
    if (text::EqualsNoCase(m.first, name)) {
      result = m.second(args);
      return true;
    }
  }
  return false;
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
  auto self = shared_from_this();
  DockPositionStateChange.Raise(self);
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
}

void CustomTaskPane::Delete() {
  faults.MaybeFail("Delete");
  Check("Delete");
  deleted_ = true;
  visible_ = false;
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
