// The ribbon's PNG icons among the embedded resources: exactly the names,
// Outlook versions and sizes the ribbon's picture cache loads, each one a
// picture of its size, found without regard to case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mGraphics.h"
#include "resources/Resources.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// The icons the add-in carries: names after "<version * 1000 + size>_".
struct IconRow {
  std::vector<std::string> names;
  std::vector<int> versions;
  std::vector<int> sizes;
};

std::vector<std::string> ColorNames() {
  std::vector<std::string> names;
  for (int c = 100; c <= 125; ++c) names.push_back("CAT" + std::to_string(c));
  return names;
}

std::vector<IconRow> CarriedIcons() {
  std::vector<std::string> small = ColorNames();
  for (const char* name : {"CATEGORYRED", "COPY", "GROUPCATEGORY", "PASTE", "REDO", "UNDO"}) small.push_back(name);
  return {
      {{"ACTIONS", "APPLYACTIONS", "QUILLORY", "CATEGORYEDITOR", "DISABLEACTIONS"},
       {12, 14, 15},
       {16, 20, 24, 32, 40, 48, 64}},
      {small, {12, 14, 15}, {16, 20, 24, 32}},
      {{"OPTIONS"}, {12}, {32, 40, 48, 64}},
      {{"QYSEARCH"}, {14, 15}, {32, 40, 48, 64}},
      {{"GROUPSEARCH", "LAYOUT", "TOOLS"}, {14, 15}, {16, 20, 24, 32}},
      {{"GROUPCONTACT", "RECENT"}, {14}, {16, 20, 24, 32}},
  };
}

std::string IconName(int version, int size, const std::string& name) {
  return std::to_string(version * 1000 + size) + "_" + name;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

using IconResourcesTest = CoreTest;

TEST_F(IconResourcesTest, ExactlyTheCarriedIconsExistEachAPictureOfItsSize) {
  std::set<std::string> carried;
  std::set<std::string> allNames = {"CAT099", "CAT126"};
  for (const IconRow& row : CarriedIcons())
    for (const std::string& name : row.names) {
      allNames.insert(name);
      for (int version : row.versions)
        for (int size : row.sizes) carried.insert(IconName(version, size, name));
    }
  EXPECT_EQ(carried.size(), 533u);

  // Every combination of the names with the versions and sizes around the
  // carried ones: present exactly when carried, and then a picture of the size.
  int found = 0;
  for (int version : {11, 12, 13, 14, 15, 16}) {
    for (int size : {8, 16, 20, 24, 32, 40, 48, 64, 96}) {
      for (const std::string& name : allNames) {
        const std::string resource = IconName(version, size, name);
        const auto bytes = resources::Find(resource);
        ASSERT_EQ(bytes.has_value(), carried.count(resource) == 1) << resource;
        if (!bytes) continue;
        ++found;
        // The add-in spells the names in mixed case ("15016_Quillory").
        const auto lower = resources::Find(Lower(resource));
        ASSERT_TRUE(lower.has_value()) << resource;
        EXPECT_EQ(lower->data(), bytes->data()) << resource;

        const office::PicturePtr picture = mGraphics::LoadImageFromResource(resource);
        ASSERT_TRUE(picture) << resource;
        EXPECT_EQ(picture->width, size) << resource;
        EXPECT_EQ(picture->height, size) << resource;
      }
    }
  }
  EXPECT_EQ(found, 533);
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(IconResourcesTest, IconsOutsideTheSetFailAsMissingResources) {
  for (const char* resource :
       {"15016_CAT126", "14016_OPTIONS", "15016_RECENT", "15016_GROUPCONTACT", "12016_TOOLS", "12032_QYSEARCH",
        "13016_ACTIONS", "15040_COPY", "15016_ACTIONS.png", "15016ACTIONS", "_ACTIONS"}) {
    EXPECT_FALSE(resources::Find(resource).has_value()) << resource;
    const PendingError e = RaisedBy([&] { mGraphics::LoadImageFromResource(resource); });
    EXPECT_EQ(e.number, 326) << resource;
    EXPECT_EQ(e.description.rfind("Error: Resource with identifier '" + std::string(resource) + "' not found", 0), 0u)
        << e.description;
  }
}

// The artwork: a transparent background, something drawn, no two pictures of
// one version and size alike, and 26 different colours for the categories.
TEST_F(IconResourcesTest, PicturesAreDrawnAndTellApart) {
  for (int version : {12, 14, 15}) {
    for (int size : {16, 20, 24, 32, 40, 48, 64}) {
      std::vector<std::pair<std::string, office::PicturePtr>> pictures;
      for (const IconRow& row : CarriedIcons()) {
        if (std::find(row.versions.begin(), row.versions.end(), version) == row.versions.end()) continue;
        if (std::find(row.sizes.begin(), row.sizes.end(), size) == row.sizes.end()) continue;
        for (const std::string& name : row.names)
          pictures.emplace_back(name, mGraphics::LoadImageFromResource(IconName(version, size, name)));
      }
      ASSERT_FALSE(pictures.empty());
      std::set<std::uint32_t> centreColors;
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& [name, picture] = pictures[i];
        const std::string where = IconName(version, size, name);
        const auto& px = picture->pixels;
        EXPECT_EQ(px.front(), 0u) << where << ": the top left corner is transparent";
        EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; })) << where;
        for (std::size_t j = 0; j < i; ++j)
          EXPECT_TRUE(pictures[j].second->pixels != px) << where << " looks like " << pictures[j].first;
        if (name.rfind("CAT1", 0) == 0) {
          const std::uint32_t centre = px[static_cast<std::size_t>(size / 2) * size + size / 2];
          EXPECT_EQ(centre >> 24, 0xFFu) << where;
          centreColors.insert(centre);
        }
      }
      if (size <= 32) {
        EXPECT_EQ(centreColors.size(), 26u) << version << " " << size;
      }
    }
  }
}

