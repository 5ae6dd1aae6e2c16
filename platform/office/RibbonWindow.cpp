// The ribbon of one window as the user sees and uses it: the controls'
// properties asked of the callbacks and kept until invalidated, clicks,
// toggles, selections, text changes and the dynamic menus.
#include <algorithm>
#include <cctype>

#include "platform/office/Ribbon.h"
#include "platform/office/RibbonDocument.h"

namespace qy::office {

// ---------------------------------------------------------------------------
// RibbonWindow
// ---------------------------------------------------------------------------

RibbonWindow::RibbonWindow(RibbonHost* host, std::string ribbonId, ObjectRef context,
                           std::shared_ptr<RibbonDocument> doc)
    : host_(host), ribbonId_(std::move(ribbonId)), context_(std::move(context)), doc_(std::move(doc)) {}

namespace {

// Turns a property into the tail of its callback attribute: "label" gives "Label" for getLabel,
// "itemID" gives "ItemID" for getItemID. Just the first letter changes.
std::string Capitalized(const std::string& property) {
  if (property.empty()) return property;
  std::string s = property;
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Takes the four spellings of an XML schema boolean, in lower case. On anything else it returns
// false and leaves out untouched, so callers can preset a default.
bool ParseFlag(const std::string& v, bool& out) {
  if (v == "true" || v == "1") {
    out = true;
    return true;
  }
  if (v == "false" || v == "0") {
    out = false;
    return true;
  }
  return false;
}

// Containers and items aren't listed by Collect, and Usable doesn't ask them whether they are
// visible. A type missing from this set counts as a control.
bool IsControl(const RibbonNode* n) {
  static const std::set<std::string> containers = {
      "customUI",     "ribbon",    "tabs", "contextualTabs", "commands",
      "contextMenus", "backstage", "qat",  "sharedControls", "documentControls",
      "officeMenu",   "tabSet",    "item"};
  return !containers.count(n->type);
}

}  // namespace

// The table holds plain pointers into the tree under root, so they are good as long as the
// document is. Each of the three attributes has its own map, which keeps an id and an idMso of the
// same text apart.
RibbonNode* RibbonDocument::First(std::size_t attr, const std::string& value) const {
  if (!indexed_) {
    indexed_ = true;
    // Document order: a node before its children, the children in order;
    // the first holder of a name keeps it.
    std::vector<RibbonNode*> todo;
    if (root) todo.push_back(root.get());
    while (!todo.empty()) {
      RibbonNode* n = todo.back();
      todo.pop_back();
      for (std::size_t a = 0; a < kKeyAttrs.size(); ++a)
        if (const std::string* p = n->Attr(kKeyAttrs[a])) byKey_[a].try_emplace(*p, n);
      // The children go on the stack in reverse so that the first one is popped next. With
      // try_emplace keeping the earlier entry, this order decides which of two nodes with the same
      // idMso is found.
      for (auto c = n->children.rbegin(); c != n->children.rend(); ++c) todo.push_back(c->get());
    }
  }
  const auto& index = byKey_[attr];
  const auto it = index.find(value);
  return it == index.end() ? nullptr : it->second;
}

// The attribute is the outer loop: an id found in an opened dynamic menu wins over the same text
// as an idMso in the window's own document. Within one attribute the document comes before the
// menus.
RibbonNode* RibbonWindow::Find(const std::string& id) const {
  if (!doc_ || id.empty()) return nullptr;
  for (std::size_t attr = 0; attr < RibbonDocument::kKeyAttrs.size(); ++attr) {
    if (auto n = doc_->First(attr, id)) return n;
    for (auto& [owner, content] : menus_)
      if (content)
        if (auto n = content->First(attr, id)) return n;
  }
  return nullptr;
}

bool RibbonWindow::Has(const std::string& id) const {
  return Find(id) != nullptr;
}

// Lists the controls below node, each before its own children. A container isn't listed and adds
// no depth: with tabs holding a tab that holds a group, the tab has depth 0 and the group 1.
void RibbonWindow::Collect(const RibbonNode* node, std::int32_t depth, std::vector<RibbonControlInfo>& out) const {
  for (auto& c : node->children) {
    if (IsControl(c.get())) {
      RibbonControlInfo info;
      info.type = c->type;
      info.id = c->Get("id");
      info.idMso = c->Get("idMso");
      info.idQ = c->Get("idQ");
      info.tag = c->Get("tag");
      info.label = c->Get("label");
      info.parentId = IsControl(node) ? node->Key() : std::string();
      info.depth = depth;
      out.push_back(info);
      Collect(c.get(), depth + 1, out);
      // Content that a dynamic menu has already loaded is listed beneath it. Its root menu element
      // is passed over, so the items stand one level below the dynamic menu.
      auto m = menus_.find(c.get());
      if (m != menus_.end() && m->second) Collect(m->second->root.get(), depth + 1, out);
    } else {
      Collect(c.get(), depth, out);
    }
  }
}

std::vector<RibbonControlInfo> RibbonWindow::Controls() const {
  std::vector<RibbonControlInfo> out;
  if (doc_) Collect(doc_->root.get(), 0, out);
  return out;
}

// Builds the object handed to callbacks, with the node's key, its tag and a context. The context
// is found by walking up from the node; only an opened context menu replaces the window's own.
IRibbonControlPtr RibbonWindow::ControlFor(RibbonNode* node) const {
  // A control of a context menu (or of a dynamic menu's content inside one)
  // gets what the user right-clicked.
  for (const RibbonNode* n = node; n;) {
    if (n->type == "contextMenu") {
      auto opened = openedContexts_.find(n);
      if (opened != openedContexts_.end() && opened->second)
        return std::make_shared<RibbonControl>(node->Key(), node->Get("tag"), opened->second);
      // The nearest context menu settles it: if it has no object, the window's context is used.
      break;
    }
    if (n->parent) {
      n = n->parent;
      continue;
    }
    // The root of a dynamic menu's content: on from the menu that holds it.
    const RibbonNode* owner = nullptr;
    // Content trees have no parent link to the menu that shows them, so the owner is found by
    // comparing roots. For the window's own root there is no owner and the walk ends.
    for (auto& [menu, content] : menus_)
      if (content && content->root.get() == n) owner = menu;
    n = owner;
  }
  return std::make_shared<RibbonControl>(node->Key(), node->Get("tag"), context_);
}

std::optional<std::string> RibbonWindow::Attr(RibbonNode* node, const std::string& name) const {
  if (auto p = node->Attr(name)) return *p;
  return std::nullopt;
}

// Every get... property goes through here. monostate means there is no answer from a callback, and
// the callers then turn to the static attribute or a default. Otherwise the answer is kept under
// the node and the property, and the callback isn't called again until the entry is removed.
CallbackResult RibbonWindow::Ask(RibbonNode* node, const std::string& property, std::vector<CallbackArg> extra,
                                 const std::string& cacheKey) {
  auto callback = Attr(node, "get" + Capitalized(property));
  if (!callback || !host_) return std::monostate{};
  // Properties asked once per item need their own cacheKey, such as "itemLabel:2"; under the bare
  // property name all items would share one answer.
  auto key = std::make_pair(static_cast<const RibbonNode*>(node), cacheKey.empty() ? property : cacheKey);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::vector<CallbackArg> args{ControlFor(node)};
  for (auto& e : extra) args.push_back(e);
  CallbackResult result;
  host_->Invoke(ribbonId_, *callback, node->Key(), args, result);
  // Whatever Invoke left in result is kept, an empty one too, so a callback without an answer
  // isn't called again on each look-up.
  cache_[key] = result;
  return result;
}

// A callback may answer with a boolean, a number (non-zero is true) or a text ParseFlag knows. Any
// other answer gives the fallback; the static attribute counts only when there was no answer.
bool RibbonWindow::Flag(RibbonNode* node, const std::string& property, bool fallback) {
  auto r = Ask(node, property);
  if (auto b = std::get_if<bool>(&r)) return *b;
  if (auto i = std::get_if<std::int32_t>(&r)) return *i != 0;
  if (auto s = std::get_if<std::string>(&r)) {
    bool v;
    if (ParseFlag(*s, v)) return v;
  }
  if (!std::holds_alternative<std::monostate>(r)) return fallback;
  if (auto a = Attr(node, property)) {
    bool v;
    if (ParseFlag(*a, v)) return v;
  }
  return fallback;
}

// Numbers and booleans are turned into text, a boolean as "True" or "False". Any other answer,
// such as a picture, falls through to the static attribute and then to the fallback.
std::string RibbonWindow::Str(RibbonNode* node, const std::string& property, const std::string& fallback) {
  auto r = Ask(node, property);
  if (auto s = std::get_if<std::string>(&r)) return *s;
  if (auto i = std::get_if<std::int32_t>(&r)) return std::to_string(*i);
  if (auto b = std::get_if<bool>(&r)) return *b ? "True" : "False";
  if (auto a = Attr(node, property)) return *a;
  return fallback;
}

// The sources are tried in order: the get... callback, then imageMso, then the image name through
// loadImage. A text from a callback is taken as the name of a built-in image.
RibbonImage RibbonWindow::ImageOf(RibbonNode* node, const std::string& property, const std::string& cacheKey,
                                  std::vector<CallbackArg> extra) {
  RibbonImage image;
  auto r = Ask(node, property, std::move(extra), cacheKey);
  if (auto p = std::get_if<PicturePtr>(&r)) {
    image.picture = *p;
    return image;
  }
  if (auto s = std::get_if<std::string>(&r)) {
    image.imageMso = *s;
    return image;
  }
  // For an item's image the static attributes belong to the whole control, so they must not stand
  // in for the item.
  if (property != "image") return image;
  if (auto mso = Attr(node, "imageMso")) {
    image.imageMso = *mso;
    return image;
  }
  auto name = Attr(node, "image");
  if (!name || !host_ || !doc_) return image;
  // A named image comes from the customUI's loadImage callback, once.
  auto loader = doc_->root->Attr("loadImage");
  if (!loader) return image;
  // Loaded images are kept under the document's root and the image name, so controls naming the
  // same image share one call. Invalidating a single control leaves them; InvalidateAll clears
  // them.
  auto key = std::make_pair(static_cast<const RibbonNode*>(doc_->root.get()), "image:" + *name);
  CallbackResult loaded;
  if (auto it = cache_.find(key); it != cache_.end()) {
    loaded = it->second;
  } else {
    // loadImage gets the image name alone, with no control, as the image isn't bound to one.
    std::vector<CallbackArg> args{*name};
    host_->Invoke(ribbonId_, *loader, "", args, loaded);
    cache_[key] = loaded;
  }
  if (auto p = std::get_if<PicturePtr>(&loaded)) image.picture = *p;
  if (auto s = std::get_if<std::string>(&loaded)) image.imageMso = *s;
  return image;
}

std::string RibbonWindow::Label(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "label") : std::string();
}

// An id that isn't found counts as not visible, while a found control with no say in the matter is
// visible. Enabled follows the same pattern.
bool RibbonWindow::Visible(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "visible", true);
}

