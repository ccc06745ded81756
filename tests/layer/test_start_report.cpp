// The start report as the layer reads it from any library: the kinds of BridgeOptional.h
// parsed, the report read whole or cut with a mark, the explanation in its order, and the
// choice and save passed to the library as its report names them.
#include "Bridge.h"
#include "StartReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the fake library reports, and what it was asked.
std::string reportText;
std::string grownText; // when set, the report becomes this after the first call
// Counts FakeReport calls; the second call is when grownText takes over.
int reportCalls = 0;
// Log of choose and save calls, one line each, in call order.
std::string asked;
// What FakeSave returns. saveLine below is appended to the report by each save, so a report read
// afterwards holds the save line.
int32_t saveAnswer = 0;
std::string saveLine;

// Answers in two steps, length then copy. It always returns the report's full length. With a
// buffer it copies at most size - 1 bytes plus a terminating NUL, and a null text or size 0 only
// asks the length. On the second call the report switches to grownText when set, so a reader that
// trusts the first length gets a longer report than it made room for.
int32_t BRIDGE_CALL FakeReport(char *text, int32_t size)
{
  if (++reportCalls == 2 && !grownText.empty())
    reportText = grownText;
  if (text && size > 0) {
    const size_t used = std::min(reportText.size(), static_cast<size_t>(size) - 1);
    reportText.copy(text, used);
    text[used] = '\0';
  }
  return static_cast<int32_t>(reportText.size());
}

int32_t BRIDGE_CALL FakeChoose(const char *key, const char *value)
{
  asked += std::string("chosen ") + key + "=" + value + "\n";
  return 0;
}

int32_t BRIDGE_CALL FakeSave(const char *key, const char *value)
{
  asked += std::string("saved ") + key + "=" + value + "\n";
  reportText += saveLine;
  return saveAnswer;
}

// Swaps the global BridgeOptional table for one holding only the three fakes and resets the fakes'
// state; TearDown puts the kept table back for other tests.
class StartReportTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    kept = BridgeOptional;
    BridgeOptional = {};
    BridgeOptional.BridgeReport = FakeReport;
    BridgeOptional.BridgeChooseAdapter = FakeChoose;
    BridgeOptional.BridgeSaveChoice = FakeSave;
    reportText.clear();
    grownText.clear();
    reportCalls = 0;
    asked.clear();
    saveAnswer = 0;
    saveLine.clear();
  }
  void TearDown() override { BridgeOptional = kept; }

  BridgeOptionalTable kept;
};

// Uses no fakes. Each line is a kind plus tab-separated fields. A choice line attaches to its
// adapter wherever it stands. An adapter with too few fields, a choice for an unknown adapter and
// an unknown kind are all dropped. Extra tabs in a note are joined with a blank.
TEST(ParseStartReport, ReadsEveryKindAndSkipsWhatItCannot)
{
  const StartReport report = ParseStartReport(
      QStringLiteral("result\t-7\n"
                     "reason\tSeveral match.\n"
                     "choice\t9\tKEY_B\t9\n" // before its adapter: still that adapter's
                     "adapter\t7\tFirst\t1209:0001\tS1\n"
                     "adapter\t9\tSecond\t\t\n"
                     "adapter\t8\ttoo few fields\n"
                     "choice\t7\tKEY_A\t1209:0001:S1\n"
                     "choice\t5\tKEY_A\tno such adapter\n"
                     "key\tKEY_A\t1209\tfile\n"
                     "config\t/home/u/lib.conf\t\n"
                     "part\tPins\t-3\tnone here\n"
                     "explain\tFirst paragraph.\n"
                     "explain\tSecond paragraph.\n"
                     "unknown\tkind\n"
                     "note\tsplit\tby a tab\n"
                     "save\t0\t/home/u/lib.conf\tKEY_B=3 there also applies.\n"));
  EXPECT_TRUE(report.present);
  EXPECT_EQ(report.result, -7);
  EXPECT_EQ(report.reason, "Several match.");
  ASSERT_EQ(report.adapters.size(), 2);
  const ReportAdapter &first = report.adapters[0], &second = report.adapters[1];
  EXPECT_EQ(QStringList({first.id, first.name, first.usbId, first.serial, first.choiceKey,
                         first.choiceValue}),
            QStringList({"7", "First", "1209:0001", "S1", "KEY_A", "1209:0001:S1"}));
  EXPECT_EQ(QStringList({second.id, second.choiceKey, second.choiceValue}),
            QStringList({"9", "KEY_B", "9"}));
  ASSERT_EQ(report.keys.size(), 1);
  EXPECT_EQ(report.keys[0].source, "file");
  EXPECT_EQ(report.configFile, "/home/u/lib.conf");
  ASSERT_EQ(report.parts.size(), 1);
  EXPECT_EQ(report.parts[0].code, -3);
  EXPECT_EQ(report.explained, QStringList({"First paragraph.", "Second paragraph."}));
  EXPECT_EQ(report.notes, QStringList({"split by a tab"}));
  EXPECT_TRUE(report.save.present);
  EXPECT_EQ(report.save.advice, "KEY_B=3 there also applies.");
  // These two bare lines give a report that is not present.
  EXPECT_FALSE(ParseStartReport(QStringLiteral("result\nexplain\n")).present);
}

