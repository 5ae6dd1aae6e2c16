/*
 * Takes in Office's connection events and ribbon callbacks and passes them on to the rest of the
 * add-in. A connection stores Outlook's application and reads its version; below version 14 it
 * then starts the session through RunStartupChain, while from 14 on that is left to the first
 * request for ribbon markup. Ribbon callbacks arrive by name through Invoke, which finds the
 * member in a table and converts Office's arguments and the answer. They run inside TopLevel with
 * a description of the call and, where an answer is due, a fallback value. The flag gbInit tells
 * the events and callbacks whether the session is up; disconnection ends the session before it
 * drops the timer, the hub and the application.
 */
#include "addin/dsrAddIn.h"

#include <cstddef>
#include <cstdio>
#include <tuple>
#include <type_traits>
#include <utility>

#include "addin/ExplWrap.h"
#include "addin/clsAddIn.h"
#include "addin/mSinkExpl.h"
#include "addin/mSinkInsp.h"
#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/TraceLogs.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "menus/Commands.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "settings_ui/frmOptions.h"

namespace qy {
namespace {

// What outlives one add-in object: the Outlook that connected it.
struct AddInProcessState {
  // Weak, so that this record does not keep Outlook's application alive. Once the last strong
  // reference is gone, lock() gives null and NewOutlookApplication raises an error.
  std::weak_ptr<outlook::Application> runningOutlook;
};

// Ends each entry that AppendStartTime adds, so the start times read as one line per event.
const char* const kCrLf = "\r\n";

// Describes a control for the error record by type name and by whether it is there at all. It
// reads nothing from the control, so a null one can be described too.
Variant ControlArg(const office::IRibbonControlPtr& Ctrl) {
  return Variant::Object("IRibbonControl", Ctrl != nullptr);
}

// The callback arguments as Office passes them.
using CallbackArgs = std::vector<office::CallbackArg>;

// Throws the COM error for a wrong argument type. Being noreturn, it lets Arg end on this call
// without a return value. The cast is needed because the code has its top bit set and the error
// takes a signed 32-bit number.
[[noreturn]] void ArgumentMismatch() {
  throw platform::ComError(static_cast<std::int32_t>(0x80020005u), "Type mismatch.");
}

// Reads one argument as exactly the type T. No conversion takes place between the types an
// argument can hold, so a Long offered where a Boolean is expected is a type mismatch.
template <class T>
T Arg(CallbackArgs& args, std::size_t index) {
  // Must come before the element is touched. A callback with three parameters that gets two
  // arguments fails here at index 2, since 2 >= 2.
  if (index >= args.size())
    throw platform::ComError(static_cast<std::int32_t>(0x8002000Eu), "Invalid number of parameters.");
  if (const T* value = std::get_if<T>(&args[index])) return *value;
  ArgumentMismatch();
}

// Office's argument at index as the callback's parameter type (a drop-down's
// index arrives as a Long and is passed on as an Integer).
template <class Param>
std::remove_cvref_t<Param> ParamArg(CallbackArgs& args, std::size_t index) {
  // Arg converts nothing, so an Integer parameter has to be fetched as the Long that Office sends
  // and narrowed afterwards: position 3 arrives as a 32-bit 3 and goes on as a 16-bit 3.
  if constexpr (std::is_same_v<std::remove_cvref_t<Param>, std::int16_t>)
    return static_cast<std::int16_t>(Arg<std::int32_t>(args, index));
  else
    return Arg<std::remove_cvref_t<Param>>(args, index);
}

// Calls a callback member with Office's arguments (converted from the first
// on) and gives back its answer as Office takes it: nothing for a Sub, an
// Integer as a Long.
template <class R, class... P, std::size_t... I>
office::CallbackResult CallWith(R (dsrAddIn::*member)(P...), dsrAddIn& self, CallbackArgs& args,
                                std::index_sequence<I...>) {
  // The braces make the conversions run from left to right, so the first bad argument is the one
  // that raises. The tuple holds copies without const or reference, which gives reference
  // parameters something to refer to until the call returns. Arguments beyond the member's own
  // parameters are not looked at.
  std::tuple<std::remove_cvref_t<P>...> values{ParamArg<P>(args, I)...};
  const auto call = [&] { return std::apply([&](auto&... v) { return (self.*member)(v...); }, values); };
  // The return type is known at compile time, so only the matching branch is built for each
  // member. A Sub has no value to hand on, hence the separate call followed by an empty result.
  if constexpr (std::is_void_v<R>) {
    call();
    return {};
  } else if constexpr (std::is_same_v<R, std::int16_t>) {
    return static_cast<std::int32_t>(call());
  } else {
    return call();
  }
}

// Takes the return and parameter types from the member pointer and numbers the parameters for
// CallWith: a member with three parameters gets the indexes 0, 1 and 2.
template <class R, class... P>
office::CallbackResult CallMember(R (dsrAddIn::*member)(P...), dsrAddIn& self, CallbackArgs& args) {
  return CallWith(member, self, args, std::index_sequence_for<P...>{});
}

// With the member as a template argument, each instance is a plain function of the same signature.
// Its address therefore fits RibbonCallback::call without any captured state.
template <auto Member>
office::CallbackResult Call(dsrAddIn& self, CallbackArgs& args) {
  return CallMember(Member, self, args);
}

// The ribbon's callbacks: the names under which Office calls them (the
// command table's, which the customUI documents name) and the members they
// run, in the order of the dispatch interface.
struct RibbonCallback {
  const char* name;
  office::CallbackResult (*call)(dsrAddIn& self, CallbackArgs& args);
};
// The constructor and CallbackNames both walk this table, so one new row registers a callback and
// also lists its name. A mismatch between a row and its member's signature shows up at run time
// only, when Office's arguments are converted.
constexpr RibbonCallback kRibbonCallbacks[] = {
    {commands::kOnLoadCallback, Call<&dsrAddIn::Quillory_Ribbon>},
    {commands::kDynamicMenuCallback, Call<&dsrAddIn::Quillory_CreateDynamicMenu>},
    {commands::kGetVisibleCallback, Call<&dsrAddIn::Quillory_GetVisibleCategorizingGroup>},
    {commands::kRecentCatMenuCallback, Call<&dsrAddIn::Quillory_CreateRecentCatDynamicMenu>},
    {commands::kRecentSearchMenuCallback, Call<&dsrAddIn::Quillory_CreateRecentSearchDynamicMenu>},
    {commands::kGetEnabledCatMenuCallback, Call<&dsrAddIn::Quillory_GetEnabledRibbonCatMenu>},
    {commands::kGetEnabledRecentCatCallback, Call<&dsrAddIn::Quillory_GetEnabledRecentCatMenu>},
    {commands::kGetEnabledRecentSearchCallback, Call<&dsrAddIn::Quillory_GetEnabledRecentSearchMenu>},
    {commands::kGetEnabledUndoCallback, Call<&dsrAddIn::Quillory_GetEnabledRibbonUndo>},
    {commands::kGetEnabledRedoCallback, Call<&dsrAddIn::Quillory_GetEnabledRibbonRedo>},
    {commands::kGetEnabledEditorCloseCallback, Call<&dsrAddIn::Quillory_GetEnabledCategoryEditorClose>},
    {commands::kGetPressedDisableCallback, Call<&dsrAddIn::Quillory_GetPressedDisableCatActions>},
    {commands::kGetSelectedIndexCallback, Call<&dsrAddIn::Quillory_GetSelectedDropDownItemIndex>},
    {commands::kGetShowLabelCallback, Call<&dsrAddIn::Quillory_GetShowLabel>},
    {commands::kButtonCallback, Call<&dsrAddIn::Quillory_RibbonButtonHandler>},
    {commands::kToggleCallback, Call<&dsrAddIn::Quillory_RibbonToggleHandler>},
    {commands::kDropDownCallback, Call<&dsrAddIn::Quillory_RibbonDropDownHandler>},
    {commands::kDialogCallback, Call<&dsrAddIn::Quillory_RibbonDialogHandler>},
    {commands::kLoadImageCallback, Call<&dsrAddIn::Quillory_GetImage>},
};

}  // namespace

// Creates nothing, despite its name: it hands out the application that AddinInstance_OnConnection
// recorded for the process. It raises an error when no connection has taken place or that
// application has been released since.
outlook::ApplicationPtr NewOutlookApplication() {
  outlook::ApplicationPtr olApp = P().State<AddInProcessState>().runningOutlook.lock();
  if (!olApp) Raise(VBERR_NOT_CREATABLE, "ActiveX component can't create object");
  return olApp;
}

// Registers one handler per table row. Each handler keeps this, so it may run only while this
// object lives at the same address. The function pointer is copied into the handler, which then no
// longer depends on the loop variable.
dsrAddIn::dsrAddIn() {
  for (const RibbonCallback& callback : kRibbonCallbacks)
    callbacks_.Add(callback.name, [this, call = callback.call](CallbackArgs& args) { return call(*this, args); });
}

dsrAddIn::~dsrAddIn() = default;

// Builds the list on the first call, in table order, and keeps it until the process ends, so
// callers may hold on to the reference.
const std::vector<std::string>& dsrAddIn::CallbackNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const RibbonCallback& callback : kRibbonCallbacks) list.emplace_back(callback.name);
    return list;
  }();
  return names;
}