bool RibbonWindow::Enabled(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "enabled", true);
}

bool RibbonWindow::Pressed(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "pressed", false);
}

RibbonImage RibbonWindow::Image(const std::string& id) {
  auto n = Find(id);
  return n ? ImageOf(n, "image", "", {}) : RibbonImage{};
}

std::string RibbonWindow::Screentip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "screentip") : std::string();
}

std::string RibbonWindow::Supertip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "supertip") : std::string();
}

std::string RibbonWindow::Keytip(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "keytip") : std::string();
}

std::string RibbonWindow::Description(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "description") : std::string();
}

bool RibbonWindow::ShowLabel(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "showLabel", true);
}

bool RibbonWindow::ShowImage(const std::string& id) {
  auto n = Find(id);
  return n && Flag(n, "showImage", true);
}

// A getSize callback may answer with a number, where 1 is large and anything else normal, or with
// the size's name. Without an answer the size attribute counts, then normal.
std::string RibbonWindow::Size(const std::string& id) {
  auto n = Find(id);
  if (!n) return {};
  auto r = Ask(n, "size");
  if (auto i = std::get_if<std::int32_t>(&r)) return *i == 1 ? "large" : "normal";
  if (auto s = std::get_if<std::string>(&r)) return *s;
  if (auto a = Attr(n, "size")) return *a;
  return "normal";
}

