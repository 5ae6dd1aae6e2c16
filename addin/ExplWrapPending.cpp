#include <string>

#include "addin/ExplWrap.h"

namespace qy {

// provisional: built by the events work
void ExplWrap::molExplorer_ViewSwitch() {}

// provisional: built by the events work
void ExplWrap::TestOutboxFolder(const std::string&) {}

}  // namespace qy
