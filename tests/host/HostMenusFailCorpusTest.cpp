// End-to-end: Outlook 2003 and 2007, which build the toolbar's menus level by
// level from the menus file at start, started on each menus file that once
// made a start fail (tests/fuzz/corpus/menus-file/fail-*). Each start must
// end as a clean one does: Outlook quits at the end of the script, with no
// signal and no sanitizer report, and the add-in records a bounded number of
// failures (the load-error window is shown for one forced load at a time,
// never from inside a failing build).
#include <algorithm>
#include <cctype>
#include <tuple>

#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

fs::path FailCorpus() {
  return fs::path(qy::test::SourceDir()) / "tests" / "fuzz" / "corpus" / "menus-file";
}

// The corpus files, by name; listed when the tests are made, so a file added
// to the folder is a case of the next build.
std::vector<std::string> FailFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(FailCorpus(), ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.rfind("fail-", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A start may record this many failures: the failing level of each bar's
// build, its one restart, and the load reports of the forced loads.
constexpr std::size_t kMostReports = 40;

class HostMenusFailCorpusTest : public HostTest,
                                public ::testing::WithParamInterface<std::tuple<std::string, std::int32_t>> {};

TEST_P(HostMenusFailCorpusTest, OutlookStartsOnTheMenusFileAndQuitsCleanly) {
  const auto& [name, version] = GetParam();
  fs::create_directories(AddInFolder() / "Menus");
  fs::copy_file(FailCorpus() / name, AddInFolder() / "Menus" / "Menus.xml", fs::copy_options::overwrite_existing);
  const HostRun run = RunScript(version, "advance 10s\nactivate explorer 1\nadvance 5s\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Outlook has ended"));
  EXPECT_THAT(run.output, Not(HasSubstr("Sanitizer")));
  EXPECT_THAT(run.output, Not(HasSubstr("runtime error:")));
  std::string log;
  if (fs::exists(AddInFolder() / "Error.log")) log = ReadFile(AddInFolder() / "Error.log");
  EXPECT_LE(Occurrences(log, "Error Method: "), kMostReports) << log;
  EXPECT_THAT(log, Not(HasSubstr("Form already displayed"))) << log;
}

// A menus file that parses but whose first entry cannot be built: the
// user's Retry reads it again and the build fails again, so the load-error
// window comes back; the user's next choice, a new file, ends the cycle and
// the toolbar's menus are built from it.
class HostMenusRetryTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Outlook, HostMenusRetryTest, ::testing::Values(11, 12),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param); });

TEST_P(HostMenusRetryTest, EachFailedBuildShowsTheLoadErrorWindowAgainUntilAFileLoads) {
  fs::create_directories(AddInFolder() / "Menus");
  fs::copy_file(FailCorpus() / "fail-top-priority-x.xml", AddInFolder() / "Menus" / "Menus.xml",
                fs::copy_options::overwrite_existing);
  const HostRun run = RunScript(GetParam(),
                                "user when \"Quillory File Load Error\" press \"Retry This File\"\n"
                                "user when \"Quillory File Load Error\" press \"Create New File\"\n"
                                "dialog-user when messagebox \"Quillory\" answer ok\n"
                                "advance 10s\nactivate explorer 1\nadvance 5s\nprint commandbars\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("A new file was created named")) << run.output;
  const std::string bars = Joined(Block(run.output, "print commandbars"));
  EXPECT_THAT(bars, HasSubstr("popup \"Standard Filters\"")) << bars;
  EXPECT_THAT(bars, HasSubstr("popup \"Standard Searches\"")) << bars;
  const std::string log = ReadFile(AddInFolder() / "Error.log");
  EXPECT_EQ(Occurrences(log, "LoadMenus Error Report"), 2u) << log;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::string, std::int32_t>>& info) {
  std::string name = std::get<0>(info.param);
  name = name.substr(0, name.rfind('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_Outlook" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostMenusFailCorpusTest,
                         ::testing::Combine(::testing::ValuesIn(FailFiles()), ::testing::Values(11, 12)), CaseName);
// Until the corpus has a file, the suite has no case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HostMenusFailCorpusTest);

}  // namespace
}  // namespace qy::test
