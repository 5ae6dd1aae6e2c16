#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/word/Word.h"
#include "tests/platform/TempFolder.h"

namespace qy::word {
namespace {

TEST(WordTest, DocumentsShareTheCommandBarsAndCustomizingMarksTheTemplateUnsaved) {
  auto system = office::CommandBarSystem::Create(11);
  auto word = Application::Create(system, "C:\\Templates\\Normal.dot");
  auto mail1 = word->AddDocument("Mail 1");
  auto mail2 = word->AddDocument("Mail 2");
  ASSERT_EQ(mail1->CommandBars(), mail2->CommandBars());
  EXPECT_EQ(word->ActiveDocument(), mail2);

  auto normal = word->NormalTemplate();
  EXPECT_TRUE(normal->Saved());
  auto bar = mail1->CommandBars()->Add("Quillory.12", office::msoBarTop, false, true);
  bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
  EXPECT_TRUE(normal->Saved());  // temporary changes are not kept
  mail1->CommandBars()->Add("Quillory.13");
  EXPECT_FALSE(normal->Saved());

  // A bar of Word's collection names Word as its parent.
  auto parent = bar->Parent();
  ASSERT_EQ(parent.Kind(), office::ObjectKind::Application);
  EXPECT_EQ(parent.As<Application>()->ActiveDocument(), mail2);

  // Attaching "" attaches the Normal template; marking it saved sticks.
  mail1->AttachedTemplate("C:\\Data\\Quillory.12.dot");
  EXPECT_EQ(mail1->AttachedTemplate()->Name(), "Quillory.12.dot");
  EXPECT_EQ(mail1->AttachedTemplate()->Path(), "C:\\Data");
  mail1->AttachedTemplate("");
  EXPECT_EQ(mail1->AttachedTemplate(), normal);
  mail1->AttachedTemplate()->Saved(true);
  EXPECT_TRUE(normal->Saved());

  // With a document as the customization context the template stays saved.
  word->CustomizationContext(office::ObjectRef(office::ObjectKind::Document, mail1, "Document"));
  mail1->CommandBars()->Add("Quillory.14");
  EXPECT_TRUE(normal->Saved());

  mail2->Close();
  EXPECT_EQ(word->ActiveDocument(), mail1);
  EXPECT_THROW(mail2->CommandBars(), platform::ComError);
  mail1->Close();
  EXPECT_THROW(word->ActiveDocument(), platform::ComError);
}

}  // namespace
}  // namespace qy::word

namespace qy::word {
namespace {

namespace fs = std::filesystem;

// Word on a machine whose folder holds the template files.
class WordTemplateTest : public ::testing::Test {
protected:
  WordTemplateTest()
      : machine_(platform::Machine::Open(folder_.path())),
        word_(Application::Create(office::CommandBarSystem::Create(11), "Normal.dot", 0, &machine_->files())) {
    fs::create_directories(Templates());
  }

  fs::path Templates() const { return folder_.path() / "Templates"; }
  std::string PathOf(const std::string& name) const { return (Templates() / name).string(); }
  std::vector<std::string> BarNames() {
    std::vector<std::string> names;
    for (const auto& bar : word_->CommandBars()->Bars())
      if (!bar->Deleted()) names.push_back(bar->Name());
    return names;
  }

  // A template built as the add-in builds its own: an empty document saved
  // as a template, then a document on it that takes a bar while the template
  // is the customization context, the template saved.
  void BuildTemplate(const std::string& path) {
    auto first = word_->DocumentsAdd(false);
    first->SaveAs(path, wdFormatTemplate);
    first->Close(wdDoNotSaveChanges);
    auto doc = word_->DocumentsAdd(false);
    doc->AttachedTemplate(path);
    word_->CustomizationContext(office::ObjectRef(office::ObjectKind::Other, doc->AttachedTemplate(), "Template"));
    auto bar = doc->CommandBars()->Add("Quillory", office::msoBarTop);
    auto popup = bar->Controls()->Add(office::msoControlPopup);
    popup->Tag("Derazozade.RootMenu");
    auto entry = std::static_pointer_cast<office::CommandBarPopup>(popup)->Controls()->Add();
    entry->Tag("WordMail.Node.1");
    entry->Caption("&Business");
    bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true)->Tag("Insp.1");  // not kept
    EXPECT_FALSE(doc->AttachedTemplate()->Saved());
    doc->AttachedTemplate()->Save();
    EXPECT_TRUE(doc->AttachedTemplate()->Saved());
    doc->Close(wdDoNotSaveChanges);
  }

