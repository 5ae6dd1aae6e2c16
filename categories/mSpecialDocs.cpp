#include "categories/mSpecialDocs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "categories/mOutlookCategories.h"
#include "categories/mToolsItems.h"
#include "core/CallsUp.h"
#include "core/HashIndex.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/XmlBuild.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mSpecialDocs {
namespace {

struct SpecialDocsState {
  // The current undo step (moUndoElement); its document is goUndoDoc.
  pugi::xml_node moUndoElement;
  // RecordKey of the ids of the items recorded in recordedStep, so that a
  // run over many items looks each one up once instead of walking the step.
  // Forgotten whenever a step is made or removed or items are taken out of
  // one; rebuilt from the step's elements when next needed.
  HashIndex recorded;
  pugi::xml_node recordedStep;
  // The StoreID whose hash RecordKey worked out last, and that hash: the
  // items of a run mostly share their store.
  std::string hashedStoreID;
  std::size_t storeIDHash = 0;
  bool bStoreIDHashed = false;
  // The StoreID of the first record of recordedStep when this unit parsed
  // it (see AppendRecord), and where the record holds that text: the later
  // records of the step with that StoreID are copies of it. Forgotten with
  // recorded.
  std::string sharedStoreID;
  const char* sharedStoreText = nullptr;
  // UndoRecordChanges.
  std::uint64_t changes = 0;
  // The day of the open ConversationRun, if one is open, and its text.
  std::optional<std::int64_t> runDay;
  std::string runDayText;
};

// The conversation memory's entries by topic, each topic's in document
// order: a cache of goConversationsDoc, so that storing or looking up the
// conversation of one item of a long run does not walk every entry. It
// answers for the document it was built from while that document's last
// child is the one this unit left there: a document replaced or loaded
// anew, entries appended or the list emptied from outside make the next use
// build it again from the document (one walk). This unit's own changes keep
// it right as they go.
struct ConversationIndex {
  std::weak_ptr<XmlDoc> doc;
  const XmlDoc* docAddress = nullptr;  // doc's, compared while doc lives
  pugi::xml_node root;
  pugi::xml_node last;
  std::unordered_map<std::string, std::vector<pugi::xml_node>> byTopic;
  // The entry this unit wrote last or found plain (see IsPlainEntry), the
  // only one of its topic, kept from one store to the next while the index
  // stands: the items of one conversation find it without a look-up.
  pugi::xml_node plain;
  std::string plainTopic;
  // The attribute names of the entries this unit parsed or copied since the
  // index was built (see NewEntry): an entry holding these very names is
  // told plain without comparing them.
  const char* topicName = nullptr;
  const char* categoriesName = nullptr;
  const char* dayName = nullptr;
};

void ForgetPlainEntry(ConversationIndex& index) {
  index.plain = pugi::xml_node();
}

// The entries the index knew, with the plain one and the shared names.
void ForgetEntries(ConversationIndex& index) {
  index.byTopic.clear();
  ForgetPlainEntry(index);
  index.topicName = index.categoriesName = index.dayName = nullptr;
}

void ForgetConversations() {
  ConversationIndex& index = P().State<ConversationIndex>();
  index.doc.reset();
  index.docAddress = nullptr;
  ForgetEntries(index);
}

// The index of the loaded memory whose root is given, built again when it no
// longer answers for the document.
ConversationIndex& Conversations(pugi::xml_node root) {
  ConversationIndex& index = P().State<ConversationIndex>();
  const XmlDocPtr& doc = G().goConversationsDoc;
  // The document is the one indexed while that one lives and sits where it
  // did (asked without taking a reference: every item of a run asks).
  if (!index.doc.expired() && index.docAddress == doc.get() && index.root == root && index.last == root.last_child())
    return index;
  ForgetEntries(index);
  for (pugi::xml_node n : root.children("Conversation"))
    index.byTopic[n.attribute("ConversationTopic").value()].push_back(n);
  index.doc = doc;
  index.docAddress = doc.get();
  index.root = root;
  index.last = root.last_child();
  return index;
}

std::size_t RecordKey(SpecialDocsState& state, std::string_view sEntryID, std::string_view sStoreID) {
  const std::hash<std::string_view> hash;
  if (!state.bStoreIDHashed || sStoreID != state.hashedStoreID) {
    state.hashedStoreID.assign(sStoreID);
    state.storeIDHash = hash(sStoreID);
    state.bStoreIDHashed = true;
  }
  return hash(sEntryID) * 31 + state.storeIDHash;
}

// Whether the text is the literal (its length known before its characters
// are compared).
bool IsLiteral(const std::string& sText, std::string_view sLiteral) {
  return sText == sLiteral;
}

// The record keys as a filter: a key is there or not.
constexpr auto kAnyKey = [](std::size_t) { return true; };

// Whether the step already holds a record of the item with these ids; the
// key is remembered as seen. Only a key seen before sends the search
// through the step's elements.
bool IsRecorded(SpecialDocsState& state, pugi::xml_node step, std::size_t key, std::string_view sEntryID,
                std::string_view sStoreID) {
  if (state.recorded.FindOrAdd(key, 0, kAnyKey) == HashIndex::npos) return false;
  for (pugi::xml_node item : step.children("Item"))
    if (sEntryID == item.attribute("EntryID").value() && sStoreID == item.attribute("StoreID").value()) return true;
  return false;
}

void ForgetRecorded() {
  SpecialDocsState& s = P().State<SpecialDocsState>();
  s.recorded.Clear();
  s.recordedStep = pugi::xml_node();
  s.sharedStoreText = nullptr;
  ++s.changes;
}

// Today's day number: whole days since 30 December 1899 (local date).
std::int64_t TodayNumber() {
  return static_cast<std::int64_t>(std::floor(vb::Now().value));
}

// The day a conversation entry is written with, in decimal: that of the
// open run (its text made once for the run), else today.
// The run's text is not copied; sBuffer holds today's.
std::string_view EntryDay(std::string& sBuffer) {
  const SpecialDocsState& state = P().State<SpecialDocsState>();
  if (state.runDay) return state.runDayText;
  sBuffer = std::to_string(TodayNumber());
  return sBuffer;
}

pugi::xml_node LoadedRoot(const XmlDocPtr& doc, const char* sWhat) {
  // The message is built only for the failure: every item of a run asks.
  const pugi::xml_node root = doc ? doc->document_element() : pugi::xml_node();
  if (!root) HuntERR31::Check(false, ERR_GENERAL, std::string("The ") + sWhat + " is not loaded.");
  return root;
}

pugi::xml_node ConversationsRoot() {
  return LoadedRoot(G().goConversationsDoc, "conversation document");
}

pugi::xml_node UndoRoot() {
  return LoadedRoot(G().goUndoDoc, "undo document");
}

// Removes every child element of parent named sName for which remove holds
// (collected first, so that the walk never stands on a removed node).
template <class Predicate>
void RemoveChildren(pugi::xml_node parent, const char* sName, Predicate remove) {
  std::vector<pugi::xml_node> gone;
  for (pugi::xml_node n : parent.children(sName))
    if (remove(n)) gone.push_back(n);
  for (pugi::xml_node n : gone) parent.remove_child(n);
}

// Whether the document's text (ended by its zero) is sText.
bool SameText(std::string_view sText, const char* sDocText) {
  return sText == std::string_view(sDocText);
}

// An entry as SaveConversation writes it: the three attributes in their
// order and nothing else.
bool IsPlainEntry(const ConversationIndex& index, pugi::xml_node entry) {
  if (entry.first_child()) return false;
  const pugi::xml_attribute topic = entry.first_attribute();
  const pugi::xml_attribute categories = topic.next_attribute();
  const pugi::xml_attribute day = categories.next_attribute();
  if (!day || day.next_attribute()) return false;
  const char* sTopicName = topic.name();
  const char* sCategoriesName = categories.name();
  const char* sDayName = day.name();
  if (index.topicName && sTopicName == index.topicName && sCategoriesName == index.categoriesName &&
      sDayName == index.dayName)
    return true;
  return SameText("ConversationTopic", sTopicName) && SameText("Categories", sCategoriesName) &&
         SameText("Day", sDayName);
}

// Appends a new plain entry. The last entry, when plain, is copied
// (sharing its names when this unit made it and, for the same day, its day
// text) and given the new values; without names to share the entry is
// made with xml::AppendShared, and its names are the ones later entries
// share.
pugi::xml_node NewEntry(ConversationIndex& index, pugi::xml_node root, std::string_view sTopic,
                        std::string_view sCategories, std::string_view sDay) {
  const pugi::xml_node last = root.last_child();
  if (index.topicName && last && IsPlainEntry(index, last)) {
    const pugi::xml_node entry = root.append_copy(last);
    pugi::xml_attribute topic = entry.first_attribute();
    topic.set_value(sTopic.data(), sTopic.size());
    topic.next_attribute().set_value(sCategories.data(), sCategories.size());
    pugi::xml_attribute day = entry.last_attribute();
    if (!SameText(sDay, day.value())) day.set_value(sDay.data(), sDay.size());
    return entry;
  }
  const pugi::xml_node entry = xml::AppendShared(
      root, "Conversation", {{"ConversationTopic", sTopic}, {"Categories", sCategories}, {"Day", sDay}});
  const pugi::xml_attribute topic = entry.first_attribute();
  index.topicName = topic.name();
  index.categoriesName = topic.next_attribute().name();
  index.dayName = entry.last_attribute().name();
  return entry;
}

const char* KindText(bool bUndo) {
  return bUndo ? "True" : "False";
}

bool IsStepOfKind(pugi::xml_node step, bool bUndo) {
  return std::string_view(step.attribute("Undo").value()) == KindText(bUndo);
}

// Appends the record of one item to the step. A run's records mostly share
// their store, and every record has the same three names: the first record
// of a step is parsed from text, and each later one with its StoreID is a
// copy of the step's first record that shares its names and StoreID
// (xml::AppendShared) and is given its own EntryID and Categories. The
// first record is copied only while it holds the parsed StoreID text
// itself, which only the parsed record and its copies do; otherwise, or for
// another store, the record is built attribute by attribute.
void AppendRecord(SpecialDocsState& state, pugi::xml_node step, std::string_view sEntryID, std::string_view sStoreID,
                  std::string_view sCategories) {
  const pugi::xml_node first = step.first_child();
  if (first && state.sharedStoreText && sStoreID == state.sharedStoreID &&
      first.first_attribute().next_attribute().value() == state.sharedStoreText) {
    pugi::xml_attribute id = step.append_copy(first).first_attribute();
    id.set_value(sEntryID.data(), sEntryID.size());
    id.next_attribute().next_attribute().set_value(sCategories.data(), sCategories.size());
    return;
  }
  const std::initializer_list<xml::AttributeView> values = {
      {"EntryID", sEntryID}, {"StoreID", sStoreID}, {"Categories", sCategories}};
  if (first) {
    xml::AppendViews(step, "Item", values);
    return;
  }
  const pugi::xml_node record = xml::AppendShared(step, "Item", values);
  state.sharedStoreID.assign(sStoreID);
  state.sharedStoreText = record.first_attribute().next_attribute().value();
}

}  // namespace