bool dsrAddIn::Invoke(const std::string& name, std::vector<office::CallbackArg>& args, office::CallbackResult& result) {
  return callbacks_.Invoke(name, args, result);
}

// --- Helpers -------------------------------------------------------------------

clsAddIn& dsrAddIn::AddIn() {
  // The hub is made on first need. A disconnection without a preceding start-up thus still gets
  // one to call UnInitHandler on, and a call after the reset in AddinInstance_OnDisconnection
  // would make a new one.
  if (!moAddIn_) moAddIn_ = std::make_shared<clsAddIn>();
  return *moAddIn_;
}

// Adds one line to the start-time text, which several events use as long as gbInit is false;
// afterwards they write to the trace. Only the last two digits of the timer are used, as the
// fraction behind the time stamp: a timer value of 34215.678 becomes "34215.68" and adds ".68".
// The format always ends in two decimals, so there are enough characters to cut.
void dsrAddIn::AppendStartTime(const std::string& sSource) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", vb::Timer());
  const std::string sTimer = buf;
  G().startTimes[0] += "Time: " + vb::TimeStamp(vb::Now()) + "." + sTimer.substr(sTimer.size() - 2) + sSource + kCrLf;
}

// Starts a session: settings first, then the check for a leftover session, the clean-up of the
// debug logs and last the hub, which may initialise the add-in. The connection event asks for the
// check; the ribbon request does not, having just found gbInit false. molApp_ must be set before
// the call.
void dsrAddIn::RunStartupChain(bool bAbnormalRestartCheck) {
  Globals& g = G();
  mSettings::InitAppSettings(molApp_);
  if (bAbnormalRestartCheck) {
    // If gbInit is still true at a new connection, the previous session in this process never
    // reached its end. The condition is passed as the state that should hold, hence the negation.
    HuntERR31::CheckContinue(!g.gbInit, ERR_SAVE_ONLY, "The application is re-starting abnormally",
                             "dsrAddIn.AddinInstance_OnConnection", "gbInit", {g.gbInit});
    // A leftover true must not last into the new start, since the events and ribbon callbacks read
    // this flag as proof that the session is up.
    g.gbInit = false;
  }
  HuntERR31::CleanUpDebugLogs();
  AddIn().InitHandler(molApp_);
}

