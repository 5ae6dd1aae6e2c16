#include "platform/outlook/Inspector.h"

#include <algorithm>

#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"

namespace qy::outlook {

using platform::HWND;
using platform::RECT;

namespace {

// What Outlook writes after the subject in an item window's title.
std::string CaptionSuffix(const Item& item, std::int32_t version, std::int32_t bodyFormat) {
  switch (item.Family()) {
    case kFamilyMail:
      if (version < 12) return " - Message";
      switch (bodyFormat) {
        case olFormatPlain:
          return " - Message (Plain Text)";
        case olFormatRichText:
          return " - Message (Rich Text)";
        default:
          return " - Message (HTML)";
      }
    case kFamilyPost:
      return version < 12 ? " - Discussion" : " - Post";
    case kFamilyAppointment:
      return " - Appointment";
    case kFamilyMeeting:
      return " - Meeting";
    case kFamilyContact:
      return " - Contact";
    case kFamilyDistList:
      return version >= 14 ? " - Contact Group" : " - Distribution List";
    case kFamilyTask:
    case kFamilyTaskRequest:
      return " - Task";
    case kFamilyJournal:
      return " - Journal Entry";
    case kFamilyMobile:
      return " - Text Message";
    case kFamilyReport:
    case kFamilySharing:
    case kFamilyRemote:
      return " - Message";
    default:
      return "";
  }
}

std::string TextOf(const Item& item, const char* name) {
  auto value = item.HostGet(name);
  return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

}  // namespace

Inspector::Inspector(const ApplicationPtr& app, const ItemPtr& item) : app_(app), item_(item) {}

Inspector::~Inspector() = default;

platform::Windows& Inspector::Win() const { return app_.lock()->Windows(); }

office::ObjectRef Inspector::Ref() {
  return office::ObjectRef(office::ObjectKind::Inspector, shared_from_this(), "Inspector");
}

std::string Inspector::CaptionText() const {
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  std::string subject;
  switch (item_->Family()) {
    case kFamilyContact:
      subject = TextOf(*item_, "FullName");
      if (subject.empty()) subject = TextOf(*item_, "FileAs");
      break;
    case kFamilyDistList:
      subject = TextOf(*item_, "DLName");
      break;
    default:
      subject = TextOf(*item_, "Subject");
      break;
  }
  if (subject.empty()) subject = "Untitled";
  std::int32_t bodyFormat = olFormatHTML;
  if (item_->Supports("BodyFormat"))
    if (auto value = item_->HostGet("BodyFormat")) bodyFormat = std::get<std::int32_t>(*value);
  return subject + CaptionSuffix(*item_, version, bodyFormat);
}

void Inspector::Init() {
  auto app = app_.lock();
  auto& w = app->Windows();
  const std::int32_t version = app->MajorVersion();
  const std::int32_t offset = 24 * static_cast<std::int32_t>(app->OpenInspectors().size() % 8);
  const bool word = EditorTypeOf() == olEditorWord;

  platform::WindowSpec spec;
  spec.className = version == 11 && word ? "OpusApp" : "rctrl_notewnd32";
  spec.text = CaptionText();
  spec.rect = {120 + offset, 100 + offset, 920 + offset, 700 + offset};
  spec.frame = {8, 30, 8, 8};
  spec.visible = false;
  spec.style = platform::WS_OVERLAPPEDWINDOW;
  std::weak_ptr<Inspector> weak = shared_from_this();
  platform::Windows* windows = &w;
  spec.proc = [weak, windows](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                              platform::LPARAM lParam) -> platform::LRESULT {
    auto self = weak.lock();
    if (self && !self->closed_ && !self->closing_) {
      switch (msg) {
        case platform::WM_ACTIVATE:
          self->OnActivate((wParam & 0xFFFF) != platform::WA_INACTIVE);
          break;
        case platform::WM_CLOSE:
          self->CloseWindow(olPromptForSave);
          return 0;
        case platform::WM_SYSCOMMAND: {
          const auto command = wParam & 0xFFF0;
          bool cancel = false;
          if (command == platform::SC_MINIMIZE) self->events.BeforeMinimize.Raise(cancel);
          if (command == platform::SC_MAXIMIZE) self->events.BeforeMaximize.Raise(cancel);
          if (cancel) return 0;
          if (command == platform::SC_CLOSE) {
            self->CloseWindow(olPromptForSave);
            return 0;
          }
          break;
        }
        default:
          break;
      }
    }
    return windows->DefWindowProc(hwnd, msg, wParam, lParam);
  };
  hwnd_ = w.CreateWindowEx(spec);
  RECT frame{};
  w.GetWindowRect(hwnd_, frame);
  platform::WindowSpec form;
  form.className = "AfxWndW";
  form.parent = hwnd_;
  form.dialogId = 103;
  form.rect = {frame.left + 8, frame.top + 90, frame.right - 8, frame.bottom - 8};
  form_ = w.CreateWindowEx(form);

  // Outlook 2003 item windows and the note windows of every version show
  // command bars; the other item windows of later versions have the ribbon.
  const bool bars = version == 11 || item_->Family() == kFamilyNote;
  commandBars_ = office::CommandBars::Create(app->CommandBarSystem(), Ref(), bars ? hwnd_ : 0);
  commandBars_->AddBuiltIn("Menu Bar", office::msoBarTypeMenuBar, office::msoBarTop, bars);
  commandBars_->AddBuiltIn("Standard", office::msoBarTypeNormal, office::msoBarTop, bars);
  if (version == 11 && item_->Family() != kFamilyNote)
    commandBars_->AddBuiltIn("Formatting", office::msoBarTypeNormal, office::msoBarTop, true);

  subjectWatch_ = item_->events.PropertyChange.Connect([weak](const std::string& name) {
    if (name == "Subject" || name == "Body" || name == "FullName" || name == "FileAs" || name == "DLName" ||
        name == "BodyFormat")
      if (auto self = weak.lock()) self->RefreshCaption();
  });
}

void Inspector::Enter(const char* member) {
  faults.MaybeFail(member);
  if (closed_) throw WindowClosed("Inspector");
}

void Inspector::EnterSet(const char* member) {
  faults.MaybeFail(std::string(member) + "=");
  if (closed_) throw WindowClosed("Inspector");
}

std::int32_t Inspector::Class() {
  Enter("Class");
  return olInspector;
}

ItemPtr Inspector::CurrentItem() {
  Enter("CurrentItem");
  return item_;
}

std::string Inspector::Caption() {
  Enter("Caption");
  return Win().GetWindowText(hwnd_);
}

void Inspector::RefreshCaption() {
  if (!closed_ && hwnd_) Win().SetWindowText(hwnd_, CaptionText());
}

std::int32_t Inspector::EditorTypeOf() const {
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  if (item_->Family() == kFamilyNote) return olEditorText;
  if (version >= 12) return olEditorWord;
  if (item_->Family() == kFamilyMail && app && app->WordMail()) return olEditorWord;
  if (item_->Family() & (kFamilyMail | kFamilyPost)) {
    std::int32_t bodyFormat = olFormatHTML;
    if (auto value = item_->HostGet("BodyFormat")) bodyFormat = std::get<std::int32_t>(*value);
    switch (bodyFormat) {
      case olFormatPlain:
        return olEditorText;
      case olFormatRichText:
        return olEditorRTF;
      default:
        return olEditorHTML;
    }
  }
  return olEditorRTF;
}

std::int32_t Inspector::EditorType() {
  Enter("EditorType");
  return EditorTypeOf();
}

bool Inspector::IsWordMail() {
  Enter("IsWordMail");
  return EditorTypeOf() == olEditorWord;
}

office::ObjectRef Inspector::WordEditor() {
  Enter("WordEditor");
  if (EditorTypeOf() != olEditorWord) return {};
  if (!wordEditorMade_) {
    wordEditorMade_ = true;
    if (auto app = app_.lock()) wordEditor_ = app->MakeWordEditor(shared_from_this());
  }
  return wordEditor_;
}

office::CommandBarsPtr Inspector::CommandBars() {
  Enter("CommandBars");
  return commandBars_;
}

std::int32_t Inspector::RectPart(int part) {
  RECT r{};
  Win().GetWindowRect(hwnd_, r);
  switch (part) {
    case 0:
      return r.left;
    case 1:
      return r.top;
    case 2:
      return r.right - r.left;
    default:
      return r.bottom - r.top;
  }
}

void Inspector::SetRectPart(int part, std::int32_t value) {
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
  switch (part) {
    case 0:
      x = value;
      break;
    case 1:
      y = value;
      break;
    case 2:
      cx = value;
      break;
    default:
      cy = value;
      break;
  }
  if (cx < 0 || cy < 0) throw InvalidArgument();
  w.SetWindowPos(hwnd_, 0, x, y, cx, cy, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

std::int32_t Inspector::Left() {
  Enter("Left");
  return RectPart(0);
}
void Inspector::Left(std::int32_t value) {
  EnterSet("Left");
  SetRectPart(0, value);
}
std::int32_t Inspector::Top() {
  Enter("Top");
  return RectPart(1);
}
void Inspector::Top(std::int32_t value) {
  EnterSet("Top");
  SetRectPart(1, value);
}
std::int32_t Inspector::Width() {
  Enter("Width");
  return RectPart(2);
}
void Inspector::Width(std::int32_t value) {
  EnterSet("Width");
  SetRectPart(2, value);
}
std::int32_t Inspector::Height() {
  Enter("Height");
  return RectPart(3);
}
void Inspector::Height(std::int32_t value) {
  EnterSet("Height");
  SetRectPart(3, value);
}

std::int32_t Inspector::WindowState() {
  Enter("WindowState");
  auto& w = Win();
  if (w.IsIconic(hwnd_)) return olMinimized;
  if (w.IsZoomed(hwnd_)) return olMaximized;
  return olNormalWindow;
}

void Inspector::WindowState(std::int32_t value) {
  EnterSet("WindowState");
  auto& w = Win();
  switch (value) {
    case olMinimized:
      w.ShowWindow(hwnd_, platform::SW_MINIMIZE);
      break;
    case olMaximized:
      w.ShowWindow(hwnd_, platform::SW_SHOWMAXIMIZED);
      break;
    case olNormalWindow:
      w.ShowWindow(hwnd_, platform::SW_RESTORE);
      break;
    default:
      throw InvalidArgument();
  }
}

bool Inspector::UserMove(std::int32_t left, std::int32_t top) {
  if (closed_) return false;
  bool cancel = false;
  events.BeforeMove.Raise(cancel);
  if (cancel || closed_) return false;
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  return w.SetWindowPos(hwnd_, 0, left, top, r.right - r.left, r.bottom - r.top,
                        platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

bool Inspector::UserSize(std::int32_t width, std::int32_t height) {
  if (closed_ || width < 0 || height < 0) return false;
  bool cancel = false;
  events.BeforeSize.Raise(cancel);
  if (cancel || closed_) return false;
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  return w.SetWindowPos(hwnd_, 0, r.left, r.top, width, height, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

void Inspector::Activate() {
  Enter("Activate");
  if (!displayed_) {
    Show();
    return;
  }
  auto& w = Win();
  if (w.IsIconic(hwnd_)) w.ShowWindow(hwnd_, platform::SW_RESTORE);
  w.SetForegroundWindow(hwnd_);
}

void Inspector::Close(std::int32_t saveMode) {
  Enter("Close");
  if (saveMode < olSave || saveMode > olPromptForSave) throw InvalidArgument();
  CloseWindow(saveMode);
}

void Inspector::Display(bool modal) {
  Enter("Display");
  Show();
  if (modal && !closed_) {
    auto self = shared_from_this();
    Win().RunModal([self] { return self->IsClosed(); });
  }
}

void Inspector::Show() {
  if (closed_ || closing_) return;
  auto self = shared_from_this();
  if (!opened_) {
    opened_ = true;
    item_->events.Read.Raise();
    bool cancel = false;
    item_->events.Open.Raise(cancel);
    if (cancel) {
      Finish(false);
      return;
    }
    if (closed_) return;
  }
  auto& w = Win();
  displayed_ = true;
  if (!w.IsWindowVisible(hwnd_)) w.ShowWindow(hwnd_, platform::SW_SHOWNORMAL);
  if (!closed_) w.SetForegroundWindow(hwnd_);
}

ApplicationPtr Inspector::Application() {
  Enter("Application");
  return app_.lock();
}

NameSpacePtr Inspector::Session() {
  Enter("Session");
  auto app = app_.lock();
  return app ? app->Ns() : nullptr;
}

void Inspector::OnActivate(bool active) {
  if (closed_ || closing_) return;
  if (active) {
    if (auto app = app_.lock()) app->NoteActivated(shared_from_this());
    events.Activate.Raise();
  } else {
    events.Deactivate.Raise();
  }
}

bool Inspector::CloseWindow(std::int32_t saveMode) {
  if (closing_ || closed_) return true;
  closing_ = true;
  auto self = shared_from_this();
  bool go = false;
  try {
    go = item_->CloseFromInspector(saveMode);
  } catch (...) {
    closing_ = false;
    throw;
  }
  if (!go) {
    closing_ = false;
    return false;
  }
  Finish(true);
  return true;
}

void Inspector::ItemGone() {
  if (closing_ || closed_) return;
  closing_ = true;
  Finish(true);
}

void Inspector::Finish(bool raiseClose) {
  closing_ = true;
  auto self = shared_from_this();
  auto app = app_.lock();
  // Outlook raises Close while the window is still among the Inspectors.
  if (raiseClose) events.Close.Raise();
  closed_ = true;
  subjectWatch_.Disconnect();
  if (app) app->InspectorClosed(self);
  if (commandBars_) commandBars_->Close();
  if (app && hwnd_) {
    auto& w = app->Windows();
    if (w.IsWindow(hwnd_)) w.DestroyWindow(hwnd_);
  }
  item_->SetInspector(nullptr);
  if (wordEditor_.Kind() == office::ObjectKind::Document) wordEditor_.As<word::Document>()->Close();
  if (app) app->AfterInspectorClosed(self);
}

// ---------------------------------------------------------------------------
// Inspectors
// ---------------------------------------------------------------------------

std::int32_t Inspectors::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(list_.size());
}

InspectorPtr Inspectors::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  return list_[static_cast<std::size_t>(index - 1)];
}

InspectorPtr Inspectors::Add(const ItemPtr& item) {
  faults.MaybeFail("Add");
  if (!item) throw InvalidArgument();
  if (item->IsDeleted()) throw ItemMovedOrDeleted();
  auto app = app_.lock();
  if (!app) throw OperationFailed();
  return app->OpenInspector(item, false);
}

}  // namespace qy::outlook
