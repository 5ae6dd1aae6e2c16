// InspWrap in an Outlook 2003 window edited by Word: the global Word template
// that carries the add-in's Word toolbar, the window's own copy of it, the
// toolbar named with the wrapper's key, Word's window and document events
// that load and show it, and the removal of the window's template files.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "addin/InspWrap.h"
#include "addin/mInspectorBar.h"
#include "addin/mSinkInsp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mFiles.h"
#include "menus/mActionsReport.h"
#include "menus/mComboDoc.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"

namespace qy {
namespace {

using HuntERR31::Trace;

Variant DocValue(const word::DocumentPtr& Doc) {
  return Variant::Object("Document", Doc != nullptr);
}

Variant WindowValue(const word::WindowPtr& Wn) {
  return Variant::Object("Window", Wn != nullptr);
}

std::filesystem::path TemplatesFolder() {
  return G().gsAppFolder / "Settings" / "Templates";
}

// The add-in's template files: "Quillory.dot", "Quillory.<key>.dot" and
// their ".New.dot" variants.
bool IsAddInTemplate(const std::string& sName) {
  return sName.starts_with("Quillory.") && sName.ends_with(".dot");
}

// Runs write(path) under the name given, then, while it fails, under the name
// with every ".dot" replaced by ".New.dot"; the name finally used stays in
// sPath. The last of kTemplateNameAttempts names passes its failure on.
template <class Write>
void WriteUnderFreeName(std::string& sPath, Write write) {
  for (int lAttempt = 1; lAttempt < InspWrap::kTemplateNameAttempts; ++lAttempt) {
    if (IgnoreErrors([&] { write(sPath); })) return;
    sPath = text::Replace(sPath, ".dot", ".New.dot");
  }
  write(sPath);
}

}  // namespace

void DeleteTemplateFiles() {
  IgnoreErrors([&] {
    if (G().gsAppFolder.empty()) return;
    const std::filesystem::path folder = TemplatesFolder();
    std::error_code ec;
    // Only a real folder inside the add-in's folder: a link is not followed.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return;
    platform::Files& files = P().machine().files();
    std::vector<std::filesystem::path> templates;
    bool bOthers = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const bool bFile = std::filesystem::is_regular_file(entry.symlink_status(ec));
      if (bFile && IsAddInTemplate(entry.path().filename().string()))
        templates.push_back(entry.path());
      else
        bOthers = true;
    }
    bool bLeft = bOthers;
    for (const auto& file : templates)
      if (files.Delete(file)) bLeft = true;  // still held open: it stays
    if (!bLeft) files.Delete(folder);
  });
}

void InspWrap::CreateGlobalTemplate() {
  Globals& g = G();
  word::DocumentPtr oDoc;
  Handled(
      {"InspWrap.CreateGlobalTemplate",
       {},
       "gsGlobalTemplateFilename",
       [&] { return Values{G().gsGlobalTemplateFilename.string()}; }},
      [&] {
        Trace("InspWrap.CreateGlobalTemplate ID:" + msInspWrapKey);
        g.gbReloadWordMenu = false;
        if (!moWord) HuntERR31::RaiseObjectNotSet();
        mFiles::CreateFolder(TemplatesFolder());
        // The template's first version: an empty document saved as a
        // template (under a new name while the old file is held).
        oDoc = moWord->DocumentsAdd(false);
        std::string sGlobal = g.gsGlobalTemplateFilename.string();
        WriteUnderFreeName(sGlobal, [&](const std::string& sPath) { oDoc->SaveAs(sPath, word::wdFormatTemplate); });
        g.gsGlobalTemplateFilename = sGlobal;
        oDoc->Close(word::wdDoNotSaveChanges);
        // A document on that template, which takes the bar while it is
        // where Word keeps command-bar changes.
        oDoc = moWord->DocumentsAdd(false);
        oDoc->AttachedTemplate(sGlobal);
        moWord->CustomizationContext(
            office::ObjectRef(office::ObjectKind::Other, oDoc->AttachedTemplate(), "Template"));
        bool bReload = true;
        mInspectorBar::AddWordBar(oDoc, bReload);
        oDoc->AttachedTemplate()->Save();
        oDoc->Close(word::wdDoNotSaveChanges);
        oDoc.reset();
        moWord->NormalTemplate()->Saved(true);
      },
      ErrSteps<void>{.cleanUp =
                         [&](Failure&) {
                           // The next set-up tries again; nothing is left open.
                           g.gbReloadWordMenu = true;
                           IgnoreErrors([&] {
                             if (oDoc && !oDoc->Closed()) oDoc->Close(word::wdDoNotSaveChanges);
                           });
                           IgnoreErrors([&] { moWord->NormalTemplate()->Saved(true); });
                         },
                     .flags = EA_DEFAULT});
}

