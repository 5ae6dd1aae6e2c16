#include "platform/office/CommandBars.h"

#include <algorithm>

#include "platform/Captions.h"
#include "platform/office/OfficeText.h"

namespace qy::office {

namespace {

constexpr std::int32_t kControlHeight = 22;
constexpr std::int32_t kBarThickness = 26;
constexpr std::int32_t kFloatingLeft = 200;
constexpr std::int32_t kFloatingTop = 150;

bool ValidStyle(std::int32_t style) {
  switch (style) {
    case msoButtonAutomatic:
    case msoButtonIcon:
    case msoButtonCaption:
    case msoButtonIconAndCaption:
    case msoButtonIconAndWrapCaption:
    case msoButtonIconAndCaptionBelow:
    case msoButtonWrapCaption:
    case msoButtonIconAndWrapCaptionBelow:
      return true;
    default:
      return false;
  }
}

bool Matches(const CommandBarControl& c, const std::optional<std::int32_t>& type, const std::optional<std::int32_t>& id,
             const std::optional<std::string>& tag, bool visible) {
  if (c.Deleted()) return false;
  if (type && c.TypeValue() != *type) return false;
  if (id && c.IdValue() != *id) return false;
  if (tag && c.TagValue() != *tag) return false;
  if (visible && !c.VisibleValue()) return false;
  return true;
}

// Depth-first over a bar's controls; into popups when `recursive`.
void Search(const CommandBarPtr& bar, const std::optional<std::int32_t>& type, const std::optional<std::int32_t>& id,
            const std::optional<std::string>& tag, bool visible, bool recursive, bool firstOnly,
            std::vector<CommandBarControlPtr>& out) {
  if (!bar || bar->Deleted()) return;
  if (visible && !bar->EffectivelyVisible()) return;
  auto items = bar->Items();
  for (auto& c : items) {
    if (Matches(*c, type, id, tag, visible)) out.push_back(c);
    if (firstOnly && !out.empty()) return;
    if (recursive) {
      if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c)) {
        Search(popup->Menu(), type, id, tag, visible, recursive, firstOnly, out);
        if (firstOnly && !out.empty()) return;
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// CommandBarSystem
// ---------------------------------------------------------------------------

std::shared_ptr<CommandBarSystem> CommandBarSystem::Create(std::int32_t officeVersion) {
  return std::shared_ptr<CommandBarSystem>(new CommandBarSystem(officeVersion));
}

CommandBarSystem::~CommandBarSystem() = default;

void CommandBarSystem::DefineBuiltIn(std::int32_t id, const std::string& caption, std::int32_t type,
                                     std::int32_t faceId) {
  for (auto& b : builtIns_) {
    if (b.id == id) {
      b = {id, caption, type, faceId};
      return;
    }
  }
  builtIns_.push_back({id, caption, type, faceId});
}

bool CommandBarSystem::IsBuiltIn(std::int32_t id) const {
  return FindBuiltIn(id) != nullptr;
}

const CommandBarSystem::BuiltIn* CommandBarSystem::FindBuiltIn(std::int32_t id) const {
  for (auto& b : builtIns_)
    if (b.id == id) return &b;
  return nullptr;
}

void CommandBarSystem::DefineMsoCommands(std::vector<std::string> idMsos) {
  msoCommands_ = std::move(idMsos);
}

bool CommandBarSystem::KnowsMso(const std::string& idMso) const {
  if (msoCommands_.empty()) return !idMso.empty();
  return std::find(msoCommands_.begin(), msoCommands_.end(), idMso) != msoCommands_.end();
}

std::optional<ClipboardFace> CommandBarSystem::ReadClipboardFace() const {
  if (!clipboard_) return std::nullopt;
  auto face = clipboard_();
  if (!face || !face->face) return std::nullopt;
  return face;
}

void CommandBarSystem::Register(const CommandBarControlPtr& control) {
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                 [](const std::weak_ptr<CommandBarControl>& w) {
                                   auto c = w.lock();
                                   return !c || c->Deleted();
                                 }),
                  controls_.end());
  controls_.push_back(control);
}

void CommandBarSystem::RecordExecution(CommandExecution execution) {
  executions_.push_back({execution.id, execution.idMso, execution.caption, execution.parameter, execution.onAction,
                         WeakObjectRef(execution.window)});
  CommandExecuted.Raise(execution);
}

std::vector<CommandBarControlPtr> CommandBarSystem::EventTargets(const CommandBarControl& source) {
  std::vector<CommandBarControlPtr> out;
  const std::string kind = source.ObjectName();
  for (auto& weak : controls_) {
    auto c = weak.lock();
    if (!c || c->deleted_) continue;
    if (kind != c->ObjectName()) continue;
    bool reached;
    if (!source.tag_.empty())
      reached = c->tag_ == source.tag_;
    else if (source.builtIn_)
      reached = c->builtIn_ && c->id_ == source.id_ && c->tag_.empty();
    else
      reached = c.get() == &source;
    if (reached) out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// CommandBars
// ---------------------------------------------------------------------------

CommandBars::CommandBars(std::shared_ptr<CommandBarSystem> system, ObjectRef parent, std::uint32_t ownerWindow)
    : system_(std::move(system)), parent_(parent), ownerWindow_(ownerWindow) {}

CommandBarsPtr CommandBars::Create(std::shared_ptr<CommandBarSystem> system, ObjectRef parent,
                                   std::uint32_t ownerWindow) {
  if (!system) system = CommandBarSystem::Create(11);
  return CommandBarsPtr(new CommandBars(std::move(system), std::move(parent), ownerWindow));
}

CommandBars::~CommandBars() {
  for (auto& bar : bars_) bar->DestroyWindow();
}

std::int32_t CommandBars::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(bars_.size());
}

CommandBarPtr CommandBars::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(bars_.size())) throw InvalidCall();
  return bars_[static_cast<std::size_t>(index - 1)];
}

CommandBarPtr CommandBars::Item(const std::string& name) {
  faults.MaybeFail("Item");
  for (auto& bar : bars_)
    if (bar->name_ == name) return bar;
  for (auto& bar : bars_)
    if (text::EqualsNoCase(bar->name_, name) || text::EqualsNoCase(bar->nameLocal_, name)) return bar;
  throw InvalidCall();
}

std::int32_t CommandBars::NextRow(std::int32_t position, const CommandBar* except) const {
  std::int32_t row = 0;
  for (auto& bar : bars_) {
    if (bar.get() == except || bar->deleted_ || bar->position_ != position) continue;
    row = std::max(row, bar->rowIndex_ + 1);
  }
  return row;
}

CommandBarPtr CommandBars::NewBar(const std::string& name, std::int32_t type, std::int32_t position, bool builtIn,
                                  bool temporary) {
  auto bar = CommandBarPtr(new CommandBar());
  bar->collection_ = weak_from_this();
  bar->system_ = system_;
  bar->name_ = name;
  bar->nameLocal_ = name;
  bar->type_ = type;
  bar->position_ = position;
  bar->builtIn_ = builtIn;
  bar->temporary_ = temporary;
  bar->rowIndex_ = (position >= msoBarLeft && position <= msoBarBottom) ? NextRow(position, nullptr) : 0;
  if (position == msoBarFloating) {
    bar->left_ = kFloatingLeft;
    bar->top_ = kFloatingTop;
  } else if (position == msoBarTop || position == msoBarMenuBar) {
    bar->top_ = bar->rowIndex_ * kBarThickness;
  } else if (position == msoBarLeft || position == msoBarRight) {
    bar->left_ = bar->rowIndex_ * kBarThickness;
  }
  bar->controls_ = CommandBarControlsPtr(new CommandBarControls());
  bar->controls_->bar_ = bar;
  bars_.push_back(bar);
  return bar;
}

CommandBarPtr CommandBars::Add(std::optional<std::string> name, std::optional<std::int32_t> position, bool menuBar,
                               bool temporary) {
  faults.MaybeFail("Add");
  if (closed_) throw MethodFailed("Add", "_CommandBars");
  std::string barName = name.value_or("");
  if (barName.empty()) {
    // "Custom 1", "Custom 2", ... skipping names in use.
    for (;;) {
      barName = "Custom " + std::to_string(++customCount_);
      bool taken = false;
      for (auto& bar : bars_) taken = taken || text::EqualsNoCase(bar->name_, barName);
      if (!taken) break;
    }
  } else {
    for (auto& bar : bars_)
      if (text::EqualsNoCase(bar->name_, barName) || text::EqualsNoCase(bar->nameLocal_, barName)) throw InvalidCall();
  }
  std::int32_t pos = position.value_or(msoBarFloating);
  if (pos < msoBarLeft || pos > msoBarMenuBar) throw InvalidCall();
  std::int32_t type = msoBarTypeNormal;
  if (pos == msoBarPopup)
    type = msoBarTypePopup;
  else if (menuBar || pos == msoBarMenuBar)
    type = msoBarTypeMenuBar;
  if (pos == msoBarMenuBar) pos = msoBarTop;
  auto bar = NewBar(barName, type, pos, false, temporary);
  if (!temporary) Customized.Raise();
  return bar;
}

CommandBarPtr CommandBars::AddBuiltIn(const std::string& name, std::int32_t type, std::int32_t position, bool visible,
                                      const std::string& nameLocal) {
  auto bar = NewBar(name, type, type == msoBarTypePopup ? msoBarPopup : position, true, false);
  if (!nameLocal.empty()) bar->nameLocal_ = nameLocal;
  bar->visible_ = visible && type != msoBarTypePopup;
  bar->UpdateWindow();
  return bar;
}

CommandBarControlPtr CommandBars::FindControl(std::optional<std::int32_t> type, std::optional<std::int32_t> id,
                                              std::optional<std::string> tag, bool visible) {
  faults.MaybeFail("FindControl");
  std::vector<CommandBarControlPtr> out;
  for (auto& bar : bars_) {
    Search(bar, type, id, tag, visible, true, true, out);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<CommandBarControlPtr> CommandBars::FindControls(std::optional<std::int32_t> type,
                                                            std::optional<std::int32_t> id,
                                                            std::optional<std::string> tag, bool visible) {
  faults.MaybeFail("FindControls");
  std::vector<CommandBarControlPtr> out;
  for (auto& bar : bars_) Search(bar, type, id, tag, visible, true, false, out);
  return out;
}

CommandBarPtr CommandBars::ActiveMenuBar() {
  faults.MaybeFail("ActiveMenuBar");
  // A visible custom menu bar replaces the built-in one.
  for (auto it = bars_.rbegin(); it != bars_.rend(); ++it)
    if ((*it)->type_ == msoBarTypeMenuBar && !(*it)->builtIn_ && (*it)->visible_) return *it;
  for (auto& bar : bars_)
    if (bar->type_ == msoBarTypeMenuBar && bar->builtIn_) return bar;
  return nullptr;
}

void CommandBars::ExecuteMso(const std::string& idMso) {
  faults.MaybeFail("ExecuteMso");
  if (system_->OfficeVersion() < 12) throw platform::ComError(438, "Object doesn't support this property or method");
  if (!system_->KnowsMso(idMso)) throw MethodFailed("ExecuteMso", "_CommandBars");
  CommandExecution e;
  e.idMso = idMso;
  e.window = parent_.Lock();
  system_->RecordExecution(std::move(e));
}

ObjectRef CommandBars::Parent() {
  faults.MaybeFail("Parent");
  return parent_.Lock();
}

void CommandBars::Close() {
  auto bars = bars_;
  for (auto& bar : bars) bar->DeleteTree();
  bars_.clear();
  closed_ = true;
}

void CommandBars::Remove(const CommandBar* bar) {
  bars_.erase(std::remove_if(bars_.begin(), bars_.end(), [&](const CommandBarPtr& b) { return b.get() == bar; }),
              bars_.end());
}

std::int32_t CommandBars::IndexOf(const CommandBar* bar) const {
  for (std::size_t i = 0; i < bars_.size(); ++i)
    if (bars_[i].get() == bar) return static_cast<std::int32_t>(i + 1);
  return 0;
}

void CommandBars::SetOwnerWindow(std::uint32_t hwnd) {
  if (hwnd == ownerWindow_) return;
  for (auto& bar : bars_) bar->DestroyWindow();
  ownerWindow_ = hwnd;
  for (auto& bar : bars_) bar->UpdateWindow();
}

namespace {

void CopyControls(const CommandBarControlsPtr& from, const CommandBarControlsPtr& to);

void CopyControl(const CommandBarControlPtr& c, const CommandBarControlsPtr& to) {
  if (c->Deleted() || c->Temporary()) return;
  auto copy = to->Add(c->Type(), c->BuiltIn() ? std::optional<std::int32_t>(c->Id()) : std::nullopt);
  copy->Caption(c->Caption());
  copy->Tag(c->Tag());
  copy->Parameter(c->Parameter());
  copy->DescriptionText(c->DescriptionText());
  copy->TooltipText(c->TooltipText());
  copy->OnAction(c->OnAction());
  copy->HelpContextId(c->HelpContextId());
  copy->HelpFile(c->HelpFile());
  copy->Visible(c->Visible());
  copy->Enabled(c->Enabled());
  copy->BeginGroup(c->BeginGroup());
  if (auto b = std::dynamic_pointer_cast<CommandBarButton>(c)) {
    auto nb = std::static_pointer_cast<CommandBarButton>(copy);
    nb->Style(b->Style());
    nb->FaceId(b->FaceId());
    nb->State(b->State());
    nb->ShortcutText(b->ShortcutText());
    if (b->Picture()) nb->Picture(b->Picture());
    if (b->Mask()) nb->Mask(b->Mask());
  } else if (auto p = std::dynamic_pointer_cast<CommandBarPopup>(c)) {
    CopyControls(p->Controls(), std::static_pointer_cast<CommandBarPopup>(copy)->Controls());
  } else if (auto k = std::dynamic_pointer_cast<CommandBarComboBox>(c)) {
    auto nk = std::static_pointer_cast<CommandBarComboBox>(copy);
    for (std::int32_t i = 1; i <= k->ListCount(); ++i) nk->AddItem(k->List(i));
    nk->Text(k->Text());
    nk->Style(k->Style());
    nk->DropDownLines(k->DropDownLines());
    nk->DropDownWidth(k->DropDownWidth());
    nk->ListHeaderCount(k->ListHeaderCount());
  }
}

void CopyControls(const CommandBarControlsPtr& from, const CommandBarControlsPtr& to) {
  for (auto& c : from->All()) CopyControl(c, to);
}

}  // namespace

CommandBarsPtr CommandBars::PersistentCopy(ObjectRef parent, std::uint32_t ownerWindow) {
  auto copy = Create(system_, std::move(parent), ownerWindow);
  copy->customCount_ = customCount_;
  for (auto& bar : bars_) {
    if (bar->deleted_ || bar->builtIn_ || bar->temporary_) continue;
    auto nb = copy->NewBar(bar->name_, bar->type_, bar->position_, false, false);
    nb->nameLocal_ = bar->nameLocal_;
    nb->visible_ = bar->visible_;
    nb->enabled_ = bar->enabled_;
    nb->rowIndex_ = bar->rowIndex_;
    nb->left_ = bar->left_;
    nb->top_ = bar->top_;
    nb->width_ = bar->width_;
    nb->height_ = bar->height_;
    nb->protection_ = bar->protection_;
    CopyControls(bar->controls_, nb->controls_);
    nb->UpdateWindow();
  }
  return copy;
}

// ---------------------------------------------------------------------------
// CommandBar
// ---------------------------------------------------------------------------

CommandBar::~CommandBar() = default;

const std::vector<CommandBarControlPtr>& CommandBar::Items() const {
  return controls_->controls_;
}

void CommandBar::Check(const char* member) const {
  if (deleted_) throw MethodFailed(member, "CommandBar");
}

std::string CommandBar::Name() {
  faults.MaybeFail("Name");
  Check("Name");
  if (auto popup = ownerPopup_.lock(); popup && name_.empty()) return popup->caption_;
  return name_;
}

void CommandBar::Name(const std::string& value) {
  faults.MaybeFail("Name");
  Check("Name");
  if (builtIn_ || ownerPopup_.lock()) throw MethodFailed("Name", "CommandBar");
  if (nameLocal_ == name_) nameLocal_ = value;
  name_ = value;
  UpdateWindow();
}

std::string CommandBar::NameLocal() {
  faults.MaybeFail("NameLocal");
  Check("NameLocal");
  if (auto popup = ownerPopup_.lock(); popup && nameLocal_.empty()) return popup->caption_;
  return nameLocal_;
}

void CommandBar::NameLocal(const std::string& value) {
  faults.MaybeFail("NameLocal");
  Check("NameLocal");
  if (builtIn_ || ownerPopup_.lock()) throw MethodFailed("NameLocal", "CommandBar");
  nameLocal_ = value;
}

bool CommandBar::Visible() {
  faults.MaybeFail("Visible");
  Check("Visible");
  return visible_;
}

void CommandBar::Visible(bool value) {
  faults.MaybeFail("Visible");
  Check("Visible");
  // Shortcut menus and the bars of popups are shown by Office, not by code;
  // a disabled bar cannot be shown.
  if (type_ == msoBarTypePopup) throw MethodFailed("Visible", "CommandBar");
  if (value && !enabled_) throw MethodFailed("Visible", "CommandBar");
  visible_ = value;
  UpdateWindow();
}

bool CommandBar::Enabled() {
  faults.MaybeFail("Enabled");
  Check("Enabled");
  return enabled_;
}

void CommandBar::Enabled(bool value) {
  faults.MaybeFail("Enabled");
  Check("Enabled");
  enabled_ = value;
  if (!value && visible_) {
    visible_ = false;
    UpdateWindow();
  }
}

std::int32_t CommandBar::Position() {
  faults.MaybeFail("Position");
  Check("Position");
  return position_;
}

void CommandBar::Position(std::int32_t value) {
  faults.MaybeFail("Position");
  Check("Position");
  if (type_ == msoBarTypePopup) throw MethodFailed("Position", "CommandBar");
  if (value < msoBarLeft || value > msoBarFloating) throw InvalidCall();
  if (value == position_) return;
  auto coll = collection_.lock();
  position_ = value;
  rowIndex_ = (value <= msoBarBottom && coll) ? coll->NextRow(value, this) : 0;
  if (value == msoBarFloating) {
    left_ = kFloatingLeft;
    top_ = kFloatingTop;
  } else if (value == msoBarTop || value == msoBarBottom) {
    left_ = 0;
    top_ = rowIndex_ * kBarThickness;
  } else {
    left_ = rowIndex_ * kBarThickness;
    top_ = 0;
  }
  UpdateWindow();
}

std::int32_t CommandBar::RowIndex() {
  faults.MaybeFail("RowIndex");
  Check("RowIndex");
  return rowIndex_;
}

void CommandBar::RowIndex(std::int32_t value) {
  faults.MaybeFail("RowIndex");
  Check("RowIndex");
  if (type_ == msoBarTypePopup) throw MethodFailed("RowIndex", "CommandBar");
  auto coll = collection_.lock();
  std::int32_t last = coll ? coll->NextRow(position_, this) : 0;
  if (value == msoBarRowLast || value > last) value = last;
  if (value < 0) throw InvalidCall();
  rowIndex_ = value;
  UpdateWindow();
}

std::int32_t CommandBar::Left() {
  faults.MaybeFail("Left");
  Check("Left");
  return left_;
}

void CommandBar::Left(std::int32_t value) {
  faults.MaybeFail("Left");
  Check("Left");
  left_ = value;
  UpdateWindow();
}

std::int32_t CommandBar::Top() {
  faults.MaybeFail("Top");
  Check("Top");
  return top_;
}

void CommandBar::Top(std::int32_t value) {
  faults.MaybeFail("Top");
  Check("Top");
  top_ = value;
  UpdateWindow();
}

std::int32_t CommandBar::Width() {
  faults.MaybeFail("Width");
  Check("Width");
  return WidthValue();
}

std::int32_t CommandBar::WidthValue() const {
  if (width_) return *width_;
  bool vertical = position_ == msoBarLeft || position_ == msoBarRight || type_ == msoBarTypePopup;
  std::int32_t sum = 0, widest = 0;
  for (auto& c : controls_->controls_) {
    if (!c->visible_) continue;
    sum += c->DefaultWidth();
    widest = std::max(widest, c->DefaultWidth());
  }
  if (vertical) return type_ == msoBarTypePopup ? std::max(widest, 100) : kBarThickness;
  return sum + 10;
}

void CommandBar::Width(std::int32_t value) {
  faults.MaybeFail("Width");
  Check("Width");
  if (value < 0) throw InvalidCall();
  width_ = value;
  UpdateWindow();
}

std::int32_t CommandBar::Height() {
  faults.MaybeFail("Height");
  Check("Height");
  return HeightValue();
}

std::int32_t CommandBar::HeightValue() const {
  if (height_) return *height_;
  bool vertical = position_ == msoBarLeft || position_ == msoBarRight || type_ == msoBarTypePopup;
  if (!vertical) return kBarThickness;
  std::int32_t sum = 0;
  for (auto& c : controls_->controls_)
    if (c->visible_) sum += c->height_.value_or(kControlHeight);
  return sum + 4;
}

void CommandBar::Height(std::int32_t value) {
  faults.MaybeFail("Height");
  Check("Height");
  if (value < 0) throw InvalidCall();
  height_ = value;
  UpdateWindow();
}

std::int32_t CommandBar::Protection() {
  faults.MaybeFail("Protection");
  Check("Protection");
  return protection_;
}

void CommandBar::Protection(std::int32_t value) {
  faults.MaybeFail("Protection");
  Check("Protection");
  if (value < 0 || value > 127) throw InvalidCall();
  protection_ = value;
}

std::int32_t CommandBar::Type() {
  faults.MaybeFail("Type");
  Check("Type");
  return type_;
}

bool CommandBar::BuiltIn() {
  faults.MaybeFail("BuiltIn");
  Check("BuiltIn");
  return builtIn_;
}

std::int32_t CommandBar::Index() {
  faults.MaybeFail("Index");
  Check("Index");
  if (ownerPopup_.lock()) return 0;
  auto coll = collection_.lock();
  return coll ? coll->IndexOf(this) : 0;
}

CommandBarControlsPtr CommandBar::Controls() {
  faults.MaybeFail("Controls");
  Check("Controls");
  return controls_;
}

ObjectRef CommandBar::Parent() {
  faults.MaybeFail("Parent");
  Check("Parent");
  if (auto popup = ownerPopup_.lock()) return ObjectRef(ObjectKind::Other, popup, "CommandBarPopup");
  auto coll = collection_.lock();
  return coll ? coll->ParentRef() : ObjectRef();
}

CommandBarControlPtr CommandBar::FindControl(std::optional<std::int32_t> type, std::optional<std::int32_t> id,
                                             std::optional<std::string> tag, bool visible, bool recursive) {
  faults.MaybeFail("FindControl");
  Check("FindControl");
  std::vector<CommandBarControlPtr> out;
  Search(shared_from_this(), type, id, tag, visible, recursive, true, out);
  return out.empty() ? nullptr : out.front();
}

void CommandBar::Delete() {
  faults.MaybeFail("Delete");
  Check("Delete");
  if (builtIn_ || ownerPopup_.lock()) throw MethodFailed("Delete", "CommandBar");
  auto self = shared_from_this();
  DeleteTree();
  if (auto coll = collection_.lock()) {
    coll->Remove(this);
    if (!temporary_) coll->Customized.Raise();
  }
}

void CommandBar::DeleteTree() {
  if (deleted_) return;
  deleted_ = true;
  controls_->DeleteAll();
  DestroyWindow();
}

void CommandBar::ShowPopup(std::optional<std::int32_t> x, std::optional<std::int32_t> y) {
  faults.MaybeFail("ShowPopup");
  Check("ShowPopup");
  if (type_ != msoBarTypePopup || ownerPopup_.lock()) throw MethodFailed("ShowPopup", "CommandBar");
  if (x) left_ = *x;
  if (y) top_ = *y;
  ++showPopupCount_;
}

bool CommandBar::EffectivelyVisible() const {
  if (deleted_ || !visible_ || !enabled_) return false;
  if (auto popup = ownerPopup_.lock()) {
    auto bar = popup->Bar();
    return !popup->deleted_ && popup->visible_ && bar && bar->EffectivelyVisible();
  }
  return true;
}

// ---------------------------------------------------------------------------
// CommandBarControls
// ---------------------------------------------------------------------------

std::int32_t CommandBarControls::Count() {
  faults.MaybeFail("Count");
  auto bar = bar_.lock();
  if (!bar || bar->deleted_) throw MethodFailed("Count", "CommandBarControls");
  return static_cast<std::int32_t>(controls_.size());
}

CommandBarControlPtr CommandBarControls::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  auto bar = bar_.lock();
  if (!bar || bar->deleted_) throw MethodFailed("Item", "CommandBarControls");
  if (index < 1 || index > static_cast<std::int32_t>(controls_.size())) throw InvalidCall();
  return controls_[static_cast<std::size_t>(index - 1)];
}

CommandBarControlPtr CommandBarControls::Item(const std::string& caption) {
  faults.MaybeFail("Item");
  auto bar = bar_.lock();
  if (!bar || bar->deleted_) throw MethodFailed("Item", "CommandBarControls");
  for (auto& c : controls_)
    if (c->caption_ == caption) return c;
  const std::string wanted = platform::StripAccessKey(caption);
  for (auto& c : controls_)
    if (text::EqualsNoCase(platform::StripAccessKey(c->caption_), wanted)) return c;
  throw InvalidCall();
}

CommandBarControlPtr CommandBarControls::Add(std::int32_t type, std::optional<std::int32_t> id,
                                             std::optional<std::string> parameter, std::optional<std::int32_t> before,
                                             bool temporary) {
  faults.MaybeFail("Add");
  auto bar = bar_.lock();
  if (!bar || bar->deleted_) throw MethodFailed("Add", "CommandBarControls");
  auto system = bar->system_.lock();
  const CommandBarSystem::BuiltIn* builtIn = nullptr;
  if (id && *id != 1) {
    builtIn = system ? system->FindBuiltIn(*id) : nullptr;
    if (!builtIn) throw MethodFailed("Add", "CommandBarControls");
    type = builtIn->type;
  }
  std::size_t at = controls_.size();
  if (before) {
    if (*before < 1 || *before > static_cast<std::int32_t>(controls_.size()) + 1)
      throw MethodFailed("Add", "CommandBarControls");
    at = static_cast<std::size_t>(*before - 1);
  }

  CommandBarControlPtr control;
  switch (type) {
    case msoControlButton:
      control = std::make_shared<CommandBarButton>();
      break;
    case msoControlEdit:
    case msoControlDropdown:
    case msoControlComboBox: {
      auto combo = std::make_shared<CommandBarComboBox>();
      combo->width_ = 100;
      control = combo;
      break;
    }
    case msoControlPopup: {
      auto popup = std::make_shared<CommandBarPopup>();
      auto menu = CommandBarPtr(new CommandBar());
      menu->collection_ = bar->collection_;
      menu->system_ = bar->system_;
      menu->ownerPopup_ = popup;
      menu->type_ = msoBarTypePopup;
      menu->position_ = msoBarPopup;
      menu->enabled_ = true;
      menu->visible_ = false;
      menu->temporary_ = temporary || bar->temporary_;
      menu->controls_ = CommandBarControlsPtr(new CommandBarControls());
      menu->controls_->bar_ = menu;
      popup->menu_ = menu;
      control = popup;
      break;
    }
    default:
      throw MethodFailed("Add", "CommandBarControls");
  }
  control->bar_ = bar;
  control->system_ = bar->system_;
  control->type_ = type;
  if (builtIn) {
    control->id_ = builtIn->id;
    control->builtIn_ = true;
    control->caption_ = builtIn->caption;
    if (auto button = std::dynamic_pointer_cast<CommandBarButton>(control)) button->faceId_ = builtIn->faceId;
  }
  if (parameter) control->parameter_ = *parameter;
  control->temporary_ = temporary;
  controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at), control);
  if (system) system->Register(control);
  if (!temporary && !bar->temporary_)
    if (auto coll = bar->collection_.lock()) coll->Customized.Raise();
  return control;
}