std::string RibbonWindow::Text(const std::string& id) {
  auto n = Find(id);
  return n ? Str(n, "text") : std::string();
}

// Just the direct item children count, so a button standing among them doesn't shift the item
// indexes.
std::vector<RibbonNode*> RibbonWindow::Items(RibbonNode* node) const {
  std::vector<RibbonNode*> out;
  for (auto& c : node->children)
    if (c->type == "item") out.push_back(c.get());
  return out;
}

// A number from getItemCount takes precedence over the static items, with negative ones raised to
// 0; without such an answer the item elements are counted.
std::int32_t RibbonWindow::ItemCount(const std::string& id) {
  auto n = Find(id);
  if (!n) return 0;
  auto r = Ask(n, "itemCount");
  if (auto i = std::get_if<std::int32_t>(&r)) return std::max(0, *i);
  return static_cast<std::int32_t>(Items(n).size());
}

std::string RibbonWindow::ItemId(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  // With a getItemID callback the static items are never consulted, even when it gives no text.
  // ItemLabel keeps the same rule for its own callback.
  if (n->Attr("getItemID")) {
    // The index goes to the callback after the control, and into the cache key so that each item
    // keeps its own answer.
    auto r = Ask(n, "itemID", {index}, "itemID:" + std::to_string(index));
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto items = Items(n);
  return index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]->Get("id")
                                                         : std::string();
}

