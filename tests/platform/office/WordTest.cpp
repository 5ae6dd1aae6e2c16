#include <gtest/gtest.h>

#include "platform/word/Word.h"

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