std::string CleanTopic(std::string sTopic) {
  // Most topics are clean already: no quote, no backslash, nothing to trim.
  // (Each character looked for in one sweep of the text.)
  const bool bPlain = std::memchr(sTopic.data(), '"', sTopic.size()) == nullptr &&
                      std::memchr(sTopic.data(), '\\', sTopic.size()) == nullptr &&
                      (sTopic.empty() || (sTopic.front() != ' ' && sTopic.back() != ' '));
  if (bPlain) return sTopic;
  return text::Replace(text::Trim(text::Replace(sTopic, "\"", "")), "\\", "|");
}

ConversationRun::ConversationRun() {
  SpecialDocsState& state = P().State<SpecialDocsState>();
  previous_ = state.runDay;
  state.runDay = TodayNumber();
  state.runDayText = std::to_string(*state.runDay);
}

ConversationRun::~ConversationRun() {
  SpecialDocsState& state = P().State<SpecialDocsState>();
  state.runDay = previous_;
  if (previous_) state.runDayText = std::to_string(*previous_);
}

// --- Conversation memory ---------------------------------------------------------

void SaveConversation(const outlook::ItemPtr& oItem, const std::string& sConversation, const std::string& sCategories,
                      std::int32_t lItemType) {
  // The topic and categories given, or read from the item (copies only
  // then).
  const std::string* pTopic = &sConversation;
  const std::string* pNewCategories = &sCategories;
  std::string sReadTopic;
  std::string sReadCategories;
  PassOn({"mSpecialDocs.SaveConversation(oItem,sConversation,sCategories,lItemType)",
          [&] {
            return Values{Variant::Object("Object", static_cast<bool>(oItem)), sConversation, sCategories, lItemType};
          },
          "sTopic,sNewCategories",
          [&] {
            return Values{*pTopic, *pNewCategories};
          }},
         [&] {
           if (!oItem) return;
           if (IsLiteral(sConversation, kMissing) && IsLiteral(sCategories, kMissing)) {
             if (std::dynamic_pointer_cast<outlook::ContactItem>(oItem)) return;
             const bool bRead = IgnoreErrors([&] {
               sReadTopic = CleanTopic(oItem->ConversationTopic());
               sReadCategories = mOutlookCategories::FromOutlook(oItem->Categories());
             });
             if (!bRead) return;
             pTopic = &sReadTopic;
             pNewCategories = &sReadCategories;
           }
           const std::string& sTopic = *pTopic;
           const std::string& sNewCategories = *pNewCategories;
           if (sTopic.empty()) return;

           // The topic's entries go and, with categories, one entry ends the
           // list. A plain entry of the topic is moved there and given the
           // new values instead of being removed and made again.
           pugi::xml_node root = ConversationsRoot();
           ConversationIndex& index = Conversations(root);
           std::string sTodayBuffer;
           const std::string_view sDay = EntryDay(sTodayBuffer);
           const bool bAppointment =
               lItemType == itemkinds::kMeeting ||
               (lItemType == itemkinds::kNone && std::dynamic_pointer_cast<outlook::MeetingItem>(oItem));
           // A plain entry holds its attributes in their order: the values
           // are read where they stand.
           const auto holdsValues = [&](pugi::xml_node n) {
             return SameText(sNewCategories, n.first_attribute().next_attribute().value()) &&
                    SameText(sDay, n.last_attribute().value());
           };
           // The topic's only entry, last already with these values: nothing
           // to write (the usual case for the items of one conversation).
           // The plain entry of the last store is that entry when it is the
           // topic's and still last (the index stands for the document).
           if (index.plain && index.plain == index.last && !sNewCategories.empty() && sTopic == index.plainTopic &&
               holdsValues(index.plain)) {
             if (bAppointment) DerazozadeAppointmentItem(oItem);
             return;
           }
           const auto found = index.byTopic.find(sTopic);
           pugi::xml_node kept;
           if (found != index.byTopic.end()) {
             for (pugi::xml_node n : found->second) {
               if (!kept && !sNewCategories.empty() && IsPlainEntry(index, n))
                 kept = n;
               else
                 root.remove_child(n);
             }
           }
           if (kept) {
             // A plain entry goes to the end: its attributes are found by
             // their place, and values that stand already are left as they
             // are.
             if (kept != root.last_child()) root.append_move(kept);
             pugi::xml_attribute categories = kept.first_attribute().next_attribute();
             if (!SameText(sNewCategories, categories.value()))
               categories.set_value(sNewCategories.data(), sNewCategories.size());
             pugi::xml_attribute day = kept.last_attribute();
             if (!SameText(sDay, day.value())) day.set_value(sDay.data(), sDay.size());
           } else if (!sNewCategories.empty()) {
             kept = NewEntry(index, root, sTopic, sNewCategories, sDay);
           }
           if (!kept) {
             if (found != index.byTopic.end()) index.byTopic.erase(found);
           } else if (found != index.byTopic.end()) {
             found->second.assign(1, kept);
           } else {
             index.byTopic.emplace(sTopic, std::vector<pugi::xml_node>{kept});
           }
           // The entry kept or made is plain and its topic's only one.
           if (kept) {
             index.plain = kept;
             index.plainTopic = sTopic;
           } else {
             ForgetPlainEntry(index);
           }
           index.last = root.last_child();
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
             if (!olMeeting) Raise(438, "Object doesn't support this property or method");
             const std::shared_ptr<outlook::AppointmentItem> olAppt = olMeeting->GetAssociatedAppointment(false);
             // An appointment that is not in the calendar stays out of it:
             // saving it would add it.
             if (!olAppt || olAppt->EntryID().empty()) return;
             if (olAppt->IsRecurring() && olAppt->RecurrenceState() != outlook::olApptMaster) return;
             olAppt->Categories(olMeeting->Categories());
             olAppt->Save();
           });
}

