// A fixture for the item-window, button and new-item registries: the Outlook
// session of tests/categories, whose end releases the add-in's item-window
// wrappers and new-item sinks first.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/mEvents.h"
#include "addin/mSinkInsp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"
#include "resources/Resources.h"
#include "tests/categories/OutlookSessionFixture.h"
#include "tests/core/Fixture.h"

namespace qy::test {

// The add-in's item-window wrappers and new-item sinks go before the
// process's objects.
class OutlookTest : public OutlookSessionTest {
protected:
  // The menu document of the add-in's own menus file, as loaded at start-up:
  // the item-window toolbars build their menus from it.
  void LoadMenuDocument() {
    auto doc = std::make_shared<pugi::xml_document>();
    const auto bytes = resources::Find("MENUS.XML");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(doc->load_buffer(bytes->data(), bytes->size()));
    G().goGlobalDoc = doc;
  }

  void TearDown() override {
    mSinkInsp::ResetInspWraps();
    mEvents::ResetAddItemEvents();
    OutlookSessionTest::TearDown();
  }
};

}  // namespace qy::test