std::string RibbonWindow::ItemLabel(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  if (n->Attr("getItemLabel")) {
    auto r = Ask(n, "itemLabel", {index}, "itemLabel:" + std::to_string(index));
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto items = Items(n);
  return index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]->Get("label")
                                                         : std::string();
}

RibbonImage RibbonWindow::ItemImage(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || index < 0) return {};
  if (n->Attr("getItemImage")) return ImageOf(n, "itemImage", "itemImage:" + std::to_string(index), {index});
  auto items = Items(n);
  if (index >= static_cast<std::int32_t>(items.size())) return {};
  // A static item is a node of its own, so its image is found and kept like that of a control.
  return ImageOf(items[static_cast<std::size_t>(index)], "image", "", {});
}

// The callbacks come first: an index is returned as given, without a range check. Then follows the
// selected id, then the user's last choice, then the first item. The result is -1 when the control
// isn't found or has no items, or when the selected id fits none.
std::int32_t RibbonWindow::SelectedItemIndex(const std::string& id) {
  auto n = Find(id);
  if (!n) return -1;
  auto r = Ask(n, "selectedItemIndex");
  if (auto i = std::get_if<std::int32_t>(&r)) return *i;
  if (n->Attr("getSelectedItemID")) {
    auto sel = Ask(n, "selectedItemID");
    if (auto s = std::get_if<std::string>(&sel)) {
      // Turns the id into an index by asking item after item: with items a, b and c the answer "b"
      // gives 1. Each ItemId is kept, so later searches don't call the callback again.
      for (std::int32_t i = 0, count = ItemCount(id); i < count; ++i)
        if (ItemId(id, i) == *s) return i;
    }
    return -1;
  }
  // SelectItem leaves the user's choice here; it counts only for a control whose callbacks don't
  // name the selection.
  auto chosen = cache_.find({n, "chosenIndex"});
  if (chosen != cache_.end())
    if (auto i = std::get_if<std::int32_t>(&chosen->second)) return *i;
  return ItemCount(id) > 0 ? 0 : -1;
}

std::string RibbonWindow::SelectedItemId(const std::string& id) {
  auto n = Find(id);
  if (!n) return {};
  if (n->Attr("getSelectedItemID")) {
    auto r = Ask(n, "selectedItemID");
    if (auto s = std::get_if<std::string>(&r)) return *s;
    return {};
  }
  auto index = SelectedItemIndex(id);
  return index >= 0 ? ItemId(id, index) : std::string();
}