void InspWrap::SetupWordMail() {
  PassOn({"InspWrap.SetupWordMail",
          {},
          "msInspWrapKey,gbReloadWordMenu,gsGlobalTemplateFilename,msAttachedTemplateFilename",
          [&] {
            const Globals& g = G();
            return Values{msInspWrapKey, g.gbReloadWordMenu, g.gsGlobalTemplateFilename.string(),
                          msAttachedTemplateFilename};
          }},
         [&] {
           Trace("InspWrap.SetupWordMail ID:" + msInspWrapKey);
           if (!moWordDoc || !moWord) HuntERR31::RaiseObjectNotSet();
           Globals& g = G();
           const std::string& gsAppTitle = g.gsAppTitle;
           if (!mFiles::FileExists(g.gsGlobalTemplateFilename) || g.gbReloadWordMenu) CreateGlobalTemplate();
           // The window's own copy (under a new name while its old copy is
           // still attached and held by Word).
           WriteUnderFreeName(msAttachedTemplateFilename, [&](const std::string& sPath) {
             mFiles::CopyFile(g.gsGlobalTemplateFilename, sPath, true);
             if (!mFiles::FileExists(sPath)) Raise(VBERR_FILE_NOT_FOUND, "File not found");
           });
           moWordDoc->Activate();
           moWordDoc->AttachedTemplate(msAttachedTemplateFilename);
           moWord->CustomizationContext(office::ObjectRef(office::ObjectKind::Document, moWordDoc, "Document"));
           // This window's bar from an earlier set-up comes back under the
           // plain title to be found and filled.
           const office::CommandBarsPtr olBars = moWordDoc->CommandBars();
           for (std::int32_t i = 1; i <= olBars->Count(); ++i) {
             const office::CommandBarPtr olBar = olBars->Item(i);
             if (olBar->Name() == gsAppTitle + "." + msInspWrapKey) olBar->Name(gsAppTitle);
           }
           moWordDoc->Activate();
           bool bReload = false;
           molComboBar = mInspectorBar::AddWordBar(moWordDoc, bReload);
           moWordDoc->Activate();
           // The window's bar carries the wrapper's key in its name: a click
           // of its buttons finds the window by it. Word shows the bars of
           // every mail window in one collection: the other windows' bars stay.
           molComboBar->Name(gsAppTitle + "." + msInspWrapKey);
           for (std::int32_t i = olBars->Count(); i >= 1; --i) {
             const office::CommandBarPtr olBar = olBars->Item(i);
             if (olBar->Name() == gsAppTitle) olBar->Delete();
           }
           mInspectorBar::GetCategories(molInspector, molComboBar, msItemCategoriesOld, true);
           mComboDoc::UpdateRecentInspCatMenu(molComboBar, mbWordMail);
           IgnoreErrors([&] { moWord->NormalTemplate()->Saved(true); });
           mbWordBarPending = true;
           InspectorTimer = ArmTimer(100, &InspWrap::InspectorTimer_Timer, InspectorTimerSink);
         });
}

void InspWrap::KillWrapper() {
  IgnoreErrors([&] { KillTemplateTimer = ArmTimer(3000, &InspWrap::KillTemplateTimer_Timer, KillTemplateTimerSink); });
}

