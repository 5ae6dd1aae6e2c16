/*
 * Gives every caller the same AddInHooks, held in P()'s process state.
 */
#include "core/AddInHooks.h"

#include "core/Process.h"

namespace qy {

AddInHooks& Hooks() {
  return P().State<AddInHooks>();
}

}  // namespace qy