// --- Connection events -------------------------------------------------------------

void dsrAddIn::AddinInstance_Initialize() {
  if (!G().gbInit) {
    AppendStartTime(", Source: AddinInstance_Initialize.1");
  } else {
    HuntERR31::Trace("dsrAddIn.AddinInstance_Initialize");
  }
}

// Records the connection mode, keeps the application and reads its version. For versions below 14
// it also resets the session flags and starts the session at once. The other events depend on the
// version stored here, so this one has to come first.
void dsrAddIn::AddinInstance_OnConnection(const office::ObjectRef& Application, std::int32_t ConnectMode,
                                          const office::COMAddInPtr& AddInInst, office::CustomArray& custom) {
  TopLevel({"dsrAddIn.AddinInstance_OnConnection(olApplication,ConnectMode,AddInInst,CUSTOM)",
            [&] {
              VariantArray customValues;
              for (const std::string& s : custom) customValues.emplace_back(s);
              // An object without a type name is described as "Application", so the record never
              // shows an empty name.
              return Values{Variant::Object(Application.TypeName().empty() ? "Application" : Application.TypeName(),
                                            !Application.IsNothing()),
                            ConnectMode, Variant::Object("COMAddIn", AddInInst != nullptr), Variant(customValues)};
            }},
           [&] {
             Globals& g = G();
             switch (ConnectMode) {
               case office::ext_cm_AfterStartup:
                 AppendStartTime(", Source: AddinInstance_OnConnection Mode:AfterStartup");
                 break;
               case office::ext_cm_Startup:
                 AppendStartTime(", Source: AddinInstance_OnConnection Mode:Startup");
                 break;
               case office::ext_cm_External:
                 AppendStartTime(", Source: AddinInstance_OnConnection Mode:External");
                 break;
               case office::ext_cm_CommandLine:
                 AppendStartTime(", Source: AddinInstance_OnConnection Mode:CommandLine");
                 break;
               default:
                 // An unknown mode is noted by its number and otherwise treated like the rest.
                 AppendStartTime(", Source: AddinInstance_OnConnection Mode:" + std::to_string(ConnectMode));
                 break;
             }
             // Tested before anything is stored. With any other kind of object the body ends here,
             // molApp_ keeps its former value and no hooks are installed.
             if (Application.Kind() != office::ObjectKind::Application) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
             molApp_ = Application.As<outlook::Application>();
             // Lets an add-in object that was never connected itself find the running Outlook
             // through NewOutlookApplication.
             P().State<AddInProcessState>().runningOutlook = molApp_;
             // Stands ahead of the version test, so the hooks are also installed for version 14
             // and later, where this method stops early.
             hooks::InstallAll();
             g.gsOutlookExtendedVersion = molApp_->Version();
             const std::string& sVersion = g.gsOutlookExtendedVersion;
             // Takes the number in front of the first dot: "12.0.0.1234" gives "12" and so 12.
             // Without a dot, find returns npos and substr keeps the whole string.
             g.glOutlookVersion = vb::CLng(vb::Val(sVersion.substr(0, sVersion.find('.'))));
             // From version 14 on the start waits for IRibbonExtensibility_GetCustomUI, which sets
             // the flags below itself and then runs the same chain.
             if (g.glOutlookVersion >= 14) return;
             g.gbOLAppSet = false;
             g.gbDisconnect = false;
             g.gbUpdatesChecked = false;
             // In this mode Outlook is already running, so its start counts as complete right
             // away. Otherwise AddinInstance_OnStartupComplete sets the flag for versions 11 and
             // 12.
             if (ConnectMode == office::ext_cm_AfterStartup) g.gbOLStartupComplete = true;
             RunStartupChain(true);
           });
}

void dsrAddIn::AddinInstance_OnAddInsUpdate(office::CustomArray&) {
  if (!G().gbInit) {
    AppendStartTime(", Source: AddinInstance_OnAddInsUpdate.1");
  } else {
    HuntERR31::Trace("dsrAddIn.AddinInstance_OnAddInsUpdate");
  }
}

