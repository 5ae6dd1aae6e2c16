#include "core/ProcessWindows.h"

#include "core/Process.h"
#include "platform/Machine.h"

namespace qy {

platform::Windows& Win() {
  return P().machine().windows();
}

}  // namespace qy
