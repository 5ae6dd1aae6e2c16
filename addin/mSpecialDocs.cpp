/*
 * Keeps two XML documents in step with what happens to Outlook items: one maps a conversation
 * topic to its last categories and the day they were stored, the other collects, step by step, the
 * categories items had before a change. Topics are matched as exact text, so a lookup finds an
 * entry only if both sides used the cleaned form. For undo, a step must be opened before items are
 * recorded in it, and the handle to that step is shared state between recording, searching and
 * shutdown. Searching for a usable step also prunes the undo document, so refreshing toolbar
 * buttons can change it.
 */
#include "addin/mSpecialDocs.h"

#include <cmath>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "menus/mRibbonBar.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mSpecialDocs {
namespace {

// The node is a pugixml handle that does not own its data. It must be reset or replaced before its
// step or the whole undo document goes away.
struct SpecialDocsState {
  // The current undo step (moUndoElement); its document is goUndoDoc.
  pugi::xml_node moUndoElement;
};

// Today's day number: whole days since 30 December 1899 (local date).
std::int64_t TodayNumber() {
  // The fraction of the date value is the time of day, and floor drops it: 41400.75 (6 p.m.) gives
  // 41400.
  return static_cast<std::int64_t>(std::floor(vb::Now().value));
}

// A missing document or root element ends in ERR_GENERAL here, so callers use the returned node
// without a test.
pugi::xml_node ConversationsRoot() {
  const XmlDocPtr& doc = G().goConversationsDoc;
  HuntERR31::Check(doc && doc->document_element(), ERR_GENERAL, "The conversation document is not loaded.");
  return doc->document_element();
}

}  // namespace

std::string CleanTopic(const std::string& sTopic) {
  // The order matters: with the quotes gone first, Trim also reaches blanks that stood inside
  // them. The text " Plan\Q3 " in double quotes becomes Plan|Q3.
  return text::Replace(text::Trim(text::Replace(sTopic, "\"", "")), "\\", "|");
}

// --- Conversation memory ---------------------------------------------------------

void SaveConversation(const outlook::ItemPtr& oItem, const std::string& sConversation, const std::string& sCategories,
                      std::int32_t lItemType) {
  // These copies live outside the body because both the body and the lambda that lists the locals
  // refer to them.
  std::string sTopic = sConversation;
  std::string sNewCategories = sCategories;
  PassOn({"mSpecialDocs.SaveConversation(oItem,sConversation,sCategories,lItemType)",
          [&] {
            return Values{Variant::Object("Object", static_cast<bool>(oItem)), sConversation, sCategories, lItemType};
          },
          "sTopic,sNewCategories",
          [&] {
            return Values{sTopic, sNewCategories};
          }},
         [&] {
           if (!oItem) return;
           // The item is read only when both arguments are the literal. Otherwise the topic is
           // used as passed, so the caller must have cleaned it already.
           if (sConversation == kMissing && sCategories == kMissing) {
             if (oItem->Class() == outlook::olContact) return;
             const bool bRead = IgnoreErrors([&] {
               sTopic = CleanTopic(oItem->ConversationTopic());
               sNewCategories = oItem->Categories();
             });
             // If either read fails, the memory stays as it was; a half-read pair is not stored.
             if (!bRead) return;
             sNewCategories = text::Replace(sNewCategories, ";", ",");
           }
           // An item without a topic also leaves here before the appointment step further down.
           if (sTopic.empty()) return;

           pugi::xml_node root = ConversationsRoot();
           // Matches are collected first and removed afterwards, because removing a node while the
           // loop stands on it would break the walk through its siblings.
           std::vector<pugi::xml_node> same;
           for (pugi::xml_node n : root.children("Conversation"))
             if (sTopic == n.attribute("ConversationTopic").value()) same.push_back(n);
           for (pugi::xml_node n : same) root.remove_child(n);

           // The old entry is already gone, so empty categories amount to a deletion. Otherwise
           // the new entry carries today's number, which restarts its ageing.
           if (!sNewCategories.empty()) {
             pugi::xml_node entry = root.append_child("Conversation");
             entry.append_attribute("ConversationTopic").set_value(sTopic.c_str());
             entry.append_attribute("Categories").set_value(sNewCategories.c_str());
             entry.append_attribute("Day").set_value(std::to_string(TodayNumber()).c_str());
           }

           // Type 8 is taken at its word, while type 0 is decided by the item's class. Other types
           // leave the calendar alone.
           bool bAppointment = false;
           if (lItemType == 8) {
             bAppointment = true;
           } else if (lItemType == 0) {
             bAppointment = static_cast<bool>(std::dynamic_pointer_cast<outlook::MeetingItem>(oItem));
           }
           // The appointment gets the categories the item itself holds, not sNewCategories. This
           // also runs when the entry was just deleted.
           if (bAppointment) DerazozadeAppointmentItem(oItem);
         });
}

