// The item-window registry's answer to the Menu Builder
// (builder/BuilderHooks.h).
#include "addin/mSinkInsp.h"
#include "builder/BuilderHooks.h"

namespace qy::hooks::builder {
namespace {

class AddInForBuilder : public AddInView {
  office::CommandBarPtr GetWordComboBar(const outlook::InspectorPtr& o) override {
    return mSinkInsp::GetWordComboBar(o);
  }
  void ReloadInspectors() override { mSinkInsp::ReloadInspectors(); }
};

}  // namespace

void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInForBuilder>());
}

}  // namespace qy::hooks::builder
