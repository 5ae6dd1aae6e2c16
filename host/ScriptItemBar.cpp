// The add-in's toolbar in the active item window (Outlook 2003, and note
// windows later): a click on one of its buttons with the modifier keys held,
// a pick in its Categorize menu by the captions the user reads, and the bars
// as the window shows them. In a mail window that Word edits on Outlook 2003
// the toolbar is one of Word's command bars, those the window's document
// shows (the document's own, its template's and Normal's).
#include <string>
#include <vector>

#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/ScriptSupport.h"
#include "platform/Machine.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Inspector.h"
#include "platform/word/Word.h"

namespace qy::host {
namespace {

constexpr const char* kItemBarUsage =
    "itembar copy|paste|remove [shift] | itembar pick <caption> [> <caption> ...] | itembar print";

// The Word document a window of Outlook 2003 edits in Word, or nothing.
word::DocumentPtr WordMailDocument(const outlook::InspectorPtr& inspector, std::int32_t version) {
  if (version != 11 || !inspector->IsWordMail()) return nullptr;
  const office::ObjectRef editor = inspector->WordEditor();
  if (editor.Kind() != office::ObjectKind::Document) return nullptr;
  auto doc = editor.As<word::Document>();
  return doc->Closed() ? nullptr : doc;
}

}  // namespace

void ScriptRunner::ItemBarCommand(const std::vector<std::string>& w) {
  Want(w, 2, 10000, kItemBarUsage);
  const office::ObjectRef window = ActiveWindow();
  if (window.Kind() != office::ObjectKind::Inspector) Fail("the active window is no item window");
  const auto inspector = window.As<outlook::Inspector>();
  const word::DocumentPtr doc = WordMailDocument(inspector, outlook_.Version());
  // The bars the user sees in the window.
  std::vector<office::CommandBarPtr> bars;
  if (doc) {
    bars = doc->Application()->BarsShownIn(doc);
  } else if (const office::CommandBarsPtr own = BarsOf(window)) {
    for (const auto& bar : own->Bars())
      if (!bar->Deleted()) bars.push_back(bar);
  } else {
    Fail("the active item window has no command bars");
  }
  const std::string what = Lower(w[1]);
  if (what == "print") {
    out_.Line("the command bars " + std::string(doc ? "Word shows in " : "of ") + Describe(window) + ":");
    Output::Nest nest(out_);
    for (const auto& bar : bars) {
      out_.Line(Quoted(bar->Name()) + (bar->BuiltIn() ? " built-in" : " added") +
                (bar->Visible() ? ", visible" : ", hidden"));
      Output::Nest inner(out_);
      PrintControls(out_, bar->Items(), bar->BuiltIn());
    }
    return;
  }
  const auto find = [&](const std::string& tag) {
    office::CommandBarControlPtr found;
    for (const auto& bar : bars)
      if (auto c = bar->FindControl(std::nullopt, std::nullopt, tag, false, true); c && !c->Deleted()) found = c;
    if (!found) Fail("the add-in's toolbar in " + Describe(window) + " has no control tagged " + tag);
    return found;
  };
  if (what == "copy" || what == "paste" || what == "remove") {
    bool shift = false, ctrl = false;
    ReadKeys(w, 2, kItemBarUsage, shift, ctrl);
    const char* tag = what == "copy"    ? (doc ? "WordCopy" : "InspectorCopy")
                      : what == "paste" ? (doc ? "WordPaste" : "InspectorPaste")
                                        : (doc ? "RemoveWordTags" : "RemoveInspectorTags");
    const office::CommandBarControlPtr button = find(tag);
    HeldKeys keys(outlook_.Machine().windows(), shift, ctrl);
    out_.Line("the user clicks " + ControlLine(button) + " in " + Describe(window) + keys.Described());
    if (!button->UserClick()) out_.Line("the click did not reach the control");
    return;
  }
  if (what != "pick") Fail("usage: " + std::string(kItemBarUsage));
  const std::vector<std::string> path = CaptionPath(Join(w, 2), kItemBarUsage);
  auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(find("Derazozade.RootMenu"));
  if (!popup || !popup->Clickable()) Fail("the add-in's Categorize menu cannot be opened (hidden or disabled)");
  out_.Line("the user opens the menu " + Quoted(Readable(popup->Caption())) + " of the add-in's toolbar in " +
            Describe(window));
  if (!popup->UserClick()) Fail("the menu does not open");
  PickAlongPath(popup, path);
}

}  // namespace qy::host
