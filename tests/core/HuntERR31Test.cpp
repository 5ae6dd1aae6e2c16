/*
 * Drives failures through nested procedure scopes and checks what is left behind: the in-memory
 * record, the report text and the log files in the fixture's add-in folder. A body raises, PassOn
 * records its level and raises again, and TopLevel or Handled ends the failure, so the tests read
 * the record afterwards through the HuntERR31 accessors. That record outlives the failure, and the
 * next one in the same test replaces it, so the order of calls within a test matters. Smaller
 * tests call the formatting helpers directly. Several expectations depend on source line numbers
 * taken with __LINE__, on the fixture's virtual clock and on its fixed language facts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/ComError.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class HuntERR31Test : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Must come after CoreTest::SetUp, which resets the process state these facts are stored in.
    // HeaderHasTheExactForm expects the same language names in its header.
    FixLanguageFacts();
  }
  // Reads the file again on each call, so it shows the log as of that moment; a missing log gives
  // "".
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
};

// Set while Inner, Middle and Outer run, so a test may compare with them only after calling Outer.
int gInnerLine = 0;
int gMiddleLine = 0;
int gOuterLine = 0;

// The bottom of the three levels. The name in the site's parentheses is paired with the value its
// reader returns, which gives sName='abc' in the report.
void Inner(const std::string& sName) {
  PassOn({"mTest.Inner(sName)", [&] { return Values{sName}; }}, [&] {
    // The + 1 points at the Check call, so that call has to stay on the very next line.
    gInnerLine = __LINE__ + 1;
    HuntERR31::Check(false, ERR_GENERAL, "Inner failed");
  });
}

void Middle(int lCount, std::int32_t renumber = 0) {
  std::string sState = "busy";
  // Points at the PassOn line, where the site is built. A line inserted between the two would make
  // the expected number one too small.
  gMiddleLine = __LINE__ + 1;
  // The site carries the arguments, then the names and values of local variables for the Env line,
  // then a new error number; the default 0 asks for no renumbering.
  PassOn({"mTest.Middle(lCount)", [&] { return Values{lCount}; }, "sState", [&] { return Values{sState}; }, renumber},
         [&] { Inner("abc"); });
}

// Ends the failure, so the calling test sees no exception and reads the record instead. The new
// number goes to Middle's site, not to this one.
void Outer(std::int32_t renumber = 0) {
  gOuterLine = __LINE__ + 1;
  TopLevel({"mTest.Outer"}, [&] { Middle(3, renumber); });
}

TEST_F(HuntERR31Test, ThreeLevelsMakeOneReportWithTheInnermostFirst) {
  Outer();
  const std::string report = HuntERR31::ErrReport();
  EXPECT_EQ(HuntERR31::ErrMethod(), "mTest.Inner");
  EXPECT_EQ(HuntERR31::ReportLine(), gInnerLine);
  // The report keeps the source of the original failure, while ErrSource below names ErrorIn,
  // which raised it again on the way up.
  EXPECT_EQ(HuntERR31::ReportSource(), "HuntERR.Check");
  EXPECT_EQ(HuntERR31::ReportDescription(), "Inner failed");

  ASSERT_EQ(report.find("Error: Inner failed \r\n"), 0u);
  // Searching from offset 1 skips the first line, so a second header would be found. Labels such
  // as "Error Name: " do not match, because the colon does not follow directly.
  EXPECT_EQ(report.find("Error: ", 1), std::string::npos);
  const std::size_t inner =
      report.find("    Call Stack: mTest.Inner(sName='abc')  at Line " + std::to_string(gInnerLine) + " -");
  // Each level that passed the failure on shows the line of its own
  // procedure, where its handler is written.
  const std::size_t middle =
      report.find("    Call Stack: mTest.Middle(lCount=3)  at Line " + std::to_string(gMiddleLine) + " -");
  const std::size_t env = report.find("        Env: sState='busy'\r\n");
  const std::size_t outer = report.find("    Call Stack: mTest.Outer()  at Line " + std::to_string(gOuterLine) + " -");
  ASSERT_NE(inner, std::string::npos) << report;
  ASSERT_NE(middle, std::string::npos) << report;
  ASSERT_NE(outer, std::string::npos) << report;
  EXPECT_LT(inner, middle);
  EXPECT_LT(middle, env);
  EXPECT_LT(env, outer);
  // Each call-stack line is padded to exactly 100 characters.
  for (const auto& line : text::Split(report, "\r\n")) {
    if (text::StartsWith(line, "    Call Stack:")) {
      EXPECT_EQ(text::Len(line), 100u) << line;
    }
  }
  // Equality, not containment: the three levels together wrote a single report, followed by one
  // line break.
  EXPECT_EQ(Log(), report + "\r\n");
  EXPECT_EQ(HuntERR31::ErrSource(), "HuntERR.ErrorIn");
  // The preserved line is the topmost level's; the origin's stays the report's.
  EXPECT_EQ(HuntERR31::ErrLine(), gOuterLine);
  // Keeps the check above meaningful: were both numbers equal, it could not tell the topmost level
  // from the one below.
  EXPECT_NE(gMiddleLine, gOuterLine);
}

// A ComError is thrown without a line number, unlike a failed Check, so the callee's entry has
// none to show.
TEST_F(HuntERR31Test, APlatformFailureHasNoLineWhereItHappensButItsCallersHave) {
  // The caller's level shows the line of its own procedure's handler.
  int calleeLine = 0;
  // Points at the TopLevel line below, which must stay directly under this one.
  const int callerLine = __LINE__ + 1;
  TopLevel({"mTest.Caller"}, [&] {
    PassOn({"mTest.Callee"}, [&] {
      calleeLine = __LINE__;
      throw platform::ComError(static_cast<std::int32_t>(0x80004005), "Unspecified error");
    });
  });
  const std::string report = HuntERR31::ErrReport();
  // Padding dashes straight after the parentheses show that the "at Line" part is left out, not
  // written as 0.
  EXPECT_NE(report.find("    Call Stack: mTest.Callee()----"), std::string::npos) << report;
  EXPECT_NE(report.find("    Call Stack: mTest.Caller()  at Line " + std::to_string(callerLine) + " -"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("at Line " + std::to_string(calleeLine)), std::string::npos) << report;
  // Two different lines: the report's belongs to the origin and is 0 here, while the preserved one
  // comes from the topmost level.
  EXPECT_EQ(HuntERR31::ReportLine(), 0);
  EXPECT_EQ(HuntERR31::ErrLine(), callerLine);
}

TEST_F(HuntERR31Test, RenumberingOnTheWayUp) {
  // To ERR_SAVE_ONLY: the report of the called procedure stays, and its header
  // still shows the number the failure began with.
  Outer(ERR_SAVE_ONLY);
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_SAVE_ONLY);
  // The number is ERR_SAVE_ONLY by now, but the header was built at the innermost level, before
  // Middle renumbered the failure.
  EXPECT_THAT(Log(), HasSubstr("    Error Name: ERR_GENERAL \r\n"));
  EXPECT_THAT(Log(), HasSubstr("mTest.Outer()"));

  // To an application-range number: the report is dropped and nothing is logged.
  std::filesystem::remove(AppFolder() / "Error.log");
  // The log of the first run had to be removed above, or the check that no file exists would fail
  // on the old one.
  Outer(ERR_CANCEL);
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_CANCEL);
  EXPECT_TRUE(HuntERR31::IsAppError());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(HuntERR31Test, ApplicationRangeErrorsPassUnrecorded) {
  std::int32_t seen = 0;
  std::string description;
  try {
    // There is no TopLevel around the two levels, so the error leaves both and is caught by the
    // test itself, with number and description unchanged.
    PassOn({"mTest.A"}, [&] { PassOn({"mTest.B"}, [&] { Raise(ERR_APP_WARNING, "Look out"); }); });
  } catch (const PendingError& e) {
    seen = e.number;
    description = e.description;
  }
  EXPECT_EQ(seen, ERR_APP_WARNING);
  EXPECT_EQ(description, "Look out");
  EXPECT_EQ(HuntERR31::ErrReport(), "");
  EXPECT_TRUE(HuntERR31::IsAppError());
}

TEST_F(HuntERR31Test, LostOutlookTurnsEveryErrorIntoCancel) {
  // The flag says that the application object was once set, and the empty pointer says that it is
  // gone. Together they turn the ERR_GENERAL raised below into ERR_CANCEL, which is not logged.
  G().gbOLAppSet = true;  // the hub took Outlook's application object and released it since
  G().golApp.reset();
  TopLevel({"mTest.LateTimer"}, [] { Raise(ERR_GENERAL, "late"); });
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_CANCEL);
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(HuntERR31Test, ErrorInWithoutAPendingErrorRecordsLostInformation) {
  HuntERR31::ClearPending();
  // With EA_RECORD_ONLY the call returns after recording; nothing here would catch an error raised
  // from it.
  HuntERR31::ErrorIn("mTest.Nothing", {}, EA_RECORD_ONLY);
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_GENERAL);
  EXPECT_EQ(HuntERR31::ReportDescription(),
            "ErrorIn: Error information was lost. To fix: call ErrPreserve before doing anything in error handler.");
}

// "||" becomes a line break and %1, %2 are replaced by the parameters in order. A placeholder
// without a parameter stays as written, as does a percent sign without a number. Strings go in
// without added quotes, unlike in ValueText.
TEST_F(HuntERR31Test, CheckBuildsItsDescription) {
  struct Case {
    std::string description;
    Values params;
    std::string expected;
  } cases[] = {
      {"Line one||Value %1 of %2%", {5}, "Line one\r\nValue 5 of %2%"},
      {"100% sure", {}, "100% sure"},
      {"'%1' and '%2'", {std::string("a"), true}, "'a' and 'True'"},
      {"no params %1", {}, "no params %1"},
  };
  for (const auto& c : cases) {
    try {
      // The last two arguments are the user's text and a context number; they travel in helpFile
      // and helpContext of the raised error.
      HuntERR31::Check(false, ERR_GENERAL, c.description, c.params, "user text", 7);
      // Reached only if Check returns although its condition is false; without it such a case
      // would pass unnoticed.
      ADD_FAILURE() << "Check did not raise";
    } catch (const PendingError& e) {
      EXPECT_EQ(e.description, c.expected);
      EXPECT_EQ(e.source, "HuntERR.Check");
      EXPECT_EQ(e.helpFile, "user text");
      EXPECT_EQ(e.helpContext, 7);
    }
  }
  EXPECT_NO_THROW(HuntERR31::Check(true, ERR_GENERAL, "fine"));
}

TEST_F(HuntERR31Test, CheckContinueRecordsAndReturns) {
  bool wentOn = false;
  TopLevel({"mTest.Caller"}, [&] {
    // The check records and logs by itself and then returns, so the body goes on. The names "a,b"
    // are paired with the values 1 and "x" for the Env line.
    HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "Worth a note", "mTest.Caller.1", "a,b", Values{1, "x"});
    wentOn = true;
  });
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(HuntERR31::ErrMethod(), "CheckContinue: mTest.Caller.1");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: Worth a note \r\n"));
  EXPECT_THAT(log, HasSubstr("    Call Stack: CheckContinue: mTest.Caller.1()"));
  EXPECT_THAT(log, HasSubstr("        Env: a=1, b='x'\r\n"));
}

TEST_F(HuntERR31Test, HeaderHasTheExactForm) {
  Globals& g = G();
  g.gsAppTitle = "Quillory";
  g.gsAppVersion = "2.1.197";
  g.gsOutlookExtendedVersion = "15.0.0.4420";
  // The list is split at the comma into one Addin line for each name; only the last of these lines
  // ends in a blank.
  g.gsOutlookAddins = "Lookeen,Taglocity 3";
  g.gsMenusFileName = "/data/Menus/Menus.xml";
  g.gbSearchMenu = true;
  // Each entry brings its own two leading blanks, and the entries are joined without a separator,
  // so the empty ones leave no gap in the header.
  g.startTimes = {"  App: 03/07/12 14:30:00", "  QY1: 03/07/12 14:30:01", "", "", ""};
  g.closeTimes = {"", "  E3: 03/07/12 14:29:00", "", ""};
  // The configuration is fetched, changed and set back as a whole, which leaves the machine's
  // other values as they were.
  auto cfg = machine->config();
  // 120 pixels per inch against the standard 96 makes the 125% expected in the OS line.
  cfg.screenLogPixelsX = 120;
  machine->SetConfig(cfg);
  // Supplies the API Error line at the end of the header: code 5 with the system's text for it.
  machine->system().SetLastError(5);

  TopLevel({"mTest.Header(x)", [] { return Values{std::string("y")}; }}, [] { Raise(ERR_MESSAGE, "Boom 100%"); });
  // The time is the fixture's virtual clock. Error Number and Error Hex show the same 32 bits,
  // once as a signed decimal and once in hex: 0x8004144F is -2147216305.
  const std::string expected =
      "Error: Boom 100% \r\n"
      "    Time: 03/07/12 14:30:15    Computer: QYTESTPC \r\n"
      "    Start Times:  App: 03/07/12 14:30:00  QY1: 03/07/12 14:30:01 \r\n"
      "    Close Times:  E3: 03/07/12 14:29:00 \r\n"
      "    OS: Windows 7 Version:6.1 Build:7601 (Service Pack 1)   DPI: 125% \r\n"
      "    Language: English - United States  ID: 1033 \r\n"
      "    Outlook Language: English - United States  ID: 1033 \r\n"
      "    Search Syntax: (System Default) \r\n"
      "    Quillory 2.1.197   Outlook 15.0.0.4420 \r\n"
      "      Addin:  Lookeen\r\n"
      "      Addin:  Taglocity 3 \r\n"
      "    Menus Filename: /data/Menus/Menus.xml \r\n"
      "    Report Loaded: False \r\n"
      "    Derazozade Menu Loaded: False \r\n"
      "    Filter Menu Loaded: False \r\n"
      "    Search Menu Loaded: True \r\n"
      "    Error Application: Quillory 2.1.197 \r\n"
      "    Error Source: Quillory \r\n"
      "    Error Method: mTest.Header \r\n"
      "    Error Name: ERR_MESSAGE \r\n"
      "    Error Number: -2147216305 \r\n"
      "    Error Hex: 8004144F \r\n"
      "    API Error: (5) Access is denied.\r\n";
  const std::string report = HuntERR31::ErrReport();
  // Only the beginning is compared, because the call stack that follows contains a line number
  // that moves with this source.
  EXPECT_EQ(report.substr(0, expected.size()), expected);
  EXPECT_THAT(report, HasSubstr("    Call Stack: mTest.Header(x='y')  at Line "));
}

TEST_F(HuntERR31Test, NoSystemErrorLineFor0And203) {
  // The failure is reported for both codes; only the API Error line is left out of the header.
  for (std::uint32_t code : {0u, 203u}) {
    machine->system().SetLastError(code);
    TopLevel({"mTest.Api"}, [] { Raise(ERR_GENERAL, "x"); });
    EXPECT_THAT(HuntERR31::ErrReport(), Not(HasSubstr("API Error"))) << code;
  }
}

// Strings and dates are put in single quotes, and a quote inside a string is not doubled. Arrays
// appear only as a marker, a date without a time of day shows the date alone, and a missing value
// gives an empty text.
TEST_F(HuntERR31Test, ValueTexts) {
  struct Case {
    Variant value;
    std::string expected;
  } cases[] = {
      {Variant(), "{Empty}"},
      {Variant(VNull{}), "{Null}"},
      {Variant(VMissing{}), ""},
      {Variant(VariantArray{1, 2}), "{Array}"},
      {Variant(ByteArray{1}), "{Array}"},
      {Variant(42), "42"},
      {Variant(-7L), "-7"},
      {Variant(2.5), "2.5"},
      {Variant(true), "True"},
      {Variant(std::uint8_t{200}), "200"},
      {Variant("it's"), "'it's'"},
      {Variant(OleDate::FromDateTime(2012, 3, 7, 14, 30, 0)), "'3/7/2012 2:30:00 PM'"},
      {Variant(OleDate::FromDate(2012, 3, 7)), "'3/7/2012'"},
      {Variant::Object("MailItem"), "{MailItem}"},
      {Variant::Object("Explorer", false), "{Nothing}"},
  };
  for (const auto& c : cases) EXPECT_EQ(HuntERR31::ValueText(c.value), c.expected);
}

TEST_F(HuntERR31Test, LongAndMultiLineValuesGoToTheValueBlock) {
  std::string block;
  const std::string t39(39, 'a');  // 41 characters with its quotes
  const std::string t38(38, 'b');  // exactly 40
  // 41 characters go to the block and leave {Text} behind, while exactly 40 stay inline. The
  // trailing comma gives the third value an empty name, so it is written without "name=".
  EXPECT_EQ(HuntERR31::FormatValues("sLong,sShort,", {t39, t38, 3}, block), "sLong={Text}, sShort='" + t38 + "', 3");
  EXPECT_EQ(block, "        Value Of sLong:\r\n           '" + t39 + "'");

  block.clear();
  // With its quotes this text has only 17 characters; the line breaks alone send it to the block.
  HuntERR31::FormatValues("sText", {std::string("one\r\ntwo\r\nthree")}, block);
  EXPECT_EQ(block, "        Value Of sText:\r\n           'one\r\n      two\r\n      three'");

  const std::string xml = "<root><b x=\"1\"/><c>text text text</c></root>";
  block.clear();
  // The same text is formatted under two names. As xmlDoc it is indented and loses its quotes, as
  // sDoc it stays one quoted line. Later lines get 6 blanks plus two per level, so <b> stands at 8
  // and </root> at 6.
  HuntERR31::FormatValues("xmlDoc", {xml}, block);
  EXPECT_EQ(block,
            "        Value Of xmlDoc:\r\n           <root>\r\n        <b x=\"1\"/>\r\n        <c>text text text\r\n"
            "        </c>\r\n      </root>");
  block.clear();
  HuntERR31::FormatValues("sDoc", {xml}, block);
  EXPECT_EQ(block, "        Value Of sDoc:\r\n           '" + xml + "'");
}

// The enclosing quotes are dropped. The declaration counts as a level, so <r> starts at two
// blanks; <s/> opens no level, and each closing tag gets a line of its own at its opening tag's
// indent.
TEST_F(HuntERR31Test, IndentXmlNestsByTwoBlanks) {
  EXPECT_EQ(HuntERR31::IndentXml("'<?xml v?><r><s/><t>x</t></r>'"),
            "<?xml v?>\r\n  <r>\r\n    <s/>\r\n    <t>x\r\n    </t>\r\n  </r>");
}

// The width is a minimum and nothing is cut, so a call-stack line with long arguments can exceed
// 100 characters.
TEST_F(HuntERR31Test, PadRightLeavesLongTextsAlone) {
  EXPECT_EQ(HuntERR31::PadRight("abc", "-", 6), "abc---");
  const std::string longLine(120, 'x');
  EXPECT_EQ(HuntERR31::PadRight(longLine, "-", 100), longLine);
}

TEST_F(HuntERR31Test, ErrNames) {
  EXPECT_EQ(HuntERR31::ErrName(ERR_GENERAL), "ERR_GENERAL");
  EXPECT_EQ(HuntERR31::ErrName(ERR_DISASTER), "ERR_DISASTER");
  // The lookup does not know every constant: this one gets the same fallback text as the run-time
  // number 91.
  EXPECT_EQ(HuntERR31::ErrName(ERR_MESSAGE_EMAIL), "Not a defined error.");
  EXPECT_EQ(HuntERR31::ErrName(91), "Not a defined error.");
}

TEST_F(HuntERR31Test, EmptyAddinListLeavesTheLabelAlone) {
  G().gsOutlookAddins.clear();
  TopLevel({"mTest.NoAddins"}, [] { Raise(ERR_GENERAL, "x"); });
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("\r\n      Addin:   \r\n"));
}

TEST_F(HuntERR31Test, RunTimeNumbersShowInHex) {
  TopLevel({"mTest.Vb"}, [] { Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set"); });
  // 91 is 5 * 16 + 11, hence 5B; the hex form is not padded with zeros.
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("    Error Number: 91 \r\n    Error Hex: 5B \r\n"));
}

TEST_F(HuntERR31Test, ReleasedObjectsLine) {
  try {
    Raise(ERR_GENERAL, "x");
  } catch (...) {
    // Called inside the handler, while the exception is still the current one.
    HuntERR31::Catch();
  }
  HuntERR31::ErrMustStop();
  // The second object is Nothing and is missing from the expected line. The list shows up in the
  // report that ErrorIn makes afterwards, so it has to be given before that call.
  HuntERR31::ReleaseObjects(
      {Variant::Object("MailItem"), Variant::Object("Folder", false), Variant::Object("Explorer")});
  HuntERR31::ErrorIn("mTest.Objects", {}, EA_RECORD_ONLY);
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("    Released Objects: [MailItem], [Explorer]\r\n"));
}

TEST_F(HuntERR31Test, LogErrorWritesNothingForAnEmptyReportAndGivesUpOnALockedLog) {
  // True here means that there was nothing to write, and no empty log is created.
  EXPECT_TRUE(HuntERR31::LogError());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));

  machine->files().Lock(AppFolder() / "Error.log");
  // Ticks of the virtual clock, on which the retries' waiting time is measured below.
  const std::uint64_t before = clock->TickCount();
  TopLevel({"mTest.Locked"}, [] { Raise(ERR_GENERAL, "x"); });
  // The result is true even though the log stayed locked, so it does not prove that the report was
  // written. The report itself remains in memory, as the last check shows.
  EXPECT_TRUE(HuntERR31::LogError());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
  const std::uint64_t waited = clock->TickCount() - before;
  EXPECT_GE(waited, 1000u);
  EXPECT_LE(waited, 2600u);  // two rounds of retries: the handler's and this one
  EXPECT_FALSE(HuntERR31::ErrReport().empty());
}

TEST_F(HuntERR31Test, ErrorTextIsWrittenOnce) {
  HuntERR31::WriteErrorText("<Settings/>", "mFiles.SaveIndentedDoc");
  // Leaves no mark in the file: only the first text and its source are expected.
  HuntERR31::WriteErrorText("second", "other");
  EXPECT_EQ(ReadAnsi(AppFolder() / "Error.txt"),
            "Time: 03/07/12 14:30:15, Source: mFiles.SaveIndentedDoc\r\n<Settings/>\r\n");
}

TEST_F(HuntERR31Test, TraceLines) {
  // The 470 milliseconds appear as .47 in the trace, which shows hundredths.
  clock->Set({2012, 3, 7, 10, 5, 3, 470});
  // The flag decides whether the time and "Source: " precede the text. Without it the text is
  // written as it is, and an empty one gives a blank line.
  HuntERR31::DebugLog("dsrAddIn.AddinInstance_OnBeginShutdown", true);
  HuntERR31::DebugLog("", false);
  HuntERR31::DebugLog("Grüße", false);
  // Compared as raw bytes to prove the ANSI encoding: FC and DF for the two non-ASCII letters. The
  // literal is split before the "e", which would otherwise be read as another hex digit of the
  // escape.
  EXPECT_EQ(ReadBytes(AppFolder() / "DebugCurrent.log"),
            "Time: 03/07/12 10:05:03.47, Source: dsrAddIn.AddinInstance_OnBeginShutdown\r\n\r\nGr\xFC\xDF"
            "e\r\n");
}

TEST_F(HuntERR31Test, TheTraceIsWrittenOnlyWhileDiagnosticsAreOn) {
  clock->Set({2012, 3, 7, 10, 5, 3, 470});
  G().gbDiagnostics = false;
  // Neither form may create the file while the flag is off; switched on, Trace adds the time stamp
  // and TraceUnstamped writes its text as given.
  HuntERR31::Trace("mTest.Off");
  HuntERR31::TraceUnstamped("mTest.Off raw");
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugCurrent.log"));

  G().gbDiagnostics = true;
  HuntERR31::Trace("mTest.On");
  HuntERR31::TraceUnstamped("  App: raw line");
  EXPECT_EQ(ReadBytes(AppFolder() / "DebugCurrent.log"),
            "Time: 03/07/12 10:05:03.47, Source: mTest.On\r\n  App: raw line\r\n");
}

TEST_F(HuntERR31Test, FailuresInsideTheHeaderRecordNothing) {
  // A procedure that fails while the header is being built ends quietly with
  // its default result.
  P().err.building = true;
  // Outside the header's construction PassOn would raise this error again; here it returns a
  // value-initialized int, 0.
  int result = PassOn({"mTest.Lookup"}, [&]() -> int { Raise(ERR_GENERAL, "inner"); });
  EXPECT_EQ(result, 0);
  P().err.building = false;
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

// --- Handled: a procedure's own steps around the record ------------------------------

std::vector<std::string> gSteps;

// An end handler of the test's own, in place of the central handler.
void TestEnd() {
  // Reads the method at the time of the call, so the step also shows that the failure was already
  // recorded when the end handler ran.
  gSteps.push_back("end " + HuntERR31::ErrMethod());
}

TEST_F(HuntERR31Test, HandledRunsItsStepsAroundTheRecordInOrder) {
  // The vector is shared by the tests and TestEnd and is not reset by the fixture, so it has to be
  // emptied before each use.
  gSteps.clear();
  const int result =
      Handled({"mTest.Steps(x)", [] { return Values{1}; }}, []() -> int { Raise(ERR_GENERAL, "failed"); },
              {.cleanUp =
                   [](Failure& failure) {
                     // The report is still empty at this point, which proves that the clean-up
                     // runs before the failure is recorded and can still change it.
                     gSteps.push_back("clean-up " + failure.error.description + " " +
                                      (HuntERR31::ErrReport().empty() ? "unrecorded" : "recorded"));
                   },
               .recorded = [] { gSteps.push_back("recorded " + HuntERR31::ErrMethod()); },
               .end = TestEnd,
               .after =
                   [] {
                     // The last step supplies the result of Handled, so 7 comes back although the
                     // body returned nothing.
                     gSteps.push_back("after");
                     return 7;
                   }});
  EXPECT_EQ(result, 7);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"clean-up failed unrecorded", "recorded mTest.Steps", "end mTest.Steps",
                                              "after"}));
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("    Call Stack: mTest.Steps(x=1)"));
  // The end was the test's own: nothing went to the log.
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));

  // Without a failure nothing but the body runs; without a last step the
  // failure answers the default result.
  gSteps.clear();
  EXPECT_EQ(Handled({"mTest.Fine"}, [] { return 3; }, {.end = TestEnd}), 3);
  EXPECT_TRUE(gSteps.empty());
  EXPECT_EQ(Handled({"mTest.Default"}, []() -> int { Raise(ERR_GENERAL, "x"); }, {.end = TestEnd}), 0);
  EXPECT_EQ(gSteps, std::vector<std::string>{"end mTest.Default"});
}

TEST_F(HuntERR31Test, HandledCleanUpRenumbersOrPassesTheFailureOn) {
  // A new number and a user message, then recorded only.
  Handled({"mTest.Renumber"}, [] { Raise(ERR_GENERAL, "bad input"); },
          {.cleanUp =
               [](Failure& failure) {
                 // The clean-up gets the failure by reference, so the new number reaches the
                 // header's Error Name and the text can be read back with ErrHelpFile.
                 failure.error.number = ERR_VALIDATION;
                 failure.error.helpFile = "Check the input.";
               },
           .end = TestEnd});
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_VALIDATION);
  EXPECT_EQ(HuntERR31::ErrHelpFile(), "Check the input.");
  EXPECT_THAT(HuntERR31::ErrReport(), HasSubstr("    Error Name: ERR_VALIDATION \r\n"));

  // Passed on: recorded, raised to the caller, and no later step runs.
  gSteps.clear();
  std::string source;
  try {
    // The clean-up sets the flags to EA_DEFAULT, so ErrorIn raises the error again after recording
    // it, and neither the recorded step, the end handler nor the last step runs.
    Handled({"mTest.Passed"}, [] { Raise(ERR_GENERAL, "y"); },
            {.cleanUp = [](Failure& failure) { failure.flags = EA_DEFAULT; },
             .recorded = [] { gSteps.push_back("recorded"); },
             .end = TestEnd,
             .after = [] { gSteps.push_back("after"); }});
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const PendingError& e) {
    source = e.source;
  }
  EXPECT_EQ(source, "HuntERR.ErrorIn");
  EXPECT_EQ(HuntERR31::ErrMethod(), "mTest.Passed");
  EXPECT_TRUE(gSteps.empty());
}

TEST_F(HuntERR31Test, AFailureRecordedByTheCleanUpLeavesTheHandledOneAlone) {
  Handled({"mTest.Outer"}, [] { Raise(ERR_GENERAL, "outer failure"); },
          {.cleanUp =
               [](Failure&) {
                 // ERR_SAVE_ONLY is the site's renumbering. This failure makes and logs a complete
                 // record of its own while the outer one is still waiting to be recorded, yet the
                 // outer number, method and description must come out unchanged.
                 TopLevel({"mTest.CleanUp", {}, {}, {}, ERR_SAVE_ONLY}, [] { Raise(ERR_GENERAL, "clean-up failure"); });
               },
           .end = TestEnd});
  EXPECT_EQ(HuntERR31::ErrMethod(), "mTest.Outer");
  EXPECT_EQ(HuntERR31::ReportDescription(), "outer failure");
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_GENERAL);
  // The clean-up's own failure was logged by the central handler.
  EXPECT_THAT(Log(), HasSubstr("    Error Method: mTest.CleanUp \r\n"));
}

TEST_F(HuntERR31Test, ContinueOnErrorReportsAFailedStatementAndGoesOn) {
  bool wentOn = false;
  // Both start with the opposite of the expected result, so a missing assignment would show.
  bool completed = false, failed = true;
  TopLevel({"mTest.Caller"}, [&] {
    completed =
        ContinueOnError([] {}, ERR_SAVE_ONLY, "mTest.Caller.1", "a", [](const PendingError&) { return Values{1}; });
    // The reader receives the original failure, so the Env line shows number 5 although the record
    // itself carries ERR_SAVE_ONLY. The earlier statement succeeded and must leave nothing in the
    // log.
    failed = ContinueOnError([] { Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument"); }, ERR_SAVE_ONLY,
                             "mTest.Caller.2", "Err.Number,Importance",
                             [](const PendingError& failure) {
                               return Values{failure.number, 2};
                             });
    wentOn = true;
  });
  EXPECT_TRUE(completed);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(HuntERR31::ErrMethod(), "CheckContinue: mTest.Caller.2");
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_SAVE_ONLY);
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: Invalid procedure call or argument \r\n")) << log;
  EXPECT_THAT(log, HasSubstr("        Env: Err.Number=5, Importance=2\r\n")) << log;
  EXPECT_THAT(log, Not(HasSubstr("mTest.Caller.1"))) << log;
}

// A site keeps its own copy of the readers it is given: one named and built
// from temporary lambdas, or copied, moved and assigned (its captures
// copied and released once each), still reads the procedure's values when
// the body fails; an empty std::function gives no reader.
TEST_F(HuntERR31Test, ASiteOwnsItsReadersWhereverItIsBuilt) {
  // Its use count tells how many copies of the capturing reader are alive; the local variable
  // itself accounts for one.
  struct Counted {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
  };
  Counted counted;
  std::string sName = "before";
  const auto failing = [&](const ErrSite& site) {
    TopLevel({"mTest.Outer"}, [&] {
      PassOn(site, [&] {
        // Changed just before the failure: the report must show this value, which proves that the
        // reader runs after the failure and not when the site is built.
        sName = "at the failure";
        HuntERR31::Check(false, ERR_GENERAL, "Failed");
      });
    });
    return HuntERR31::ErrReport();
  };
  {
    // sName is captured by reference and so read late, while sText and keep are copies owned by
    // the reader. The use count is appended to the text, giving 'xxx2' while only the site holds a
    // copy.
    const ErrSite site{"mTest.Named(sName,sText)",
                       [&, sText = std::string(40, 'x'), keep = counted] {
                         return Values{sName, sText.substr(0, 3) + std::to_string(keep.alive.use_count())};
                       },
                       "lKept", [&] { return Values{static_cast<std::int32_t>(counted.alive.use_count())}; }};
    EXPECT_EQ(counted.alive.use_count(), 2);
    EXPECT_THAT(failing(site), HasSubstr("Call Stack: mTest.Named(sName='at the failure', sText='xxx2')"));
    ErrSite copy = site;
    EXPECT_EQ(counted.alive.use_count(), 3);
    // The captures change owner without being copied, so the count stays at 3.
    ErrSite moved = std::move(copy);
    EXPECT_EQ(counted.alive.use_count(), 3);
    moved = site;
    // Assigning a site without readers releases the old captures, which brings the count from 3
    // down to 2.
    moved = ErrSite{"mTest.Other"};
    EXPECT_EQ(counted.alive.use_count(), 2);
    moved = site;
    sName = "again";
    EXPECT_THAT(failing(moved), HasSubstr("Call Stack: mTest.Named(sName='at the failure', sText='xxx3')"));
    EXPECT_THAT(failing(moved), HasSubstr("        Env: lKept=3\r\n"));
  }
  // Both sites have gone out of scope, and each released its copy exactly once.
  EXPECT_EQ(counted.alive.use_count(), 1);

  const std::function<Values()> none;
  // An empty std::function must not be wrapped as if it were a reader; the site then reports empty
  // parentheses.
  EXPECT_FALSE(static_cast<bool>(ErrSite{"mTest.Empty", none}.args));
  EXPECT_THAT(failing(ErrSite{"mTest.Empty", none}), HasSubstr("Call Stack: mTest.Empty()"));
  // Calling a reader that is not there throws, as calling an empty std::function does.
  EXPECT_THROW(ErrSite{"mTest.Empty"}.args(), std::bad_function_call);
}

}  // namespace
}  // namespace qy::test