void dsrAddIn::AddinInstance_OnStartupComplete(office::CustomArray& custom) {
  TopLevel({"dsrAddIn.AddinInstance_OnStartupComplete(custom)",
            [&] {
              VariantArray customValues;
              for (const std::string& s : custom) customValues.emplace_back(s);
              return Values{Variant(customValues)};
            }},
           [&] {
             Globals& g = G();
             if (!g.gbInit) {
               AppendStartTime(", Source: AddinInstance_OnStartupComplete.1");
             } else {
               HuntERR31::Trace("dsrAddIn.AddinInstance_OnStartupComplete");
             }
             // Versions 11 and 12 get their Explorer windows loaded here, with the flag set
             // beforehand so that the code called can already see it. This happens whether or not
             // gbInit is set. Later versions have the flag set by the ribbon request.
             if (g.glOutlookVersion == 11 || g.glOutlookVersion == 12) {
               g.gbOLStartupComplete = true;
               mSinkExpl::LoadExplorers();
             }
           });
}

void dsrAddIn::AddinInstance_OnBeginShutdown(office::CustomArray&) {
  HuntERR31::Trace("dsrAddIn.AddinInstance_OnBeginShutdown");
}

// Only leaves a trace; the session is saved and released in AddinInstance_OnDisconnection.
void dsrAddIn::AddinInstance_Terminate() {
  HuntERR31::Trace("dsrAddIn.AddinInstance_Terminate");
}

void dsrAddIn::ICustomTaskPaneConsumer_CTPFactoryAvailable(const office::ICTPFactoryPtr& CTPFactoryInst) {
  TopLevel({"dsrAddIn.ICustomTaskPaneConsumer_CTPFactoryAvailable(CTPFactoryInst)",
            [&] { return Values{Variant::Object("ICTPFactory", CTPFactoryInst != nullptr)}; }},
           [&] {
             Globals& g = G();
             // Up to version 12 the factory is ignored and goCTPFactory stays as it was. The same
             // holds while the version is still 0, so the connection event must have run before.
             if (g.glOutlookVersion <= 12) return;
             if (!g.gbInit) {
               AppendStartTime(", Source: ICustomTaskPaneConsumer_CTPFactoryAvailable.1");
             } else {
               HuntERR31::Trace("dsrAddIn.ICustomTaskPaneConsumer_CTPFactoryAvailable");
             }
             // Stored even when gbInit is still false, because from version 14 on the session may
             // start only after the factory has been offered.
             g.goCTPFactory = CTPFactoryInst;
           });
}

// Gives Office the ribbon markup for one type of window, and an empty string when that fails. From
// version 14 on, this request is also what starts the session.
std::string dsrAddIn::IRibbonExtensibility_GetCustomUI(const std::string& RibbonID) {
  return TopLevel(
      {"dsrAddIn.IRibbonExtensibility_GetCustomUI(RibbonID)", [&] { return Values{RibbonID}; }},
      [&]() -> std::string {
        Globals& g = G();
        // Office asks once more for other window types. As long as gbInit is false each request
        // tries the start again; after that the request is only traced.
        if (!g.gbInit) {
          AppendStartTime(", Source: IRibbonExtensibility_GetCustomUI.1");
          g.gbOLAppSet = false;
          g.gbDisconnect = false;
          g.gbUpdatesChecked = false;
          // There is no wait for AddinInstance_OnStartupComplete here, since that event sets the
          // flag only for versions 11 and 12.
          g.gbOLStartupComplete = true;
          // The object asked for markup need not be the one that was connected; without an
          // application of its own it takes the one recorded for the process.
          if (!molApp_) molApp_ = NewOutlookApplication();
          RunStartupChain(false);
        } else {
          HuntERR31::Trace("dsrAddIn.IRibbonExtensibility_GetCustomUI");
        }
        // The prefix has to go first, while its dots are still there to match.
        // "Microsoft.Outlook.Mail.Read" becomes "Mail.Read", then "MailRead", and the name looked
        // up is "Quillory_MailRead".
        const std::string sRibbonName =
            "Quillory_" + text::Replace(text::Replace(RibbonID, "Microsoft.Outlook.", ""), ".", "");
        return mRibbonBar::RibbonMenu(sRibbonName);
      },
      std::string());
}