void DerazozadeAppointmentItem(const outlook::ItemPtr& oMeetingItem) {
  TopLevel({"mSpecialDocs.DerazozadeAppointmentItem(oMeetingItem)",
            [&] { return Values{Variant::Object("MeetingItem", static_cast<bool>(oMeetingItem))}; },
            {},
            {},
            ERR_SAVE_ONLY},
           [&] {
             auto olMeeting = std::dynamic_pointer_cast<outlook::MeetingItem>(oMeetingItem);
             // The cast yields null for an empty pointer as well as for an item of another class,
             // so both end in error 438.
             if (!olMeeting) Raise(438, "Object doesn't support this property or method");
             // False asks Outlook not to add the meeting to the calendar.
             const std::shared_ptr<outlook::AppointmentItem> olAppt = olMeeting->GetAssociatedAppointment(false);
             if (!olAppt) return;
             // Single appointments and the master of a series pass; other members of a series are
             // left unchanged.
             if (olAppt->IsRecurring() && olAppt->RecurrenceState() != outlook::olApptMaster) return;
             olAppt->Categories(olMeeting->Categories());
             olAppt->Save();
           });
}

std::string GetCategoriesBySubject(const std::string& sConversation) {
  return PassOn({"mSpecialDocs.GetCategoriesBySubject(sConversation)", [&] { return Values{sConversation}; }},
                [&]() -> std::string {
                  if (sConversation.empty()) return {};
                  // The first match is enough, since SaveConversation removes all entries of a
                  // topic before it appends one. The comparison is case-sensitive.
                  for (pugi::xml_node n : ConversationsRoot().children("Conversation"))
                    if (sConversation == n.attribute("ConversationTopic").value())
                      return n.attribute("Categories").value();
                  return {};
                });
}

void CleanConversationDoc() {
  std::string sMonths;
  PassOn({"mSpecialDocs.CleanConversationDoc", {}, "sMonths", [&] { return Values{sMonths}; }}, [&] {
    HuntERR31::Trace("mSpecialDocs.CleanConversationDoc");
    sMonths = mSettings::GetXMLSettingText("Options", "AutoCatFrequency", "6");
    const std::int32_t lMonths = vb::CLng(std::string_view(sMonths));
    // Zero leaves before either pass, so entries without a day stay too.
    if (lMonths == 0) return;
    // With 6 months on day 41400 the limit is 41400 - 180 = 41220: an entry of day 41219 goes, one
    // of day 41220 stays.
    const double dOldest = static_cast<double>(TodayNumber()) - 30.0 * lMonths;
    pugi::xml_node root = ConversationsRoot();
    std::vector<pugi::xml_node> aged;
    // Entries without the attribute go first, so that the second pass has a Day to convert for
    // each entry it meets.
    for (pugi::xml_node n : root.children("Conversation"))
      if (!n.attribute("Day")) aged.push_back(n);
    for (pugi::xml_node n : aged) root.remove_child(n);
    aged.clear();
    for (pugi::xml_node n : root.children("Conversation"))
      if (vb::CDbl(n.attribute("Day").value()) < dOldest) aged.push_back(n);
    for (pugi::xml_node n : aged) root.remove_child(n);
  });
}

// --- Undo document -------------------------------------------------------------------

void CreateExplorerUndoElement() {
  PassOn({"mSpecialDocs.CreateExplorerUndoElement"}, [&] {
    const XmlDocPtr doc = G().goUndoDoc;
    HuntERR31::Check(doc && doc->document_element(), ERR_GENERAL, "The undo document is not loaded.");
    pugi::xml_node root = doc->document_element();
    std::vector<pugi::xml_node> redo;
    for (pugi::xml_node n : root.children("Categorization"))
      if (std::string_view(n.attribute("Undo").value()) == "False") redo.push_back(n);
    for (pugi::xml_node n : redo) root.remove_child(n);
    pugi::xml_node step = root.append_child("Categorization");
    step.append_attribute("Undo").set_value("True");
    // From here on SaveExplorerUndo writes into this step, until another is opened or the handle
    // is cleared.
    P().State<SpecialDocsState>().moUndoElement = step;
  });
}