// The headline, the library's paragraphs in its order, then the keys, the parts and the
// messages but the one that repeats the reason, and the mark of a cut report last.
TEST(ExplainStartReport, ShowsTheLibrarysWordsInOrder)
{
  // As the expected text shows, both the note that starts with the reason and the indented note
  // after it are left out.
  StartReport report = ParseStartReport(
      QStringLiteral("result\t-7\nreason\tNone match.\nexplain\tOne.\nexplain\tTwo.\n"
                     "key\tK\tv\tchosen\nnote\tNone match. Adapters:\nnote\t  none\n"
                     "note\tsomething else\n"));
  report.cut = QStringLiteral("[cut]");
  EXPECT_EQ(ExplainStartReport(report),
            "DLLStart answered -7: None match.\n\nOne.\n\nTwo.\n\nKeys in effect: K=v (chosen)"
            "\n\nThe library's messages:\nsomething else\n\n[cut]");
  // With result 0 and a chosen adapter, the headline names it as i2c- plus its id. A part with
  // code 0 shows only its text; other codes show the code and the text.
  const StartReport inUse =
      ParseStartReport(QStringLiteral("result\t0\nadapter\t3\tBoard bus\t\t\nchosen\t3\n"
                                      "part\tPins\t0\tfour lines\npart\tADC\t-8\tdenied\n"));
  EXPECT_EQ(ExplainStartReport(inUse),
            "In use: i2c-3 \"Board bus\".\n\nPins: four lines\n\nADC: -8, denied");
  EXPECT_EQ(AdapterInUse(inUse), "i2c-3 Board bus");
}

// Without BridgeReport there is nothing to call, so the report text set here is never read.
TEST_F(StartReportTest, WithoutTheFunctionThereIsNoReport)
{
  BridgeOptional.BridgeReport = nullptr;
  reportText = "result\t0\n";
  EXPECT_FALSE(ReadStartReport().present);
}

// Its length asked first; asked again when a start in between made it longer.
TEST_F(StartReportTest, AReportThatGrowsIsReadWhole)
{
  // The first call answers the short length; by the second the report has grown past 300 bytes,
  // yet all of it must arrive, with no cut mark.
  reportText = "result\t0\n";
  grownText = "result\t-7\nexplain\t" + std::string(300, 'x') + "\n";
  const StartReport report = ReadStartReport();
  EXPECT_EQ(report.result, -7);
  ASSERT_EQ(report.explained.size(), 1);
  EXPECT_EQ(report.explained[0].size(), 300);
  EXPECT_TRUE(report.cut.isEmpty());
}

TEST_F(StartReportTest, PastTheLimitTheReportIsCutWithAMark)
{
  reportText = "result\t-7\nnote\t" + std::string(100, 'x') + "\n";
  // A 64-byte buffer holds 63 bytes and the NUL. The report is 116 bytes: 10 for the result line,
  // 5 for "note\t", 100 x and a newline. Of the 63 bytes shown, 15 come before the x, which leaves
  // 48 x in the note.
  const StartReport report = ReadStartReport(64);
  EXPECT_EQ(report.cut, "[The library's report is cut here: it is 116 bytes long, the first 63 "
                        "are shown.]");
  EXPECT_EQ(report.notes, QStringList({QString(48, 'x')}));
}

TEST_F(StartReportTest, ChoiceAndSaveAreTheReportsChoiceLine)
{
  // Only adapter 7 has a choice line, so only it can be chosen or saved. Choosing adapter 8 fails
  // without calling the library, since the log holds a single "chosen" line.
  reportText = "result\t-7\nadapter\t7\tA\t\t\nadapter\t8\tB\t\t\nchoice\t7\tKEY\tseven\n";
  const StartReport report = ReadStartReport();
  EXPECT_TRUE(CanChooseAdapter(report.adapters[0]));
  EXPECT_FALSE(CanChooseAdapter(report.adapters[1]));
  EXPECT_FALSE(CanSaveChoice(report.adapters[1]));
  EXPECT_EQ(ChooseAdapter(report.adapters[0]), 0);
  EXPECT_NE(ChooseAdapter(report.adapters[1]), 0);

  saveLine = "save\t0\t/lib.conf\tOTHER=1 there also applies.\n";
  // The message joins the choice with the save line that FakeSave appended, so the report is read
  // again after saving.
  EXPECT_EQ(SaveChoice(report.adapters[0], report).said,
            "Saved KEY=seven in /lib.conf. OTHER=1 there also applies.");
  saveAnswer = -8;
  saveLine = "save\t-8\t/lib.conf: Permission denied\n";
  // A failed save takes its code and text from the new save line.
  EXPECT_EQ(SaveChoice(report.adapters[0], report).said,
            "Not saved (-8): /lib.conf: Permission denied.");
  EXPECT_EQ(asked, "chosen KEY=seven\nsaved KEY=seven\nsaved KEY=seven\n");

  // Without the save function, SaveChoice answers with its own message.
  BridgeOptional.BridgeSaveChoice = nullptr;
  EXPECT_EQ(SaveChoice(report.adapters[0], report).said, "Not saved: the library cannot save.");
}

} // namespace