std::string GetCategoriesBySubject(const std::string& sConversation) {
  return PassOn({"mSpecialDocs.GetCategoriesBySubject(sConversation)", [&] { return Values{sConversation}; }},
                [&]() -> std::string {
                  if (sConversation.empty()) return {};
                  const ConversationIndex& index = Conversations(ConversationsRoot());
                  const auto found = index.byTopic.find(sConversation);
                  if (found == index.byTopic.end()) return {};
                  return found->second.front().attribute("Categories").value();
                });
}

void CleanConversationDoc() {
  std::string sMonths;
  PassOn({"mSpecialDocs.CleanConversationDoc", {}, "sMonths", [&] { return Values{sMonths}; }}, [&] {
    HuntERR31::Trace("mSpecialDocs.CleanConversationDoc");
    sMonths = mSettings::GetXMLSettingText("Options", "AutoCatFrequency", "6");
    const std::int32_t lMonths = vb::CLng(std::string_view(sMonths));
    if (lMonths == 0) return;
    const double dOldest = static_cast<double>(TodayNumber()) - 30.0 * lMonths;
    // An entry without a day, or with one that is no number, cannot be aged:
    // it goes with the old ones.
    ForgetConversations();
    RemoveChildren(ConversationsRoot(), "Conversation", [&](pugi::xml_node n) {
      const char* sDay = n.attribute("Day").value();
      return !vb::IsNumeric(sDay) || vb::CDbl(sDay) < dOldest;
    });
  });
}

