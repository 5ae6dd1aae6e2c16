// The start-up's rotation of the trace logs, with diagnostics on and off.
#include <gtest/gtest.h>

#include "core/TraceLogs.h"
#include "core/mSettings.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// Each test stores the Diagnostics setting, writes the log files and the start text it needs, runs
// CleanUpDebugLogs and reads the result back from disk and from the globals.
class DebugLogRotationTest : public CoreTest {
protected:
  void SetDiagnostics(bool on) { mSettings::SaveXMLSetting("Errors", "Diagnostics", on); }
  std::filesystem::path Current() { return AppFolder() / "DebugCurrent.log"; }
  std::filesystem::path Previous() { return AppFolder() / "DebugPrevious.log"; }
};

TEST_F(DebugLogRotationTest, DiagnosticsOffRemovesBothLogs) {
  SetDiagnostics(false);
  WriteBytes(Current(), "current\r\n");
  WriteBytes(Previous(), "previous\r\n");
  G().startTimes[0] = "Connect 1\r\n";
  HuntERR31::CleanUpDebugLogs();
  EXPECT_FALSE(G().gbDiagnostics);
  EXPECT_FALSE(std::filesystem::exists(Current()));
  EXPECT_FALSE(std::filesystem::exists(Previous()));
  // The collected connect line is gone as well: the slot starts afresh with a single App line. The
  // exact match relies on the fixture's clock standing at that second.
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
}

TEST_F(DebugLogRotationTest, DiagnosticsOnKeepsTheLastRunAsPrevious) {
  SetDiagnostics(true);
  WriteBytes(Current(), "last run\r\n");
  WriteBytes(Previous(), "older run\r\n");
  G().startTimes[0] = "Connect 1\r\nConnect 2\r\n";
  HuntERR31::CleanUpDebugLogs();
  EXPECT_TRUE(G().gbDiagnostics);
  EXPECT_EQ(ReadBytes(Previous()), "last run\r\n");
  // The start text collected so far becomes the whole content of the new current log.
  EXPECT_EQ(ReadBytes(Current()), "Connect 1\r\nConnect 2\r\n");
}

TEST_F(DebugLogRotationTest, DiagnosticsOnWithoutACurrentLogLeavesPreviousAlone) {
  SetDiagnostics(true);
  WriteBytes(Previous(), "older run\r\n");
  G().startTimes[0] = "";
  HuntERR31::CleanUpDebugLogs();
  EXPECT_EQ(ReadBytes(Previous()), "older run\r\n");
  // Empty start text still produces one line end, while the text in the test above, which already
  // ends in one, gains no second.
  EXPECT_EQ(ReadBytes(Current()), "\r\n");
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
}

}  // namespace
}  // namespace qy::test