void SaveExplorerUndo(const outlook::ItemPtr& oItem, const std::string& sCategories, const std::string& sEntryID,
                      const std::string& sStoreID) {
  std::string sItemCategories = sCategories;
  std::string sItemEntryID = sEntryID;
  std::string sItemStoreID = sStoreID;
  PassOn({"mSpecialDocs.SaveExplorerUndo(oItem,sCategories,sEntryID,sStoreID)",
          [&] {
            return Values{Variant::Object("Object", static_cast<bool>(oItem)), sCategories, sEntryID, sStoreID};
          },
          "sItemCategories,sItemEntryID,sItemStoreID",
          [&] {
            return Values{sItemCategories, sItemEntryID, sItemStoreID};
          }},
         [&] {
           if (oItem) {
             // A valid Outlook item is one of Outlook's item classes that
             // still exists.
             bool bValid = false;
             // If reading the class fails, bValid stays false and nothing is recorded.
             IgnoreErrors([&] { bValid = outlook::FindItemClass(oItem->Class()) != nullptr; });
             if (!bValid) return;
             // Failed reads only prevent the record.
             const bool bRead = IgnoreErrors([&] {
               // The two ids are replaced as a pair even if just one is empty, so they come from
               // the same source. Clearing the store id first means an item without a parent
               // folder ends at the test for empty ids below.
               if (sItemEntryID.empty() || sItemStoreID.empty()) {
                 sItemEntryID = oItem->EntryID();
                 sItemStoreID.clear();
                 outlook::FolderPtr olFolder = oItem->Parent();
                 if (olFolder) sItemStoreID = olFolder->StoreID();
               }
               if (sItemCategories == kNoCategoriesPassed) sItemCategories = oItem->Categories();
             });
             if (!bRead) return;
           }
           if (sItemEntryID.empty() || sItemStoreID.empty()) return;
           sItemCategories = text::Replace(sItemCategories, ";", ",");

           const XmlDocPtr doc = G().goUndoDoc;
           HuntERR31::Check(doc && doc->document_element(), ERR_GENERAL, "The undo document is not loaded.");
           std::vector<pugi::xml_node> same;
           for (pugi::xml_node step : doc->document_element().children("Categorization"))
             for (pugi::xml_node item : step.children("Item"))
               if (sItemEntryID == item.attribute("EntryID").value()) same.push_back(item);
           // Walking backwards finds the item's newest record in an undo step, and that one alone
           // decides. If its records are "A" and then "B", saving "B" again adds nothing, while
           // saving "A" adds a record.
           for (auto it = same.rbegin(); it != same.rend(); ++it) {
             if (std::string_view(it->parent().attribute("Undo").value()) != "True") continue;
             if (sItemStoreID != it->attribute("StoreID").value()) continue;
             if (sItemCategories == it->attribute("Categories").value()) return;
             break;
           }
           pugi::xml_node step = P().State<SpecialDocsState>().moUndoElement;
           // Fails unless CreateExplorerUndoElement has opened a step that is still held.
           HuntERR31::Check(static_cast<bool>(step), ERR_GENERAL, "There is no current undo step.");
           pugi::xml_node item = step.append_child("Item");
           item.append_attribute("EntryID").set_value(sItemEntryID.c_str());
           item.append_attribute("StoreID").set_value(sItemStoreID.c_str());
           item.append_attribute("Categories").set_value(sItemCategories.c_str());
         });
}