// --- Undo document -------------------------------------------------------------------

void CreateExplorerUndoElement() {
  PassOn({"mSpecialDocs.CreateExplorerUndoElement"}, [&] {
    pugi::xml_node root = UndoRoot();
    RemoveChildren(root, "Categorization", [](pugi::xml_node n) { return IsStepOfKind(n, false); });
    pugi::xml_node step = root.append_child("Categorization");
    step.append_attribute("Undo").set_value(KindText(true));
    ForgetRecorded();
    P().State<SpecialDocsState>().moUndoElement = step;
  });
}

void SaveExplorerUndo(const outlook::ItemPtr& oItem, const std::string& sCategories, const std::string& sEntryID,
                      const std::string& sStoreID) {
  // The texts of the record: those given, or what is read from the item
  // (copies are made only then).
  const std::string* pCategories = &sCategories;
  const std::string* pEntryID = &sEntryID;
  const std::string* pStoreID = &sStoreID;
  std::string sReadCategories;
  std::string sReadEntryID;
  std::string sReadStoreID;
  std::string sCommaCategories;
  PassOn({"mSpecialDocs.SaveExplorerUndo(oItem,sCategories,sEntryID,sStoreID)",
          [&] {
            return Values{Variant::Object("Object", static_cast<bool>(oItem)), sCategories, sEntryID, sStoreID};
          },
          "sItemCategories,sItemEntryID,sItemStoreID",
          [&] {
            return Values{*pCategories, *pEntryID, *pStoreID};
          }},
         [&] {
           if (oItem) {
             std::int32_t lItemType = 0;
             if (!mTools::ValidOutlookItem(oItem, lItemType, "mSpecialDocs.SaveExplorerUndo")) return;
             // Failed reads only prevent the record.
             const bool bRead = IgnoreErrors([&] {
               if (pEntryID->empty() || pStoreID->empty()) {
                 sReadEntryID = oItem->EntryID();
                 // The store of the folder that holds the item.
                 const outlook::FolderPtr olFolder = oItem->Parent();
                 sReadStoreID = olFolder ? olFolder->StoreID() : std::string();
                 pEntryID = &sReadEntryID;
                 pStoreID = &sReadStoreID;
               }
               if (IsLiteral(*pCategories, kNoCategoriesPassed)) {
                 sReadCategories = oItem->Categories();
                 pCategories = &sReadCategories;
               }
             });
             if (!bRead) return;
           }
           // Without an item the literal stands for no known categories.
           if (IsLiteral(*pCategories, kNoCategoriesPassed)) return;
           if (pEntryID->empty() || pStoreID->empty()) return;
           pCategories = &mOutlookCategories::FromOutlook(*pCategories, sCommaCategories);

           UndoRoot();
           SpecialDocsState& state = P().State<SpecialDocsState>();
           pugi::xml_node step = state.moUndoElement;
           if (!step) HuntERR31::Check(false, ERR_GENERAL, "There is no current undo step.");
           // The first record of an item in this step holds the categories
           // from before the run; a later one would put back a state in
           // between. Older steps are not looked at: each step puts back
           // every item it changed.
           if (state.recordedStep != step) {
             ForgetRecorded();
             for (pugi::xml_node item : step.children("Item"))
               state.recorded.FindOrAdd(
                   RecordKey(state, item.attribute("EntryID").value(), item.attribute("StoreID").value()), 0, kAnyKey);
             state.recordedStep = step;
           }
           const std::size_t key = RecordKey(state, *pEntryID, *pStoreID);
           if (IsRecorded(state, step, key, *pEntryID, *pStoreID)) return;
           AppendRecord(state, step, *pEntryID, *pStoreID, *pCategories);
           ++state.changes;
         });
}