CommandBarPtr CommandBarControls::Parent() {
  faults.MaybeFail("Parent");
  auto bar = bar_.lock();
  if (!bar || bar->deleted_) throw MethodFailed("Parent", "CommandBarControls");
  return bar;
}

void CommandBarControls::Remove(const CommandBarControl* control) {
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                 [&](const CommandBarControlPtr& c) { return c.get() == control; }),
                  controls_.end());
}

std::int32_t CommandBarControls::IndexOf(const CommandBarControl* control) const {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].get() == control) return static_cast<std::int32_t>(i + 1);
  return 0;
}

void CommandBarControls::DeleteAll() {
  auto controls = std::move(controls_);
  controls_.clear();
  for (auto& c : controls) c->DeleteTree();
}

// ---------------------------------------------------------------------------
// CommandBarControl
// ---------------------------------------------------------------------------

CommandBarControl::~CommandBarControl() = default;

void CommandBarControl::Check(const char* member) const {
  if (deleted_) throw MethodFailed(member, ObjectName());
}

#define QY_CONTROL_TEXT(Member, field)                       \
  std::string CommandBarControl::Member() {                  \
    faults.MaybeFail(#Member);                               \
    Check(#Member);                                          \
    return field;                                            \
  }                                                          \
  void CommandBarControl::Member(const std::string& value) { \
    faults.MaybeFail(#Member);                               \
    Check(#Member);                                          \
    field = value;                                           \
  }

QY_CONTROL_TEXT(Caption, caption_)
QY_CONTROL_TEXT(Tag, tag_)
QY_CONTROL_TEXT(Parameter, parameter_)
QY_CONTROL_TEXT(DescriptionText, descriptionText_)
QY_CONTROL_TEXT(TooltipText, tooltipText_)
QY_CONTROL_TEXT(OnAction, onAction_)
QY_CONTROL_TEXT(HelpFile, helpFile_)
#undef QY_CONTROL_TEXT

std::int32_t CommandBarControl::HelpContextId() {
  faults.MaybeFail("HelpContextId");
  Check("HelpContextId");
  return helpContextId_;
}

void CommandBarControl::HelpContextId(std::int32_t value) {
  faults.MaybeFail("HelpContextId");
  Check("HelpContextId");
  helpContextId_ = value;
}

bool CommandBarControl::Visible() {
  faults.MaybeFail("Visible");
  Check("Visible");
  return visible_;
}

void CommandBarControl::Visible(bool value) {
  faults.MaybeFail("Visible");
  Check("Visible");
  visible_ = value;
}

bool CommandBarControl::Enabled() {
  faults.MaybeFail("Enabled");
  Check("Enabled");
  return enabled_;
}

void CommandBarControl::Enabled(bool value) {
  faults.MaybeFail("Enabled");
  Check("Enabled");
  enabled_ = value;
}

bool CommandBarControl::BeginGroup() {
  faults.MaybeFail("BeginGroup");
  Check("BeginGroup");
  return beginGroup_;
}

void CommandBarControl::BeginGroup(bool value) {
  faults.MaybeFail("BeginGroup");
  Check("BeginGroup");
  beginGroup_ = value;
}

std::int32_t CommandBarControl::Id() {
  faults.MaybeFail("Id");
  Check("Id");
  return id_;
}

std::int32_t CommandBarControl::Type() {
  faults.MaybeFail("Type");
  Check("Type");
  return type_;
}

bool CommandBarControl::BuiltIn() {
  faults.MaybeFail("BuiltIn");
  Check("BuiltIn");
  return builtIn_;
}

std::int32_t CommandBarControl::Index() {
  faults.MaybeFail("Index");
  Check("Index");
  auto bar = bar_.lock();
  return bar ? bar->controls_->IndexOf(this) : 0;
}

CommandBarPtr CommandBarControl::Parent() {
  faults.MaybeFail("Parent");
  Check("Parent");
  return bar_.lock();
}

std::int32_t CommandBarControl::DefaultWidth() const {
  if (width_) return *width_;
  auto captionWidth = static_cast<std::int32_t>(platform::StripAccessKey(caption_).size()) * 6;
  if (type_ == msoControlPopup) return captionWidth + 20;
  return 100;
}

std::int32_t CommandBarButton::DefaultWidth() const {
  if (width_) return *width_;
  auto captionWidth = static_cast<std::int32_t>(platform::StripAccessKey(caption_).size()) * 6;
  auto bar = bar_.lock();
  bool inMenu = bar && bar->type_ == msoBarTypePopup;
  // Automatic: an icon on toolbars, icon and caption in menus.
  auto style = style_;
  if (style == msoButtonAutomatic) style = inMenu ? msoButtonIconAndCaption : msoButtonIcon;
  if (style == msoButtonIcon) return 23;
  if (style == msoButtonCaption) return captionWidth + 12;
  return captionWidth + 35;
}

std::int32_t CommandBarControl::Left() {
  faults.MaybeFail("Left");
  Check("Left");
  auto bar = bar_.lock();
  if (!bar) return 0;
  bool vertical = bar->position_ == msoBarLeft || bar->position_ == msoBarRight || bar->type_ == msoBarTypePopup;
  std::int32_t x = bar->left_ + (vertical ? 2 : 7);
  if (vertical) return x;
  for (auto& c : bar->Items()) {
    if (c.get() == this) break;
    if (c->visible_) x += c->DefaultWidth();
  }
  return x;
}

std::int32_t CommandBarControl::Top() {
  faults.MaybeFail("Top");
  Check("Top");
  auto bar = bar_.lock();
  if (!bar) return 0;
  bool vertical = bar->position_ == msoBarLeft || bar->position_ == msoBarRight || bar->type_ == msoBarTypePopup;
  std::int32_t y = bar->top_ + 2;
  if (!vertical) return y;
  for (auto& c : bar->Items()) {
    if (c.get() == this) break;
    if (c->visible_) y += c->height_.value_or(kControlHeight);
  }
  return y;
}

std::int32_t CommandBarControl::Width() {
  faults.MaybeFail("Width");
  Check("Width");
  return DefaultWidth();
}

void CommandBarControl::Width(std::int32_t value) {
  faults.MaybeFail("Width");
  Check("Width");
  if (value < 0) throw InvalidCall();
  width_ = value;
}

std::int32_t CommandBarControl::Height() {
  faults.MaybeFail("Height");
  Check("Height");
  return height_.value_or(kControlHeight);
}

void CommandBarControl::Height(std::int32_t value) {
  faults.MaybeFail("Height");
  Check("Height");
  if (value < 0) throw InvalidCall();
  height_ = value;
}

void CommandBarControl::Delete(bool /*temporary*/) {
  faults.MaybeFail("Delete");
  Check("Delete");
  auto self = shared_from_this();
  auto bar = bar_.lock();
  DeleteTree();
  if (bar) {
    bar->controls_->Remove(this);
    if (!temporary_ && !bar->temporary_)
      if (auto coll = bar->collection_.lock()) coll->Customized.Raise();
  }
}

void CommandBarControl::DeleteTree() {
  deleted_ = true;
}

void CommandBarControl::Execute() {
  faults.MaybeFail("Execute");
  Check("Execute");
  if (!enabled_ || type_ == msoControlPopup) throw MethodFailed("Execute", ObjectName());
  Fire();
}

bool CommandBarControl::Clickable() const {
  if (deleted_ || !visible_ || !enabled_) return false;
  auto bar = bar_.lock();
  return bar && bar->EffectivelyVisible();
}

bool CommandBarControl::UserClick() {
  if (!Clickable()) return false;
  Fire();
  // A click on a menu entry closes the menus it was in.
  for (auto bar = bar_.lock(); bar;) {
    auto popup = bar->OwnerPopup();
    if (!popup) break;
    popup->CloseMenu();
    bar = popup->Bar();
  }
  return true;
}

void CommandBarControl::Fire() {
  auto self = shared_from_this();
  auto system = system_.lock();
  std::vector<CommandBarControlPtr> targets =
      system ? system->EventTargets(*this) : std::vector<CommandBarControlPtr>{self};
  bool cancelDefault = false;
  for (auto& target : targets) {
    if (target->deleted_) continue;
    target->RaiseFor(self, cancelDefault);
  }
  if (cancelDefault || deleted_ || !system) return;
  if (!builtIn_ && onAction_.empty()) return;
  CommandExecution e;
  e.id = id_;
  e.caption = caption_;
  e.parameter = parameter_;
  if (!builtIn_) e.onAction = onAction_;
  if (auto bar = bar_.lock())
    if (auto coll = bar->Collection()) e.window = coll->ParentRef();
  system->RecordExecution(std::move(e));
}

// ---------------------------------------------------------------------------
// CommandBarButton
// ---------------------------------------------------------------------------

std::int32_t CommandBarButton::Style() {
  faults.MaybeFail("Style");
  Check("Style");
  return style_;
}

void CommandBarButton::Style(std::int32_t value) {
  faults.MaybeFail("Style");
  Check("Style");
  if (!ValidStyle(value)) throw InvalidCall();
  style_ = value;
}

std::int32_t CommandBarButton::FaceId() {
  faults.MaybeFail("FaceId");
  Check("FaceId");
  return faceId_;
}

void CommandBarButton::FaceId(std::int32_t value) {
  faults.MaybeFail("FaceId");
  Check("FaceId");
  if (value < 0) throw InvalidCall();
  faceId_ = value;
  picture_.reset();
  mask_.reset();
}

std::int32_t CommandBarButton::State() {
  faults.MaybeFail("State");
  Check("State");
  return state_;
}

void CommandBarButton::State(std::int32_t value) {
  faults.MaybeFail("State");
  Check("State");
  if (value != msoButtonUp && value != msoButtonDown && value != msoButtonMixed) throw InvalidCall();
  state_ = value;
}

std::string CommandBarButton::ShortcutText() {
  faults.MaybeFail("ShortcutText");
  Check("ShortcutText");
  return shortcutText_;
}

void CommandBarButton::ShortcutText(const std::string& value) {
  faults.MaybeFail("ShortcutText");
  Check("ShortcutText");
  shortcutText_ = value;
}

PicturePtr CommandBarButton::Picture() {
  faults.MaybeFail("Picture");
  Check("Picture");
  return picture_;
}

void CommandBarButton::Picture(PicturePtr value) {
  faults.MaybeFail("Picture");
  Check("Picture");
  if (!value) throw platform::ComError(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  picture_ = std::move(value);
}

PicturePtr CommandBarButton::Mask() {
  faults.MaybeFail("Mask");
  Check("Mask");
  return mask_;
}

void CommandBarButton::Mask(PicturePtr value) {
  faults.MaybeFail("Mask");
  Check("Mask");
  if (!value) throw platform::ComError(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  mask_ = std::move(value);
}

void CommandBarButton::PasteFace() {
  faults.MaybeFail("PasteFace");
  Check("PasteFace");
  ++pasteFaceCount_;
  auto system = system_.lock();
  auto face = system ? system->ReadClipboardFace() : std::nullopt;
  if (!face) throw MethodFailed("PasteFace", ObjectName());
  picture_ = face->face;
  mask_ = face->mask;
}

void CommandBarButton::RaiseFor(const CommandBarControlPtr& source, bool& cancelDefault) {
  Click.Raise(std::static_pointer_cast<CommandBarButton>(source), cancelDefault);
}

// ---------------------------------------------------------------------------
// CommandBarPopup
// ---------------------------------------------------------------------------

CommandBarControlsPtr CommandBarPopup::Controls() {
  faults.MaybeFail("Controls");
  Check("Controls");
  return menu_->controls_;
}

CommandBarPtr CommandBarPopup::CommandBar() {
  faults.MaybeFail("CommandBar");
  Check("CommandBar");
  return menu_;
}

bool CommandBarPopup::UserClick() {
  if (!Clickable()) return false;
  menu_->visible_ = true;
  menu_->UpdateWindow();
  return true;
}

void CommandBarPopup::CloseMenu() {
  if (!menu_ || !menu_->visible_) return;
  // Submenus close with their menu.
  for (auto& c : menu_->controls_->controls_)
    if (auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c)) popup->CloseMenu();
  menu_->visible_ = false;
  menu_->UpdateWindow();
}

bool CommandBarPopup::IsOpen() const {
  return menu_ && menu_->visible_ && !deleted_;
}

void CommandBarPopup::DeleteTree() {
  deleted_ = true;
  if (menu_) menu_->DeleteTree();
}

// ---------------------------------------------------------------------------
// CommandBarComboBox
// ---------------------------------------------------------------------------

void CommandBarComboBox::AddItem(const std::string& text, std::optional<std::int32_t> index) {
  faults.MaybeFail("AddItem");
  Check("AddItem");
  if (type_ == msoControlEdit) throw MethodFailed("AddItem", ObjectName());
  std::size_t at = list_.size();
  if (index) {
    if (*index < 1 || *index > static_cast<std::int32_t>(list_.size()) + 1) throw InvalidCall();
    at = static_cast<std::size_t>(*index - 1);
  }
  list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(at), text);
}

void CommandBarComboBox::RemoveItem(std::int32_t index) {
  faults.MaybeFail("RemoveItem");
  Check("RemoveItem");
  if (type_ == msoControlEdit) throw MethodFailed("RemoveItem", ObjectName());
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw InvalidCall();
  list_.erase(list_.begin() + (index - 1));
}

void CommandBarComboBox::Clear() {
  faults.MaybeFail("Clear");
  Check("Clear");
  if (type_ == msoControlEdit) throw MethodFailed("Clear", ObjectName());
  list_.clear();
}

std::string CommandBarComboBox::List(std::int32_t index) {
  faults.MaybeFail("List");
  Check("List");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw InvalidCall();
  return list_[static_cast<std::size_t>(index - 1)];
}

void CommandBarComboBox::List(std::int32_t index, const std::string& value) {
  faults.MaybeFail("List");
  Check("List");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw InvalidCall();
  list_[static_cast<std::size_t>(index - 1)] = value;
}

std::int32_t CommandBarComboBox::ListCount() {
  faults.MaybeFail("ListCount");
  Check("ListCount");
  return static_cast<std::int32_t>(list_.size());
}

std::int32_t CommandBarComboBox::ListIndex() {
  faults.MaybeFail("ListIndex");
  Check("ListIndex");
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == text_) return static_cast<std::int32_t>(i + 1);
  return 0;
}

void CommandBarComboBox::ListIndex(std::int32_t value) {
  faults.MaybeFail("ListIndex");
  Check("ListIndex");
  if (value < 0 || value > static_cast<std::int32_t>(list_.size())) throw InvalidCall();
  text_ = value == 0 ? std::string() : list_[static_cast<std::size_t>(value - 1)];
}

std::int32_t CommandBarComboBox::ListHeaderCount() {
  faults.MaybeFail("ListHeaderCount");
  Check("ListHeaderCount");
  return listHeaderCount_;
}

void CommandBarComboBox::ListHeaderCount(std::int32_t value) {
  faults.MaybeFail("ListHeaderCount");
  Check("ListHeaderCount");
  if (value < -1) throw InvalidCall();
  listHeaderCount_ = value;
}

std::string CommandBarComboBox::Text() {
  faults.MaybeFail("Text");
  Check("Text");
  return text_;
}

void CommandBarComboBox::Text(const std::string& value) {
  faults.MaybeFail("Text");
  Check("Text");
  text_ = value;
}

std::int32_t CommandBarComboBox::DropDownLines() {
  faults.MaybeFail("DropDownLines");
  Check("DropDownLines");
  return dropDownLines_;
}

void CommandBarComboBox::DropDownLines(std::int32_t value) {
  faults.MaybeFail("DropDownLines");
  Check("DropDownLines");
  if (value < 0) throw InvalidCall();
  dropDownLines_ = value;
}

std::int32_t CommandBarComboBox::DropDownWidth() {
  faults.MaybeFail("DropDownWidth");
  Check("DropDownWidth");
  return dropDownWidth_;
}

void CommandBarComboBox::DropDownWidth(std::int32_t value) {
  faults.MaybeFail("DropDownWidth");
  Check("DropDownWidth");
  if (value < -1) throw InvalidCall();
  dropDownWidth_ = value;
}

std::int32_t CommandBarComboBox::Style() {
  faults.MaybeFail("Style");
  Check("Style");
  return style_;
}

void CommandBarComboBox::Style(std::int32_t value) {
  faults.MaybeFail("Style");
  Check("Style");
  if (value != msoComboNormal && value != msoComboLabel) throw InvalidCall();
  style_ = value;
}

bool CommandBarComboBox::UserSelect(std::int32_t index) {
  if (!Clickable() || type_ == msoControlEdit) return false;
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) return false;
  text_ = list_[static_cast<std::size_t>(index - 1)];
  Fire();
  return true;
}

bool CommandBarComboBox::UserType(const std::string& text) {
  if (!Clickable()) return false;
  if (type_ == msoControlDropdown && std::find(list_.begin(), list_.end(), text) == list_.end()) return false;
  text_ = text;
  Fire();
  return true;
}

void CommandBarComboBox::RaiseFor(const CommandBarControlPtr& source, bool& /*cancelDefault*/) {
  Change.Raise(std::static_pointer_cast<CommandBarComboBox>(source));
}

}  // namespace qy::office