void dsrAddIn::AddinInstance_OnDisconnection(std::int32_t RemoveMode, office::CustomArray& custom) {
  // Fetched outside TopLevel because the description of the call and the body both read it.
  Globals& g = G();
  TopLevel({"dsrAddIn.AddinInstance_OnDisconnection(RemoveMode,CUSTOM)",
            [&] {
              VariantArray customValues;
              for (const std::string& s : custom) customValues.emplace_back(s);
              return Values{RemoveMode, Variant(customValues)};
            },
            "gbInit,gbDisconnect",
            [&] {
              return Values{g.gbInit, g.gbDisconnect};
            },
            ERR_SAVE_ONLY},
           [&] {
             HuntERR31::Trace(RemoveMode == office::ext_dm_UserClosed
                                  ? "dsrAddIn.AddinInstance_OnDisconnection Mode:UserClosed"
                                  : "dsrAddIn.AddinInstance_OnDisconnection Mode:HostShutdown");
             // The full removal, toolbars included, runs when the user switches off an initialised
             // add-in or when gbDisconnect is set. In a plain shutdown of Outlook the toolbars are
             // left alone and only the session is ended.
             if ((RemoveMode == office::ext_dm_UserClosed && g.gbInit) || g.gbDisconnect) {
               mSinkExpl::UnloadCategoryEditors();
               // The local reference keeps the application alive through both window loops,
               // whatever happens to the global one meanwhile.
               const outlook::ApplicationPtr olApp = g.golApp;
               HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET,
                                "Object variable or With block variable not set");
               const std::string sTitle = g.gsAppTitle;
               const outlook::ExplorersPtr olExplorers = olApp->Explorers();
               const std::int32_t lExplorers = olExplorers->Count();
               // Office collections count from 1 to Count. Deleting a toolbar removes no window,
               // so the count read beforehand stays valid.
               for (std::int32_t i = 1; i <= lExplorers; ++i) {
                 const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
                 office::CommandBarPtr olComboBar;
                 // A window without the add-in's toolbar is an expected case: the failed look-up
                 // is ignored, olComboBar stays null and nothing is deleted.
                 IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(sTitle); });
                 if (olComboBar) olComboBar->Delete();
               }
               const outlook::InspectorsPtr olInspectors = olApp->Inspectors();
               const std::int32_t lInspectors = olInspectors->Count();
               for (std::int32_t i = 1; i <= lInspectors; ++i) {
                 const outlook::InspectorPtr olInspector = olInspectors->Item(i);
                 const outlook::ItemPtr olItem = olInspector->CurrentItem();
                 // An item window may have no current item; it is passed over, because the class
                 // of the item is read further down.
                 if (!olItem) continue;
                 office::CommandBarPtr olComboBar;
                 // Below version 12 any item window can carry the toolbar, and one that uses Word
                 // as its editor needs its own look-up. From version 12 on only note windows are
                 // searched; for the others olComboBar stays null.
                 if (g.glOutlookVersion < 12) {
                   IgnoreErrors([&] {
                     if (olInspector->IsWordMail()) {
                       olComboBar = mSinkInsp::GetWordComboBar(olInspector);
                     } else {
                       olComboBar = olInspector->CommandBars()->Item(sTitle);
                     }
                   });
                 } else if (olItem->Class() == outlook::olNote) {
                   IgnoreErrors([&] { olComboBar = olInspector->CommandBars()->Item(sTitle); });
                 }
                 if (olComboBar) olComboBar->Delete();
               }
               // Follows the loops because it releases process-wide state, and they still read the
               // Outlook version from there.
               AddIn().UnInitHandler();
             } else if (g.gbInit) {
               // Outlook shuts down and the last window's shut-down has not run:
               // the wrapper of an item window leaves it to a timer, and Outlook
               // disconnects without another turn of the message loop. It runs
               // here, so that nothing of the session is lost.
               AddIn().UnInitHandler();
             }
             // These three steps also run when no session was up. The timer goes first because its
             // handler refers to this object, then the hub with its event connections, and the
             // application last.
             ReleaseLoadMenusTimer();
             moAddIn_.reset();
             molApp_.reset();
           });
}

// --- The deferred load of the menu document ------------------------------------------

void dsrAddIn::ArmLoadMenusTimer(std::int32_t lInterval) {
  // A timer that is already armed is left as it is, interval included: after a first call with
  // 10000, a later call with 500 changes nothing. This matters because the ribbon may ask for the
  // menu's state many times.
  if (LoadMenusTimer_) return;
  LoadMenusTimer_ = qyTimer::Create();
  // Connected before the timer is enabled, so no tick is missed. The handler keeps this, which is
  // why ReleaseLoadMenusTimer has to run before the object goes.
  LoadMenusTimerSink_ = LoadMenusTimer_->Timer.Connect([this] { LoadMenusTimer_Timer(); });
  LoadMenusTimer_->Interval(lInterval);
  LoadMenusTimer_->Enabled(true);
}

// Cuts the connection before dropping the timer, so no further tick reaches this object. It may be
// called when no timer was armed, as a disconnection does, and it leaves ArmLoadMenusTimer free to
// start a new one.
void dsrAddIn::ReleaseLoadMenusTimer() {
  LoadMenusTimerSink_.Disconnect();
  LoadMenusTimer_.reset();
}

void dsrAddIn::LoadMenusTimer_Timer() {
  Handled(ErrSite{"dsrAddIn.LoadMenusTimer_Timer"},
          [&] {
            // Held for the length of the handler, which may release the member.
            const std::shared_ptr<qyTimer> timer = LoadMenusTimer_;
            // A tick can still arrive after the timer has been released; there is nothing left to
            // do then.
            if (!timer) return;
            // Stopped while the handler works, so a slow load cannot be overtaken by the next
            // tick. It is enabled again only when the menu file is not there yet.
            timer->Enabled(false);
            if (mFiles::MenuFileExists(true)) {
              mComboDoc::LoadGlobalDoc(false, false);
              // The document needs loading once, so the timer has done its work and goes.
              ReleaseLoadMenusTimer();
            } else {
              // No menu file yet: look again after the longer interval, even if the timer was
              // armed with 500.
              timer->Interval(10000);
              timer->Enabled(true);
            }
          },
          {.cleanUp = [&](Failure&) {
            HuntERR31::ReleaseObjects({Variant::Object("qyTimer", LoadMenusTimer_ != nullptr)});
          }});
}

// --- Ribbon callbacks -----------------------------------------------------------------