pugi::xml_node GetUndoElement(bool bUndo) {
  return PassOn({"mSpecialDocs.GetUndoElement(bUndo)", [&] { return Values{bUndo}; }}, [&]() -> pugi::xml_node {
    const XmlDocPtr doc = G().goUndoDoc;
    const outlook::ApplicationPtr olApp = G().golApp;
    // Before start-up or after shutdown there is nothing to offer, and no
    // item can be told dead.
    if (!doc || !doc->document_element() || !olApp) return {};
    std::vector<pugi::xml_node> steps;
    for (pugi::xml_node n : doc->document_element().children("Categorization"))
      if (IsStepOfKind(n, bUndo)) steps.push_back(n);

    outlook::NameSpacePtr olNameSpace;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      pugi::xml_node step = *it;
      // The items in order; the first that opens ends the pass.
      std::vector<pugi::xml_node> dead;
      for (pugi::xml_node item : step.children("Item")) {
        if (!olNameSpace) olNameSpace = olApp->GetNamespace("MAPI");
        outlook::ItemPtr olItem;
        IgnoreErrors([&] {
          olItem = olNameSpace->GetItemFromID(item.attribute("EntryID").value(), item.attribute("StoreID").value());
        });
        if (olItem) break;
        dead.push_back(item);
      }
      if (!dead.empty()) ForgetRecorded();
      for (pugi::xml_node item : dead) step.remove_child(item);
      if (step.child("Item")) return step;
      RemoveUndoStep(step);
    }
    return {};
  });
}

