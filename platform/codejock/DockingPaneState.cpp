// The docking host's state as XML: written and read whole as an element
// "Dock". The numbered elements "Pane-N" are the panes (Type 0), the tabbed
// containers that hold them (Type 1), the splitters (Type 2), the floating
// frames (Type 3), the client area (Type 4) and the holder of auto-hidden
// panes (Type 5); "Summary" counts them and names the outermost container
// and the client area. A reference to another element is its number.
#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/codejock/DockingPane.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::codejock {
namespace {

std::string N(std::int32_t n) {
  return std::to_string(n);
}

std::int32_t Int(const pugi::xml_node& node, const char* name, std::int32_t fallback = 0) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return fallback;
  try {
    return std::stoi(a.value());
  } catch (...) {
    return fallback;
  }
}

// The side of its host at which a container lies, read from the splitter
// that holds it: first of its children is left (side by side, "Horiz") or
// top, last is right or bottom (nothing: no such splitter, or in between).
std::optional<std::int32_t> SideInSplitter(const pugi::xml_node& dock, const std::string& number) {
  for (pugi::xml_node sp : dock.children()) {
    if (std::string_view(sp.attribute("Type").value()) != "2") continue;
    const std::int32_t count = Int(sp, "Panes");
    for (std::int32_t i = 1; i <= count; ++i) {
      if (number != sp.attribute(("Pane-" + N(i)).c_str()).value()) continue;
      if (count < 2) return std::nullopt;
      const bool horiz = std::string_view(sp.attribute("Horiz").value()) == "1";
      if (i == 1) return horiz ? DockLeftOf : DockTopOf;
      if (i == count) return horiz ? DockRightOf : DockBottomOf;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DockingPane::SaveState() {
  faults.MaybeFail("SaveState");
  pugi::xml_document doc;
  pugi::xml_node dock = doc.append_child("Dock");
  pugi::xml_node summary = dock.append_child("Summary");
  std::int32_t next = 0;
  auto element = [&](std::int32_t type) {
    pugi::xml_node e = dock.append_child(("Pane-" + N(++next)).c_str());
    e.append_attribute("Type") = N(type).c_str();
    return std::pair{e, next};
  };
  // The panes first, then one tabbed container per holder group.
  std::map<const Pane*, std::int32_t> paneNumber;
  std::map<const Pane*, pugi::xml_node> paneElement;
  for (const PanePtr& pane : panes_) {
    auto [e, n] = element(0);
    e.append_attribute("ID") = N(pane->id_).c_str();
    e.append_attribute("Title") = pane->title_.c_str();
    e.append_attribute("DockingCX") = N(pane->cx_).c_str();
    e.append_attribute("DockingCY") = N(pane->cy_).c_str();
    e.append_attribute("Options") = N(pane->options_).c_str();
    e.append_attribute("DockSide") = N(pane->side_).c_str();
    paneNumber[pane.get()] = n;
    paneElement[pane.get()] = e;
  }
  std::map<std::int32_t, std::int32_t> groupHolder;
  std::vector<std::int32_t> dockedHolders;
  for (const PanePtr& pane : panes_) {
    const std::int32_t group = pane->holder_ != 0 ? pane->holder_ : -pane->id_;
    if (!groupHolder.count(group)) {
      auto [h, n] = element(1);
      std::int32_t open = 0;
      std::int32_t selected = 0;
      std::int32_t child = 0;
      for (const PanePtr& member : panes_) {
        const std::int32_t g = member->holder_ != 0 ? member->holder_ : -member->id_;
        if (g != group) continue;
        if (!member->hidden_) ++open;
        if (!member->hidden_ && (selected == 0 || member.get() == selected_)) selected = member->id_;
        h.append_attribute(("Pane-" + N(++child)).c_str()) = N(paneNumber[member.get()]).c_str();
      }
      h.append_attribute("DockingCX") = N(pane->holderCx_).c_str();
      h.append_attribute("DockingCY") = N(pane->holderCy_).c_str();
      h.append_attribute("Panes") = N(open).c_str();
      h.append_attribute("Selected") = N(selected).c_str();
      groupHolder[group] = n;
      dockedHolders.push_back(n);
    }
    pugi::xml_node e = paneElement[pane.get()];
    e.append_attribute("DockingHolder") = N(groupHolder[group]).c_str();
    e.append_attribute("LastHolder") = N(groupHolder[group]).c_str();
  }
  // A floating pane: its own holder in a splitter that fills its frame.
  for (const PanePtr& pane : panes_) {
    if (!pane->floating_) continue;
    auto [h, hn] = element(1);
    h.append_attribute("Panes") = pane->hidden_ ? "0" : "1";
    h.append_attribute("Selected") = N(pane->id_).c_str();
    h.append_attribute("Pane-1") = N(paneNumber[pane.get()]).c_str();
    auto [sp, sn] = element(2);
    sp.append_attribute("Panes") = "1";
    sp.append_attribute("Pane-1") = N(hn).c_str();
    auto [fr, fn] = element(3);
    fr.append_attribute("TopContaner") = N(sn).c_str();
    fr.append_attribute("WindowRectLeftPos") = N(pane->floatRect_.left).c_str();
    fr.append_attribute("WindowRectTopPos") = N(pane->floatRect_.top).c_str();
    fr.append_attribute("WindowRectRightPos") = N(pane->floatRect_.right).c_str();
    fr.append_attribute("WindowRectBottomPos") = N(pane->floatRect_.bottom).c_str();
    paneElement[pane.get()].append_attribute("FloatingHolder") = N(hn).c_str();
    paneElement[pane.get()].append_attribute("Floating") = "1";
  }
  auto [client, clientNumber] = element(4);
  (void)client;
  auto [hidden, hiddenNumber] = element(5);
  std::int32_t autoHidden = 0;
  for (const PanePtr& pane : panes_)
    if (pane->autoHidden_ && !pane->hidden_)
      hidden.append_attribute(("Pane-" + N(++autoHidden)).c_str()) = N(paneNumber[pane.get()]).c_str();
  hidden.append_attribute("Panes") = N(autoHidden).c_str();
  (void)hiddenNumber;
  auto [top, topNumber] = element(2);
  top.append_attribute("Horiz") = "1";
  std::int32_t child = 0;
  for (std::int32_t n : dockedHolders) top.append_attribute(("Pane-" + N(++child)).c_str()) = N(n).c_str();
  if (!options_.HideClient) top.append_attribute(("Pane-" + N(++child)).c_str()) = N(clientNumber).c_str();
  top.append_attribute("Panes") = N(child).c_str();
  summary.append_attribute("Panes") = N(next).c_str();
  summary.append_attribute("TopContainer") = N(topNumber).c_str();
  summary.append_attribute("Client") = N(clientNumber).c_str();
  std::ostringstream out;
  dock.print(out, "", pugi::format_raw);
  return out.str();
}

bool DockingPane::LoadState(const std::string& xml) {
  faults.MaybeFail("LoadState");
  if (xml.empty()) return true;
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str(), pugi::parse_default)) return false;
  const pugi::xml_node dock = doc.document_element();
  if (std::string_view(dock.name()) != "Dock") return false;

  // Every pane element, with the id it is known by (its order among the
  // panes when the state names none).
  struct Loaded {
    pugi::xml_node e;
    std::int32_t id;
  };
  std::vector<Loaded> loaded;
  std::int32_t order = 0;
  for (pugi::xml_node e : dock.children()) {
    if (std::string_view(e.name()).rfind("Pane-", 0) != 0) continue;
    if (std::string_view(e.attribute("Type").value()) != "0") continue;
    ++order;
    loaded.push_back({e, Int(e, "ID", order)});
  }
  auto numbered = [&](const std::string& number) { return dock.child(("Pane-" + number).c_str()); };
  // The panes of the auto-hidden holders.
  std::vector<std::string> autoHidden;
  for (pugi::xml_node e : dock.children())
    if (std::string_view(e.attribute("Type").value()) == "5")
      for (pugi::xml_attribute a : e.attributes())
        if (std::string_view(a.name()).rfind("Pane-", 0) == 0) autoHidden.emplace_back(a.value());

  // Panes that the state does not hold leave the host.
  std::vector<PanePtr> kept;
  for (const PanePtr& pane : panes_) {
    bool listed = false;
    for (const Loaded& l : loaded) listed = listed || l.id == pane->id_;
    if (listed) {
      kept.push_back(pane);
    } else {
      pane->ShowHandle(false);
      pane->owner_ = nullptr;
    }
  }
  panes_ = kept;
  selected_ = nullptr;
  for (const Loaded& l : loaded) {
    PanePtr pane = FindPane(l.id);
    if (!pane) {
      pane = std::make_shared<Pane>();
      pane->owner_ = this;
      pane->id_ = l.id;
      panes_.push_back(pane);
    }
    pane->title_ = l.e.attribute("Title").value();
    pane->cx_ = Int(l.e, "DockingCX", pane->cx_);
    pane->cy_ = Int(l.e, "DockingCY", pane->cy_);
    pane->options_ = Int(l.e, "Options", pane->options_);
    pane->holderCx_ = pane->cx_;
    pane->holderCy_ = pane->cy_;
    std::string holder = l.e.attribute("DockingHolder").value();
    if (holder.empty()) holder = l.e.attribute("LastHolder").value();
    // A state written elsewhere names no side: the splitters tell it.
    if (l.e.attribute("DockSide")) {
      pane->side_ = Int(l.e, "DockSide", pane->side_);
    } else if (const std::optional<std::int32_t> side = holder.empty() ? std::nullopt : SideInSplitter(dock, holder)) {
      pane->side_ = *side;
    }
    const pugi::xml_node h = holder.empty() ? pugi::xml_node() : numbered(holder);
    pane->holder_ = h ? std::stoi(std::string(h.name()).substr(5)) : 0;
    if (h) {
      pane->holderCx_ = Int(h, "DockingCX", pane->holderCx_);
      pane->holderCy_ = Int(h, "DockingCY", pane->holderCy_);
    }
    bool closed = h && h.attribute("Panes") && std::string_view(h.attribute("Panes").value()) == "0";
    const std::string number = std::string(l.e.name()).substr(5);
    pane->autoHidden_ = std::find(autoHidden.begin(), autoHidden.end(), number) != autoHidden.end();
    if (pane->autoHidden_) closed = false;
    pane->floating_ = std::string_view(l.e.attribute("Floating").value()) == "1";
    if (pane->floating_) {
      // The frame of the floating chain: holder, splitter, frame.
      const std::string floatingHolder = l.e.attribute("FloatingHolder").value();
      for (pugi::xml_node sp : dock.children()) {
        if (std::string_view(sp.attribute("Type").value()) != "2" || floatingHolder.empty() ||
            floatingHolder != sp.attribute("Pane-1").value())
          continue;
        const std::string spNumber = std::string(sp.name()).substr(5);
        for (pugi::xml_node fr : dock.children()) {
          if (std::string_view(fr.attribute("Type").value()) != "3" || spNumber != fr.attribute("TopContaner").value())
            continue;
          pane->floatRect_ = {Int(fr, "WindowRectLeftPos"), Int(fr, "WindowRectTopPos"), Int(fr, "WindowRectRightPos"),
                              Int(fr, "WindowRectBottomPos")};
        }
      }
    }
    const bool wasClosed = pane->hidden_;
    pane->hidden_ = closed;
    if (closed && !wasClosed) pane->ShowHandle(false);
    if (!closed && wasClosed) pane->ShowHandle(true);
    if (!closed && h && Int(h, "Selected") == l.id) selected_ = pane.get();
  }
  // A holder shared by several panes is a group; one of its own is none.
  for (const PanePtr& pane : panes_) {
    std::int32_t sharing = 0;
    for (const PanePtr& other : panes_) sharing += other->holder_ == pane->holder_ ? 1 : 0;
    if (sharing < 2) pane->holder_ = 0;
  }
  ++layouts_;
  Layout();
  return true;
}

}  // namespace qy::codejock