void dsrAddIn::Quillory_Ribbon(const office::IRibbonUIPtr& Ribbon) {
  TopLevel(
      {"dsrAddIn.Quillory_Ribbon(Ribbon)", [&] { return Values{Variant::Object("IRibbonUI", Ribbon != nullptr)}; }},
      [&] { mRibbonBar::Ribbon(Ribbon); });
}

std::string dsrAddIn::Quillory_CreateDynamicMenu(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_CreateDynamicMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return mRibbonBar::CreateRibbonRootMenu(Ctrl); }, std::string());
}

bool dsrAddIn::Quillory_GetVisibleCategorizingGroup(const office::IRibbonControlPtr& Ctrl) {
  // Only the control's tag decides whether the group shows. If the call fails, the answer is false
  // and the group stays hidden.
  return TopLevel(
      {"dsrAddIn.Quillory_GetVisibleCategorizingGroup(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return mRibbonBar::Quillory_RibbonVisible(Ctrl->Tag()); }, false);
}

std::string dsrAddIn::Quillory_CreateRecentCatDynamicMenu(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_CreateRecentCatDynamicMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return mRibbonBar::CreateRecentRibbonCatMenu(Ctrl); }, std::string());
}

std::string dsrAddIn::Quillory_CreateRecentSearchDynamicMenu(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_CreateRecentSearchDynamicMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return mRibbonBar::CreateRecentRibbonSearchMenu(Ctrl); }, std::string());
}

bool dsrAddIn::Quillory_GetEnabledRibbonCatMenu(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledRibbonCatMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&]() -> bool {
        // Without a session the menu is disabled; with a loaded document it is enabled. In
        // between, the answer follows the existence of the menu file, and a timer is armed to load
        // it: after 500 when the file is there, after 10000 when it still has to appear. The menu
        // can thus be enabled shortly before its document is loaded.
        const Globals& g = G();
        HuntERR31::Trace("dsrAddIn.Quillory_GetEnabledRibbonCatMenu");
        if (!g.gbInit) return false;
        if (g.goGlobalDoc) return true;
        const bool bExists = mFiles::MenuFileExists(false);
        ArmLoadMenusTimer(bExists ? 500 : 10000);
        return bExists;
      },
      false);
}

bool dsrAddIn::Quillory_GetEnabledRecentCatMenu(const office::IRibbonControlPtr& Ctrl) {
  // The test of gbInit comes first and cuts the expression short, so mRibbonBar is not asked
  // before the session is up. The search, undo and redo callbacks rely on the same order.
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledRecentCatMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return G().gbInit && mRibbonBar::EnableRecentRibbonCatMenu(); }, false);
}

bool dsrAddIn::Quillory_GetEnabledRecentSearchMenu(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledRecentSearchMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return G().gbInit && mRibbonBar::EnableRecentRibbonSearchMenu(); }, false);
}

bool dsrAddIn::Quillory_GetEnabledRibbonUndo(const office::IRibbonControlPtr& Ctrl) {
  // Undo and redo share one look-up, told apart by its argument: true for undo here, false in
  // Quillory_GetEnabledRibbonRedo. The button is enabled when an element comes back.
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledRibbonUndo(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }, {}, {}, ERR_SAVE_ONLY},
      [&] { return G().gbInit && static_cast<bool>(mSpecialDocs::GetUndoElement(true)); }, false);
}

bool dsrAddIn::Quillory_GetEnabledRibbonRedo(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledRibbonRedo(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }, {}, {}, ERR_SAVE_ONLY},
      [&] { return G().gbInit && static_cast<bool>(mSpecialDocs::GetUndoElement(false)); }, false);
}

bool dsrAddIn::Quillory_GetEnabledCategoryEditorClose(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetEnabledCategoryEditorClose(Ctrl)",
       [&] { return Values{ControlArg(Ctrl)}; },
       {},
       {},
       ERR_CANCEL},
      [&]() -> bool {
        if (!G().gbInit) return false;
        const office::ObjectRef oContext = Ctrl->Context();
        // Only an Explorer window is accepted as context. For any other kind the error ends the
        // body and the fallback value disables the button.
        if (oContext.Kind() != office::ObjectKind::Explorer) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
        outlook::ExplorerPtr olExplorer = oContext.As<outlook::Explorer>();
        office::CommandBarPtr olComboBar;
        std::string sKey;
        // olComboBar and sKey are there only because GetExplWrap takes them; nothing reads them
        // afterwards. The button follows the window's task pane: enabled while it is visible.
        return mSinkExpl::GetExplWrap(olExplorer, olComboBar, sKey, false)->TaskPaneIsVisible();
      },
      false);
}