  platform::testing::TempFolder folder_;
  std::unique_ptr<platform::Machine> machine_;
  ApplicationPtr word_;
};

TEST_F(WordTemplateTest, ACopyOfASavedTemplateBringsItsBarsToTheDocumentItIsAttachedTo) {
  const std::string global = PathOf("Quillory.dot");
  BuildTemplate(global);
  ASSERT_TRUE(fs::is_regular_file(global)) << "the template is a file of the machine";
  // The template left Word with the last document on it, and its bar too.
  EXPECT_THAT(BarNames(), ::testing::IsEmpty());

  const std::string copy = PathOf("Quillory.7.dot");
  ASSERT_FALSE(machine_->files().Copy(global, copy));
  auto mail = word_->AddDocument("Budget 2012");
  mail->AttachedTemplate(copy);
  EXPECT_THAT(BarNames(), ::testing::ElementsAre("Quillory"));
  auto bar = mail->CommandBars()->Item("Quillory");
  auto entry = bar->FindControl({}, {}, std::string("WordMail.Node.1"), false, true);
  ASSERT_NE(entry, nullptr) << "the menu comes back with the bar";
  EXPECT_EQ(entry->Caption(), "&Business");
  EXPECT_EQ(bar->FindControl({}, {}, std::string("Insp.1")), nullptr) << "a temporary control is not kept";
  EXPECT_EQ(word_->BarsShownIn(mail).size(), 1u);
  EXPECT_TRUE(mail->AttachedTemplate()->Saved());

  mail->Close();
  EXPECT_THAT(BarNames(), ::testing::IsEmpty());
}

TEST_F(WordTemplateTest, ALoadedTemplateIsHeldOpenAndCannotBeOverwritten) {
  const std::string global = PathOf("Quillory.dot");
  BuildTemplate(global);
  auto mail = word_->AddDocument("Budget 2012");
  mail->AttachedTemplate(global);
  platform::Files& files = machine_->files();
  EXPECT_TRUE(files.IsLocked(global));
  EXPECT_TRUE(files.Write(global, "another program's text")) << "nobody writes over a template Word holds";
  auto other = word_->DocumentsAdd(false);
  try {
    other->SaveAs(global, wdFormatTemplate);
    ADD_FAILURE() << "Word saved a document over a loaded template";
  } catch (const platform::ComError& e) {
    EXPECT_EQ(e.number(), kErrFileOpenElsewhere);
  }
  // Word itself saves the template it holds.
  EXPECT_NO_THROW(mail->AttachedTemplate()->Save());
  // Attaching the Normal template lets the file go.
  mail->AttachedTemplate("");
  EXPECT_FALSE(files.IsLocked(global));
  EXPECT_NO_THROW(other->SaveAs(global, wdFormatTemplate));
  other->Close(wdDoNotSaveChanges);
  EXPECT_FALSE(files.IsLocked(global));
}

TEST_F(WordTemplateTest, WordRaisesItsWindowAndDocumentEventsInItsOrder) {
  std::vector<std::string> seen;
  auto name = [](const DocumentPtr& d) { return d ? d->Name() : std::string("-"); };
  auto c1 = word_->events.WindowActivate.Connect([&](const DocumentPtr& d, const WindowPtr& w) {
    seen.push_back("WindowActivate " + name(d) + (w->Active() ? " active" : ""));
  });
  auto c2 = word_->events.WindowDeactivate.Connect(
      [&](const DocumentPtr& d, const WindowPtr&) { seen.push_back("WindowDeactivate " + name(d)); });
  auto c3 =
      word_->events.DocumentChange.Connect([&] { seen.push_back("DocumentChange " + name(word_->ActiveDocument())); });
  bool cancelOnce = true;
  auto c4 = word_->events.DocumentBeforeClose.Connect([&](const DocumentPtr& d, bool& cancel) {
    seen.push_back("DocumentBeforeClose " + name(d));
    cancel = std::exchange(cancelOnce, false);
  });

  auto first = word_->AddDocument("First", 0x100);
  auto second = word_->AddDocument("Second", 0x200);
  EXPECT_TRUE(first->ActiveWindow()->EnvelopeVisible());
  word_->HostWindowActivation(first, true);
  word_->HostWindowActivation(second, true);
  auto blank = word_->DocumentsAdd(false);
  EXPECT_FALSE(blank->ActiveWindow()->EnvelopeVisible());
  blank->Close(wdDoNotSaveChanges);  // cancelled
  blank->Close(wdDoNotSaveChanges);
  word_->HostWindowActivation(second, false);
  EXPECT_THAT(
      seen, ::testing::ElementsAre("DocumentChange First", "WindowActivate First active", "WindowDeactivate First",
                                   "DocumentChange Second", "WindowActivate Second active", "DocumentChange Document1",
                                   "DocumentBeforeClose Document1", "DocumentBeforeClose Document1",
                                   "DocumentChange Second", "WindowDeactivate Second"));
  EXPECT_TRUE(blank->Closed());
}

}  // namespace
}  // namespace qy::word