pugi::xml_node GetUndoElement(bool bUndo) {
  return PassOn({"mSpecialDocs.GetUndoElement(bUndo)", [&] { return Values{bUndo}; }}, [&]() -> pugi::xml_node {
    const XmlDocPtr doc = G().goUndoDoc;
    if (!doc || !doc->document_element()) return {};
    pugi::xml_node root = doc->document_element();
    const char* sKind = bUndo ? "True" : "False";
    // The steps are listed beforehand so that the loop can remove one from the document and go on
    // to the next older one.
    std::vector<pugi::xml_node> steps;
    for (pugi::xml_node n : root.children("Categorization"))
      if (std::string_view(n.attribute("Undo").value()) == sKind) steps.push_back(n);

    outlook::NameSpacePtr olNameSpace;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      pugi::xml_node step = *it;
      // Open the items in order; the first that opens ends the pass.
      std::vector<pugi::xml_node> dead;
      bool bOpened = false;
      for (pugi::xml_node item : step.children("Item")) {
        // The session is fetched at the first item, so a document without items needs no Outlook
        // object.
        if (!olNameSpace) olNameSpace = G().golApp->GetNamespace("MAPI");
        outlook::ItemPtr olItem;
        IgnoreErrors([&] {
          olItem = olNameSpace->GetItemFromID(item.attribute("EntryID").value(), item.attribute("StoreID").value());
        });
        // Items after the first that opens are not tested. With A dead, B alive and C dead, A is
        // removed and C stays in the returned step.
        if (olItem) {
          bOpened = true;
          break;
        }
        // Any failure to open counts as dead, because the error is swallowed and olItem stays
        // empty.
        dead.push_back(item);
      }
      for (pugi::xml_node item : dead) step.remove_child(item);
      if (bOpened && step.child("Item")) return step;
      // The current undo step may go with it; a handle to it must not outlive it.
      pugi::xml_node& current = P().State<SpecialDocsState>().moUndoElement;
      if (current == step) current = pugi::xml_node();
      root.remove_child(step);
    }
    return {};
  });
}

void EnableUndoRedoButtons() {
  PassOn({"mSpecialDocs.EnableUndoRedoButtons"}, [&] {
    Globals& g = G();
    // Above version 12 the ribbon is only invalidated; no step is searched and nothing is pruned
    // here.
    if (g.glOutlookVersion > 12) {
      mRibbonBar::InvalidateRibbons("RibbonUndo", 1);
      mRibbonBar::InvalidateRibbons("RibbonRedo", 1);
      return;
    }
    // Both searches run before the loop, so all windows show the same state.
    const bool bUndo = static_cast<bool>(GetUndoElement(true));
    const bool bRedo = static_cast<bool>(GetUndoElement(false));
    if (!g.golApp) return;
    const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
    const std::int32_t lCount = olExplorers->Count();
    // Outlook collections count from 1.
    for (std::int32_t i = 1; i <= lCount; ++i) {
      const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
      office::CommandBarPtr olComboBar;
      // A window without the toolbar leaves olComboBar empty and is skipped, without stopping the
      // others.
      IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
      if (!olComboBar) continue;

      auto refresh = [&](const char* sTag, bool bEnabled, std::int32_t lDisabledFace, const char* sFace) {
        auto olButton = std::dynamic_pointer_cast<office::CommandBarButton>(
            olComboBar->FindControl(std::nullopt, std::nullopt, std::string(sTag)));
        // A button already in the wanted state is left untouched, including its face and
        // visibility.
        if (!olButton || olButton->Enabled() == bEnabled) return;
        if (bEnabled) {
          // The face pictures of the enabled buttons come with the button
          // faces of the toolbar; until then the face is left as it is.
          HuntERR31::Trace(std::string("mSpecialDocs.EnableUndoRedoButtons: the face '") + sFace +
                           "' is not available yet");
          olButton->Enabled(true);
        } else {
          olButton->FaceId(lDisabledFace);
          olButton->Enabled(false);
        }
        olButton->Visible(true);
      };
      const bool b2003 = g.glOutlookVersion < 12;
      refresh("ExplorerUndo", bUndo, 128, b2003 ? "Undo" : "Undo2007");
      refresh("ExplorerRedo", bRedo, 129, b2003 ? "Redo" : "Redo2007");

      // The last two arguments let the search return hidden controls and look inside submenus,
      // where these menu entries can sit.
      if (auto olEntry =
              olComboBar->FindControl(std::nullopt, std::nullopt, std::string("Derazozade.UndoSelected"), false, true))
        olEntry->Enabled(bUndo);
      if (auto olEntry =
              olComboBar->FindControl(std::nullopt, std::nullopt, std::string("Derazozade.RedoSelected"), false, true))
        olEntry->Enabled(bRedo);
    }
  });
}

void ReleaseUndoElement() {
  // Only the handle is dropped and the document stays; recording then fails until a new step is
  // opened.
  P().State<SpecialDocsState>().moUndoElement = pugi::xml_node();
}

}  // namespace qy::mSpecialDocs