void RemoveUndoStep(pugi::xml_node step) {
  if (!step) return;
  ForgetRecorded();
  pugi::xml_node& current = P().State<SpecialDocsState>().moUndoElement;
  if (current == step) current = pugi::xml_node();
  step.parent().remove_child(step);
}

void EnableUndoRedoButtons() {
  PassOn({"mSpecialDocs.EnableUndoRedoButtons"}, [&] {
    Globals& g = G();
    if (g.glOutlookVersion > 12) {
      hooks::Menus().InvalidateRibbons("RibbonUndo", 1);
      hooks::Menus().InvalidateRibbons("RibbonRedo", 1);
      return;
    }
    const bool bUndo = static_cast<bool>(GetUndoElement(true));
    const bool bRedo = static_cast<bool>(GetUndoElement(false));
    if (!g.golApp) return;
    const std::string sFaceVersion = g.glOutlookVersion < 12 ? "" : "2007";
    struct ButtonFace {
      const char* sTag;
      bool bEnabled;
      std::int32_t lDisabledFaceId;
      const char* sBitmap;
      const char* sMenuTag;
    };
    const ButtonFace faces[] = {{"ExplorerUndo", bUndo, 128, "Undo", "Derazozade.UndoSelected"},
                                {"ExplorerRedo", bRedo, 129, "Redo", "Derazozade.RedoSelected"}};

    const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
    const std::int32_t lCount = olExplorers->Count();
    for (std::int32_t i = 1; i <= lCount; ++i) {
      const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
      office::CommandBarPtr olComboBar;
      IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
      if (!olComboBar) continue;
      for (const ButtonFace& face : faces) {
        auto olButton = std::dynamic_pointer_cast<office::CommandBarButton>(
            olComboBar->FindControl(std::nullopt, std::nullopt, std::string(face.sTag)));
        if (olButton && olButton->Enabled() != face.bEnabled) {
          if (face.bEnabled) {
            const std::string sBitmap = face.sBitmap + sFaceVersion;
            olButton->Picture(mGraphics::LoadResBitmap(sBitmap));
            olButton->Mask(mGraphics::LoadResBitmap(sBitmap + "Mask"));
            olButton->Enabled(true);
          } else {
            olButton->FaceId(face.lDisabledFaceId);
            olButton->Enabled(false);
          }
          olButton->Visible(true);
        }
      }
      for (const ButtonFace& face : faces) {
        if (auto olEntry = olComboBar->FindControl(std::nullopt, std::nullopt, std::string(face.sMenuTag), false, true))
          olEntry->Enabled(face.bEnabled);
      }
    }
  });
}

void ReleaseUndoElement() {
  ForgetRecorded();
  P().State<SpecialDocsState>().moUndoElement = pugi::xml_node();
}

std::uint64_t UndoRecordChanges() {
  return P().State<SpecialDocsState>().changes;
}

}  // namespace qy::mSpecialDocs