// Tells whether the user could reach and use the control now. The control must be enabled and it
// and its ancestors visible, and whatever has to be opened to reach it must be enabled too.
// Callbacks may run on the way, since Flag asks for what isn't cached.
bool RibbonWindow::Usable(RibbonNode* node) {
  if (!host_ || !node) return false;
  if (!Flag(node, "enabled", true)) return false;
  for (auto n = node; n; n = n->parent) {
    if (!IsControl(n)) continue;
    if (!Flag(n, "visible", true)) return false;
    const bool opens =
        n->type == "menu" || n->type == "dynamicMenu" || n->type == "splitButton" || n->type == "gallery";
    // A group or tab can't block its controls by being disabled, but a disabled menu can't be
    // opened, so nothing in it can be used. The node's own enabled state was settled above.
    if (n != node && opens && !Flag(n, "enabled", true)) return false;
  }
  // Inside a dynamic menu's content: the menu itself must be usable.
  for (auto& [owner, content] : menus_) {
    if (!content) continue;
    // The parent chain stops at the root of the content, so the check starts over from the owning
    // menu. Nested dynamic menus are climbed one at a time this way.
    for (auto n = node; n; n = n->parent)
      if (n == content->root.get()) return Usable(const_cast<RibbonNode*>(owner));
  }
  return true;
}

// True means the click was possible, not that a callback ran: a button without onAction gives true
// as well.
bool RibbonWindow::Click(const std::string& id) {
  auto n = Find(id);
  if (!n || n->type != "button" || !Usable(n)) return false;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n)};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::Toggle(const std::string& id) {
  auto n = Find(id);
  if (!n || (n->type != "toggleButton" && n->type != "checkBox") || !Usable(n)) return false;
  bool pressed = !Pressed(id);
  // The new state is stored before onAction runs. If the callback invalidates the control, the
  // entry goes and getPressed is asked afresh; storing it afterwards would put the old answer
  // back.
  cache_[{n, "pressed"}] = pressed;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n), pressed};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::SelectItem(const std::string& id, std::int32_t index) {
  auto n = Find(id);
  if (!n || !Usable(n)) return false;
  if (n->type == "comboBox") {
    if (index < 0 || index >= ItemCount(id)) return false;
    // Picking from a combo box amounts to typing the item's label, so it ends in onChange with the
    // text and not in onAction.
    return ChangeText(id, ItemLabel(id, index));
  }
  if (n->type != "dropDown" && n->type != "gallery") return false;
  if (index < 0 || index >= ItemCount(id)) return false;
  // The id is read before the callback runs, as the callback may invalidate the control and with
  // it the items. onAction gets the control, the id and the index.
  std::string itemId = ItemId(id, index);
  cache_[{n, "chosenIndex"}] = index;
  if (auto action = n->Attr("onAction")) {
    std::vector<CallbackArg> args{ControlFor(n), itemId, index};
    CallbackResult result;
    host_->Invoke(ribbonId_, *action, n->Key(), args, result);
  }
  return true;
}

bool RibbonWindow::ChangeText(const std::string& id, const std::string& text) {
  auto n = Find(id);
  if (!n || (n->type != "editBox" && n->type != "comboBox") || !Usable(n)) return false;
  // Stored ahead of onChange for the same reason as in Toggle: an invalidation from within the
  // callback must be able to remove it.
  cache_[{n, "text"}] = text;
  if (auto change = n->Attr("onChange")) {
    std::vector<CallbackArg> args{ControlFor(n), text};
    CallbackResult result;
    host_->Invoke(ribbonId_, *change, n->Key(), args, result);
  }
  return true;
}