bool dsrAddIn::Quillory_GetPressedDisableCatActions(const office::IRibbonControlPtr& Ctrl) {
  // Reads the flag without asking for gbInit, so the toggle has an answer before the session is up
  // as well.
  return TopLevel(
      {"dsrAddIn.Quillory_GetPressedDisableCatActions(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&] { return G().gbDisableCatActions; }, false);
}

std::int16_t dsrAddIn::Quillory_GetSelectedDropDownItemIndex(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetSelectedDropDownItemIndex(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
      [&]() -> std::int16_t {
        // Stored positions count from 1 and Office's from 0, so a stored 3 is answered as 2. The
        // control is recognised by a part of its id, which allows several ids per drop-down. An id
        // with neither part gets the first entry.
        const std::string sId = Ctrl->Id();
        if (sId.find("GroupDropDown") != std::string::npos)
          return static_cast<std::int16_t>(mRibbonBar::GroupDropDownIndex() - 1);
        if (sId.find("ItemDropDown") != std::string::npos)
          return static_cast<std::int16_t>(mRibbonBar::ItemDropDownIndex() - 1);
        return 0;
      },
      std::int16_t{0});
}

// Answers false for every control, on success as on failure, so no control that asks here shows
// its label.
bool dsrAddIn::Quillory_GetShowLabel(const office::IRibbonControlPtr& Ctrl) {
  return TopLevel(
      {"dsrAddIn.Quillory_GetShowLabel(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] { return false; }, false);
}

void dsrAddIn::Quillory_RibbonButtonHandler(const office::IRibbonControlPtr& Ctrl) {
  TopLevel({"dsrAddIn.Quillory_RibbonButtonHandler(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
           [&] { mRibbonBar::RibbonControlReturn(Ctrl); });
}

void dsrAddIn::Quillory_RibbonToggleHandler(const office::IRibbonControlPtr& Ctrl, bool Pressed) {
  // Pressed goes into the description of the call only. The toggle takes the same path as a
  // button, so the code behind it has to work out the new state itself.
  TopLevel({"dsrAddIn.Quillory_RibbonToggleHandler(Ctrl,Pressed)",
            [&] {
              return Values{ControlArg(Ctrl), Pressed};
            }},
           [&] { mRibbonBar::RibbonControlReturn(Ctrl); });
}

void dsrAddIn::Quillory_RibbonDropDownHandler(const office::IRibbonControlPtr& Ctrl, const std::string& selectedId,
                                              std::int16_t selectedIndex) {
  TopLevel({"dsrAddIn.Quillory_RibbonDropDownHandler(Ctrl,selectedId,selectedIndex)",
            [&] {
              return Values{ControlArg(Ctrl), selectedId, selectedIndex};
            }},
           [&] {
             // Adds the 1 that Quillory_GetSelectedDropDownItemIndex takes off again: choosing
             // index 2 stores 3, and the next query answers 2. selectedId is only recorded. An id
             // that matches neither drop-down changes nothing.
             const std::string sId = Ctrl->Id();
             if (sId.find("GroupDropDown") != std::string::npos) {
               mRibbonBar::GroupDropDownIndex(selectedIndex + 1);
               // Comes after the new position is stored, so that a refreshed control reads the new
               // value. A change of group refreshes the root menu as well; a change of item
               // refreshes only its own drop-down.
               mRibbonBar::InvalidateRibbons("GroupDropDown", 4);
               mRibbonBar::InvalidateRibbons("RootMenu", 4);
             } else if (sId.find("ItemDropDown") != std::string::npos) {
               mRibbonBar::ItemDropDownIndex(selectedIndex + 1);
               mRibbonBar::InvalidateRibbons("ItemDropDown", 4);
             }
           });
}

void dsrAddIn::Quillory_RibbonDialogHandler(const office::IRibbonControlPtr& Ctrl) {
  TopLevel({"dsrAddIn.Quillory_RibbonDialogHandler(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }}, [&] {
    // The tab has to be chosen before the dialog is shown. Controls with another tag open the
    // dialog without choosing one.
    if (Ctrl->Tag() == "SearchGroup") frmOptions::Instance().DisplayRibbonTab(true);
    frmOptions::ShowDialog();
  });
}

// --- Pictures ---------------------------------------------------------------------------

const dsrAddIn::PictureList* dsrAddIn::PictureCacheList(const std::string& sIconSize) const {
  // Looks up without building anything. Null means that no cache exists or that the size is not
  // one of its keys; a known size whose pictures are not loaded yet gives an empty list instead.
  // The pointer is good only until the cache is reset.
  if (!mcolPictures_) return nullptr;
  auto it = mcolPictures_->find(sIconSize);
  return it == mcolPictures_->end() ? nullptr : &it->second;
}

// Loads all pictures for one small icon size. The version, colour index and name prefixes are the
// caller's variables, so that after a failure its error record shows how far the loading got.
void dsrAddIn::FillPictureList(PictureList& colPictures, std::int32_t lIconSizeSmall, std::int32_t& lOutlookVersion,
                               std::int32_t& lColorIndex, std::string& sImageIndexSmall,
                               std::string& sImageIndexLarge) {
  // Versions above 15 share the pictures of 15, so 16 is treated as 15 throughout this method.
  lOutlookVersion = G().glOutlookVersion > 15 ? 15 : G().glOutlookVersion;
  const std::int32_t v = lOutlookVersion;
  // Resource names start with version times 1000 plus icon size: version 15 with size 16 gives
  // "15016", and with size 32 "15032".
  sImageIndexSmall = std::to_string(v * 1000 + lIconSizeSmall);
  sImageIndexLarge = std::to_string(v * 1000 + mGraphics::IconSizeLarge());
  auto add = [&](const std::string& sImageName, const std::string& sResourceName) {
    // The key is folded, as is the name in Quillory_GetImage, so both sides must keep using
    // text::Fold for a look-up to match.
    colPictures[text::Fold(sImageName)] = mGraphics::LoadImageFromResource(sResourceName);
  };
  // Counts in the caller's variable, so a failed load leaves the number of the colour concerned
  // there. "Color100" comes from "15016_CAT100" in version 15 at size 16; after a full run the
  // variable stands at 126.
  for (lColorIndex = 100; lColorIndex <= 125; ++lColorIndex)
    add("Color" + std::to_string(lColorIndex), sImageIndexSmall + "_CAT" + std::to_string(lColorIndex));
  // Some pictures are added for certain versions only. Asking for one of them in another version
  // counts as an unknown name in Quillory_GetImage and raises an error.
  if (v == 12) add("Options", sImageIndexLarge + "_Options");
  if (v == 14) add("GroupContact", sImageIndexSmall + "_GroupContact");
  if (v == 14 || v == 15) {
    add("GroupSearch", sImageIndexSmall + "_GroupSearch");
    add("QYSearch", sImageIndexLarge + "_QYSearch");
  }
  if (v == 14) add("Recent", sImageIndexSmall + "_Recent");
  add("QuillorySmall", sImageIndexSmall + "_Quillory");
  add("Quillory", sImageIndexLarge + "_Quillory");
  add("GroupCategory", sImageIndexSmall + "_GroupCategory");
  add("CategoryRed", sImageIndexSmall + "_CategoryRed");
  add("Actions", sImageIndexSmall + "_Actions");
  add("ActionsLarge", sImageIndexLarge + "_Actions");
  add("DisableActions", sImageIndexSmall + "_DisableActions");
  add("DisableActionsLarge", sImageIndexLarge + "_DisableActions");
  add("ApplyActions", sImageIndexSmall + "_ApplyActions");
  add("ApplyActionsLarge", sImageIndexLarge + "_ApplyActions");
  add("CategoryEditor", sImageIndexSmall + "_CategoryEditor");
  add("CategoryEditorLarge", sImageIndexLarge + "_CategoryEditor");
  add("Copy", sImageIndexSmall + "_Copy");
  add("Paste", sImageIndexSmall + "_Paste");
  add("Undo", sImageIndexSmall + "_Undo");
  add("Redo", sImageIndexSmall + "_Redo");
  // Has to stay behind the other small pictures, because the changed prefix holds for everything
  // added after it. With size 16 it turns from "12016" to "14016", and the caller sees the new
  // value too.
  if (v == 12) {
    // Outlook 2007 takes these three from the Outlook 2010 pictures.
    sImageIndexSmall = std::to_string(14000 + lIconSizeSmall);
    add("Recent", sImageIndexSmall + "_Recent");
  }
  add("Tools", sImageIndexSmall + "_Tools");
  add("Layout", sImageIndexSmall + "_Layout");
}

office::PicturePtr dsrAddIn::Quillory_GetImage(const std::string& sImage) {
  // Declared outside TopLevel so that the description of the call can report their values as they
  // stand when it is read, and the picture is still there after the body has ended.
  std::int32_t lOutlookVersion = 0;
  std::int32_t lColorIndex = 0;
  std::int32_t lIconSizeSmall = 0;
  std::string sIconSizeSmall;
  std::string sImageIndexSmall;
  std::string sImageIndexLarge;
  office::PicturePtr oPicture;
  const bool bDone =
      TopLevel({"dsrAddIn.Quillory_GetImage(sImage)", [&] { return Values{sImage}; },
                "lOutlookVersion,lColorIndex,lIconSizeSmall,sIconSizeSmall,sImageIndexSmall,sImageIndexLarge",
                [&] {
                  return Values{lOutlookVersion, lColorIndex,      lIconSizeSmall,
                                sIconSizeSmall,  sImageIndexSmall, sImageIndexLarge};
                }},
               [&] {
                 if (!mcolPictures_) {
                   mcolPictures_ = std::make_unique<std::map<std::string, PictureList>>();
                   // Indexing creates an empty list for each supported size; the pictures follow
                   // when a size is first used.
                   for (const char* size : {"16", "20", "24", "32"}) (*mcolPictures_)[size];
                 }
                 lIconSizeSmall = mGraphics::IconSizeSmall();
                 sIconSizeSmall = std::to_string(lIconSizeSmall);
                 // Uses find, since indexing would quietly add a list for an unsupported size
                 // instead of raising the error below.
                 auto list = mcolPictures_->find(sIconSizeSmall);
                 if (list == mcolPictures_->end()) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
                 // A list that is not empty counts as complete. One left half filled by a failed
                 // load would break that rule, which is why a failure further down throws the
                 // whole cache away.
                 if (list->second.empty())
                   FillPictureList(list->second, lIconSizeSmall, lOutlookVersion, lColorIndex, sImageIndexSmall,
                                   sImageIndexLarge);
                 // The name "Null" asks for no picture: the call succeeds with a null result and
                 // the cache stays. The test stands behind the filling, so even this request loads
                 // the pictures of the current size.
                 if (sImage == "Null") return;
                 auto picture = list->second.find(text::Fold(sImage));
                 if (picture == list->second.end()) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
                 oPicture = picture->second;
               });
  if (!bDone) {
    // A failed picture releases the whole cache; the next call builds it
    // again from the start.
    mcolPictures_.reset();
    return nullptr;
  }
  return oPicture;
}

}  // namespace qy
