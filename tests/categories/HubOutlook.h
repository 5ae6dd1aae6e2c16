// Outlook as the event hub holds it after start-up, for the category tests
// that call the master-list units directly (no add-in connection).
#pragma once
#include <cstdint>
#include <filesystem>

#include "core/Process.h"
#include "platform/outlook/Application.h"

namespace qy::test {

inline void HubHoldsOutlook(const outlook::ApplicationPtr& app, std::int32_t version,
                            const std::filesystem::path& appFolder) {
  Globals& g = G();
  g.golApp = app;
  g.glOutlookVersion = version;
  g.gsCategoriesFileName = appFolder / "Settings" / "Categories.xml";
}

}  // namespace qy::test