// Plays the user opening a menu: finds the menu, loads dynamic content where needed, asks what the
// shown controls display, and returns the list. The list is empty when the id isn't a menu, the
// menu isn't usable or its content was rejected.
std::vector<RibbonControlInfo> RibbonWindow::OpenMenu(const std::string& id) {
  std::vector<RibbonControlInfo> out;
  auto n = Find(id);
  if (!n || !host_) return out;
  if (n->type == "splitButton") {
    // The id of a split button stands for the menu inside it. Without one, n stays the split
    // button and the type test below ends the call.
    for (auto& c : n->children)
      if (c->type == "menu") n = c.get();
  }
  const bool contextMenu = n->type == "contextMenu";
  if (n->type != "menu" && n->type != "dynamicMenu" && !contextMenu) return out;
  if (!contextMenu && !Usable(n)) return out;
  if (contextMenu) {
    Forget(n);
    // This must be set before the controls are displayed, because ControlFor reads it for the
    // callbacks they make. It comes after Forget, which clears the answers given for the object
    // opened before.
    openedContexts_[n] = contextMenuContext_ ? contextMenuContext_(n->Get("idMso")) : ObjectRef();
  }
  const RibbonNode* shown = n;
  if (n->type == "dynamicMenu") {
    // An entry with null content counts as loaded too, so a menu whose content was rejected isn't
    // asked again at each opening until it is invalidated, unless invalidateContentOnDrop is set.
    bool fresh = menus_.find(n) == menus_.end();
    bool again = false;
    if (auto p = n->Attr("invalidateContentOnDrop")) ParseFlag(*p, again);
    if (fresh || again) {
      std::string xml;
      if (auto getContent = n->Attr("getContent")) {
        std::vector<CallbackArg> args{ControlFor(n)};
        CallbackResult result;
        host_->Invoke(ribbonId_, *getContent, n->Key(), args, result);
        if (auto s = std::get_if<std::string>(&result)) xml = *s;
      }
      // The text is kept before the check, so MenuContent can show it even when ParseContent turns
      // it down.
      menuTexts_[n] = xml;
      // The ids of the earlier content may be used again by the new one.
      DropContent(n);
      std::shared_ptr<RibbonDocument> content;
      if (!xml.empty()) content = host_->ParseContent(ribbonId_, xml, true);
      // Stored before anything is displayed: Find and ControlFor reach the controls of the
      // content, and its way back to this menu, through this entry.
      menus_[n] = content;
    }
    auto content = menus_[n];
    if (!content) return out;
    shown = content->root.get();
  }
  for (auto& c : shown->children) DisplayNode(c.get());
  Collect(shown, 0, out);
  return out;
}

std::string RibbonWindow::MenuContent(const std::string& id) const {
  auto n = Find(id);
  if (!n) return {};
  auto it = menuTexts_.find(n);
  return it == menuTexts_.end() ? std::string() : it->second;
}

// Fills the cache with what the control needs on screen and then goes down into the containers
// shown along with it. The answers are thrown away here, since the look-ups made later find them
// in the cache.
void RibbonWindow::DisplayNode(RibbonNode* node) {
  // Everything Office shows of the control: each get... callback but those
  // of the items and contents, which are asked below or when it opens.
  for (auto& [name, value] : node->attrs) {
    // At least four characters ensure that something is left after "get" for the lower-casing
    // below: "getLabel" gives "label", which Ask turns back into getLabel.
    if (name.size() < 4 || name.rfind("get", 0) != 0) continue;
    if (name == "getContent" || name.rfind("getItem", 0) == 0 || name == "getSelectedItemID" ||
        name == "getSelectedItemIndex")
      continue;
    std::string property = name.substr(3);
    property[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(property[0])));
    Ask(node, property);
  }
  if (node->Attr("image")) ImageOf(node, "image", "", {});
  if (node->type == "dropDown" || node->type == "comboBox") {
    // The box shows its selected item.
    const std::string key = node->Key();
    // All labels are asked, not just the selected one, and each is kept under its own index.
    for (std::int32_t i = 0, count = ItemCount(key); i < count; ++i) ItemLabel(key, i);
    SelectedItemIndex(key);
  }
  const bool container = node->type == "tab" || node->type == "group" || node->type == "box" ||
                         node->type == "buttonGroup" || node->type == "splitButton" || node->type == "tabSet";
  // The children of a hidden container aren't asked at all. Menus and galleries aren't containers
  // here, so their children wait until they are opened.
  if (!container || !Flag(node, "visible", true)) return;
  for (auto& c : node->children) {
    if (node->type == "splitButton" && c->type == "menu") continue;
    DisplayNode(c.get());
  }
}