TEST_F(IconResourcesTest, TheToolbarFacesAreBitmapsWhoseMasksLetTheBackgroundShowAroundTheGlyph) {
  constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
  std::vector<std::vector<std::uint32_t>> faces;
  for (const char* name : {"Undo", "Redo", "Undo2007", "Redo2007"}) {
    SCOPED_TRACE(name);
    const office::PicturePtr face = mGraphics::LoadResBitmap(name);
    const office::PicturePtr mask = mGraphics::LoadResBitmap(std::string(name) + "Mask");
    ASSERT_EQ(face->width, 16);
    ASSERT_EQ(face->height, 16);
    ASSERT_EQ(mask->width, 16);
    ASSERT_EQ(mask->height, 16);
    int glyph = 0;
    for (std::size_t i = 0; i < mask->pixels.size(); ++i) {
      const std::uint32_t m = mask->pixels[i];
      ASSERT_TRUE(m == kWhite || m == kBlack) << i;
      if (m == kBlack) {
        ++glyph;
        EXPECT_NE(face->pixels[i], kWhite) << i;
      } else {
        EXPECT_EQ(face->pixels[i], kWhite) << i;
      }
    }
    EXPECT_GT(glyph, 30);
    EXPECT_LT(glyph, 160);
    EXPECT_EQ(mask->pixels.front(), kWhite) << "the top left corner shows the background";
    for (const auto& other : faces) EXPECT_NE(face->pixels, other);
    faces.push_back(face->pixels);
  }
  // Found without regard to case; a face that is not carried fails as a
  // missing resource does.
  EXPECT_EQ(mGraphics::LoadResBitmap("undo2007mask")->pixels, mGraphics::LoadResBitmap("Undo2007Mask")->pixels);
  EXPECT_EQ(RaisedBy([] { mGraphics::LoadResBitmap("NoSuchFace"); }).number, 326);
  // Decoded once per process: a second call hands out the same picture; a
  // missing face keeps failing.
  EXPECT_EQ(mGraphics::LoadResBitmap("Undo2007Mask"), mGraphics::LoadResBitmap("Undo2007Mask"));
  EXPECT_EQ(RaisedBy([] { mGraphics::LoadResBitmap("NoSuchFace"); }).number, 326);
}

}  // namespace
}  // namespace qy::test
