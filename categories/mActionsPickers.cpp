#include "categories/mActionsPickers.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mActions {

void SelectFolder(outlook::FolderPtr& oFolder, const mShared::WindowObject& objWindow) {
  outlook::FolderPtr olFolder;
  PassOn({"mActions.SelectFolder(oFolder,objWindow)",
          [&] {
            return Values{Variant::Object("MAPIFolder", oFolder != nullptr), Variant::Object("Object")};
          },
          "olFolder", [&] { return Values{Variant::Object("MAPIFolder", olFolder != nullptr)}; }},
         [&] {
           olFolder = G().golApp->GetNamespace("MAPI")->PickFolder();
           if (!olFolder) return;  // cancelled
           const bool bUsable = IgnoreErrors([&] { olFolder->Items()->Count(); });
           if (bUsable) {
             oFolder = olFolder;
           } else {
             mTools::DialogBox("The selected folder was invalid.", 16, "Invalid Folder", objWindow);
           }
         });
}

}  // namespace qy::mActions