void RibbonWindow::Display() {
  // Cleared first, so that a callback that invalidates something during the display leaves the
  // window marked as dirty again.
  dirty_ = false;
  if (!doc_ || !host_) return;
  // The tabs of the ribbon (contextual tabs and the quick access toolbar
  // too); menus, context menus and Backstage are asked when opened.
  std::vector<RibbonNode*> todo{doc_->root.get()};
  while (!todo.empty()) {
    auto n = todo.back();
    todo.pop_back();
    // Whatever is displayed here isn't searched further, as DisplayNode goes down into it by
    // itself.
    if (n->type == "tab" || n->type == "tabSet" || (n->parent && n->parent->type == "sharedControls") ||
        (n->parent && n->parent->type == "documentControls")) {
      DisplayNode(n);
      continue;
    }
    if (n->type == "contextMenus" || n->type == "backstage" || n->type == "commands" || n->type == "officeMenu")
      continue;
    // Pushed in reverse so that the tabs, and with them the callbacks, come in document order.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) todo.push_back(it->get());
  }
}

// Removes one dynamic menu's loaded content; the next opening then finds no entry and asks
// getContent again. For a node that owns no content it does nothing.
void RibbonWindow::DropContent(const RibbonNode* owner) {
  auto it = menus_.find(owner);
  if (it == menus_.end()) return;
  // Answers kept for the controls of the old content go with it.
  if (it->second) Forget(it->second->root.get());
  // This comes last, since it may free the nodes that Forget has just walked through.
  menus_.erase(owner);
}

// Removes the cached answers of the node and everything below it. The contents of dynamic menus
// aren't among the children, so each node is also passed to DropContent, which calls back here for
// the content's own root; nested menus are cleared that way.
void RibbonWindow::Forget(const RibbonNode* node) {
  // A context menu is built afresh each time the user opens it: Office asks
  // its controls again, and the contents of its dynamic menus too.
  std::set<const RibbonNode*> nodes;
  std::vector<const RibbonNode*> todo{node};
  while (!todo.empty()) {
    auto n = todo.back();
    todo.pop_back();
    // The nodes are gathered first so that one pass over the cache is enough for the whole
    // subtree.
    nodes.insert(n);
    for (auto& c : n->children) todo.push_back(c.get());
  }
  for (auto c = cache_.begin(); c != cache_.end();) {
    if (nodes.count(c->first.first))
      c = cache_.erase(c);
    else
      ++c;
  }
  for (auto n : nodes) DropContent(n);
}

// The answers and the dynamic contents go together, because the cache is keyed by nodes that the
// contents own. The loaded images go too, so loadImage will be called again.
void RibbonWindow::InvalidateAll() {
  cache_.clear();
  menus_.clear();
  dirty_ = true;
}

// Removes the answers of each node with that name, in the document and in loaded menus. With mso
// set the name is compared with idMso, otherwise with id; idQ isn't looked at. The rest of the
// cache stays.
void RibbonWindow::InvalidateId(const std::string& id, bool mso) {
  const char* attr = mso ? "idMso" : "id";
  auto matches = [&](const RibbonNode* n) {
    // This reads the node behind each cache key, so no entry may outlive its node. DropContent
    // keeps to that by forgetting the answers before it lets the content go.
    auto p = n->Attr(attr);
    return p && *p == id;
  };
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (matches(it->first.first))
      it = cache_.erase(it);
    else
      ++it;
  }
  // The owners are collected before any is dropped, because DropContent erases from the map this
  // loop runs over. An owner freed along with an outer menu does no harm, as its pointer then
  // serves only as a key to search for.
  std::vector<const RibbonNode*> owners;
  for (auto& [owner, content] : menus_)
    if (matches(owner)) owners.push_back(owner);
  for (auto owner : owners) DropContent(owner);
  dirty_ = true;
}

}  // namespace qy::office
