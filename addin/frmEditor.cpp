/*
 * Hands out the one editor object kept in the process state.
 */
#include "addin/frmEditor.h"

#include "core/Process.h"

namespace qy {

frmEditor& frmEditor::Instance() {
  return P().State<frmEditor>();
}

}  // namespace qy