void InspWrap::KillTemplateTimer_Timer() {
  TopLevel({"InspWrap.KillTemplateTimer_Timer", {}, "msInspWrapKey", [&] { return Values{msInspWrapKey}; }}, [&] {
    if (KillTemplateTimer) KillTemplateTimer->Enabled(false);
    KillTemplateTimer.reset();
    KillTemplateTimerSink.Disconnect();
    // The window's own template files (a file still in use stays).
    IgnoreErrors([&] {
      if (G().gsAppFolder.empty()) return;
      const std::filesystem::path folder = TemplatesFolder();
      const std::string sPrefix = "Quillory." + msInspWrapKey + ".";
      std::error_code ec;
      if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return;
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Only the window's own template files: no link, nothing else.
        const std::string sName = entry.path().filename().string();
        if (sName.starts_with(sPrefix) && IsAddInTemplate(sName) &&
            std::filesystem::is_regular_file(entry.symlink_status(ec)))
          files.push_back(entry.path());
      }
      for (const auto& file : files) P().machine().files().Delete(file);
    });
    mSinkInsp::KillInsp(msInspWrapKey, shared_from_this());
  });
}

void InspWrap::TestResinkWordMenu() {
  PassOn({"InspWrap.TestResinkWordMenu"}, [&] {
    Trace("InspWrap.TestResinkWordMenu ID:" + msInspWrapKey);
    const outlook::ApplicationPtr golApp = G().golApp;
    if (!golApp || G().glOutlookVersion != 11) return;
    outlook::InspectorsPtr olInspectors = golApp->Inspectors();
    std::int32_t lWordMail = 0;
    const std::int32_t count = olInspectors->Count();
    for (std::int32_t i = 1; i <= count; ++i)
      if (olInspectors->Item(i)->IsWordMail()) ++lWordMail;
    if (lWordMail < 2) G().gbResinkWordMenu = true;
  });
}

void InspWrap::WordWindowEvent(const char* sSignature, const word::DocumentPtr& Doc, const word::WindowPtr& Wn,
                               bool bJump) {
  TopLevel({sSignature,
            [&] {
              return Values{DocValue(Doc), WindowValue(Wn)};
            },
            "mbNewWordMail,gbJump",
            [&] {
              return Values{mbNewWordMail, G().gbJump};
            }},
           [&] {
             if (mbNewWordMail && moWordDoc) {
               bool bActive = false;
               const bool bRead = IgnoreErrors([&] { bActive = moWordDoc->ActiveWindow()->Active(); });
               if (bRead && bActive && Wn && Wn->EnvelopeVisible()) {
                 mbNewWordMail = false;
                 LoadInspectorMenus(std::string(sSignature).substr(0, std::string(sSignature).find('(')));
                 Globals& g = G();
                 if (bJump && g.gbJump) {
                   // Back from the Menu Builder opened in this menu: the menu
                   // opens again at the edited entry.
                   g.gbJump = false;
                   molInspector->Activate();
                   if (molComboBar)
                     g.goEditMenuRootPopup = std::dynamic_pointer_cast<office::CommandBarPopup>(
                         molComboBar->FindControl(office::msoControlPopup, {}, std::string("Derazozade.RootMenu")));
                   mActions::ActivateMenuNode();
                 }
               }
             }
             IgnoreErrors([&] {
               if (!mbWordBarPending && molComboBar) molComboBar->Visible(true);
             });
           });
}

void InspWrap::moWord_WindowActivate(const word::DocumentPtr& Doc, const word::WindowPtr& Wn) {
  WordWindowEvent("InspWrap.moWord_WindowActivate(Doc,Wn)", Doc, Wn, true);
}

void InspWrap::moWord_WindowDeactivate(const word::DocumentPtr& Doc, const word::WindowPtr& Wn) {
  if (G().gbMenusReloading) {
    // Only the bar's visibility while the menus are rebuilt.
    IgnoreErrors([&] {
      if (!mbWordBarPending && molComboBar) molComboBar->Visible(true);
    });
    return;
  }
  WordWindowEvent("InspWrap.moWord_WindowDeactivate(Doc,Wn)", Doc, Wn, false);
}

void InspWrap::moWord_DocumentChange() {
  IgnoreErrors([&] {
    if (molComboBar && !molComboBar->Visible()) molComboBar->Visible(true);
  });
}

void InspWrap::moWord_DocumentBeforeClose(const word::DocumentPtr& Doc, bool& Cancel) {
  TopLevel({"InspWrap.moWord_DocumentBeforeClose(Doc,Cancel)",
            [&] {
              return Values{DocValue(Doc), Cancel};
            }},
           [&] {
             // Closing the mail does not ask to save the window's template.
             if (moWordDoc && !moWordDoc->Closed()) moWordDoc->AttachedTemplate()->Saved(true);
           });
}

}  // namespace qy
