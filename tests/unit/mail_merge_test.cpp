// Mail merge on the scripted host: the bytes of a raw run between letters,
// a range, View, Esc after a letter, runs per letter, a bad list and an
// unknown merge field reported before anything is printed, and the sender
// file filling a plain form letter.

#include "tests/unit/editor_fixture.h"

#include <filesystem>

#include "editor/app/bindings.h"

namespace quarlo::testing {
namespace {

// Bob has no company on purpose: the tests below expect his address block and his job title to
// leave it out instead of showing a gap.
const std::string kList =
    "Title,First Name,Last Name,Company,Street,Postcode,City,Customer No\n"
    "Ms,Ann,Miller,Miller Ltd,1 High St,AB1 2CD,Leeds,K-1\n"
    "Mr,Bob,Lee,,22 Elm Road,12345,Bonn,K-2\n"
    "Dr,Eve,Stone,Stone Lab,5 Rue X,75001,Paris,K-3\n";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MailMergeTest : public EditorTest {
 protected:
  TempDir dir;

  // Gives the host its address reader and a fixed locale, writes the list, and only then starts
  // the editor with a letter line that holds two merge fields.
  void SetUp() override {
    host.addressReader = QUARLO_ADDRESS_READER;
    host.settings["LANG"] = "en_GB.UTF-8";
    dir.Write("list.csv", kList);
    StartEditing();
    // A field may be written between << and >> or between the bytes \xAE and \xAF, and this line
    // has one of each. The literal is split before City because C is a hex digit and would
    // otherwise be read as part of the escape.
    SetLine(1, "Your order <<Customer No>> goes to \xAE" "City\xAF.");
  }
  // Runs menu 2 M with the list's name typed and then the keys.
  Next Merge(std::initializer_list<std::string> keys, const std::string& list = "list.csv") {
    host.Type(list);
    host.Press(kEnter);
    host.Press(keys);
    return Run(MenuCommand(2, 'M'));
  }
  std::string Message() const { return TrimTrailingBlanks(host.Row(25)); }
};

TEST_F(MailMergeTest, OneRawRunWithThePageBreakBetweenLettersAndOneFormFeedQuestion) {
  std::string question;
  host.beforeKeyRead = [&] { question = host.Row(25); };
  // The first Enter chooses to print all addresses, and the f at the end answers the form feed
  // question.
  Merge({kEnter, kEnter, "f"});
  const std::string& bytes = host.printerBytes;
  EXPECT_EQ(host.printRunsOpened, 1);
  EXPECT_EQ(Count(bytes, "\x1b@"), 3u);       // each letter starts the printer afresh
  // Two of the three printer starts follow a form feed, because the first letter has none before
  // it. The third form feed in the count below is the one asked for, and it must be the last byte.
  EXPECT_EQ(Count(bytes, "\x0c\x1b@"), 2u);
  EXPECT_EQ(Count(bytes, "\x0c"), 3u);        // between the letters, and the form feed asked for
  EXPECT_EQ(bytes.substr(bytes.size() - 1), "\x0c");
  // The whole address block is matched with its line ends, so a missing or an extra line would
  // show. Bob's block further down goes straight from name to street.
  const std::size_t ann = bytes.find("Miller Ltd\r\nMs Ann Miller\r\n1 High St\r\nAB1 2CD Leeds\r\n");
  const std::size_t bob = bytes.find("Mr Bob Lee\r\n22 Elm Road\r\n12345 Bonn\r\n");
  const std::size_t eve = bytes.find("Dear Dr Stone\r\n");
  ASSERT_NE(ann, std::string::npos);
  ASSERT_NE(bob, std::string::npos);
  ASSERT_NE(eve, std::string::npos);
  EXPECT_LT(ann, bob);
  EXPECT_LT(bob, eve);
  // Both fields of the line are filled, and the byte marks around City are gone from the output.
  EXPECT_NE(bytes.find("Dear Ms Miller\r\n \r\nYour order K-1 goes to Leeds.\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Your order K-2 goes to Bonn.\r\n"), std::string::npos);
  // No sender file: the sender and the closing keep their placeholders.
  EXPECT_EQ(Count(bytes, "YOUR NAME AND ADDRESS HERE"), 15u);
  EXPECT_EQ(Count(bytes, "1 January 2027\r\n"), 3u);
  EXPECT_EQ(Message(), "3 letters printed to LPT1.PRN");
}

TEST_F(MailMergeTest, TheCountLineAndARange) {
  std::string countLine;
  host.beforeKeyRead = [&] {
    // Keeps the first row that mentions addresses; later reads show other prompts and must not
    // replace it.
    if (countLine.empty() && host.Row(25).find("addresses") != std::string::npos) countLine = host.Row(25);
  };
  // The range is asked for as two answers, 2 and 3, both included. Ann is address 1, so her name
  // must not reach the printer.
  Merge({"r", "2", kEnter, "3", kEnter, kEnter, "x"});
  EXPECT_EQ(TrimTrailingBlanks(countLine), "3 addresses: [Enter]=Print all  [V]iew  [R]ange  [Esc]=Abort");
  EXPECT_EQ(host.printerBytes.find("Miller"), std::string::npos);
  EXPECT_NE(host.printerBytes.find("Mr Bob Lee"), std::string::npos);
  EXPECT_NE(host.printerBytes.find("Dr Eve Stone"), std::string::npos);
  EXPECT_EQ(Message(), "2 letters printed to LPT1.PRN");
}

TEST_F(MailMergeTest, ARangeOutsideTheListIsRefused) {
  // The list has three addresses, so 9 is past its end. The error tone sounds, no print run is
  // opened, and Esc then leaves the question.
  Merge({"r", "2", kEnter, "9", kEnter, kEsc});
  EXPECT_EQ(host.printRunsOpened, 0);
  EXPECT_FALSE(host.tones.empty());
}

TEST_F(MailMergeTest, ViewStepsThroughTheLettersAndPrintsFromTheOneShown) {
  std::vector<std::string> screens;
  std::size_t keysLeft = 0;
  host.beforeKeyRead = [&] {
    // "Address 1" is nine characters long, so the match at 9 means the row begins with the view's
    // own line. Comparing the number of keys left stores one screen per key, even if the hook runs
    // more than once before the same key.
    if (host.Row(25).find(" of 3  PgDn") == 9 && host.KeysLeft() != keysLeft) {
      keysLeft = host.KeysLeft();
      std::string rows;
      // Each row ends with a newline, so a search for "\nMs Ann Miller\n" matches a whole row and
      // not a part of one.
      for (int r = 1; r <= 24; ++r) rows += TrimTrailingBlanks(host.Row(r)) + "\n";
      screens.push_back(TrimTrailingBlanks(host.Row(25)).substr(0, 14) + "|" + rows);
    }
  };
  Merge({"v", kPgDn, kPgDn, kPgDn, kPgUp, kEnter, kEnter, "x"});
  // The screens are taken before each key in the view: addresses 1, 2, 3, 3 and 2. The third PgDn
  // finds no further address and stays on 3.
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(screens[0].substr(0, 15), "Address 1 of 3|");
  EXPECT_NE(screens[0].find("\nMs Ann Miller\n"), std::string::npos);
  EXPECT_NE(screens[0].find("\nYour order K-1 goes to Leeds.\n"), std::string::npos);
  EXPECT_EQ(screens[2].substr(0, 15), "Address 3 of 3|");
  EXPECT_EQ(screens[3].substr(0, 15), "Address 3 of 3|");  // no address 4
  EXPECT_EQ(screens[4].substr(0, 15), "Address 2 of 3|");
  // Enter printed from address 2 on; the letter is shown again.
  EXPECT_EQ(host.printerBytes.find("Miller"), std::string::npos);
  EXPECT_NE(host.printerBytes.find("Dr Eve Stone"), std::string::npos);
  // Viewing and printing fill in the fields for output; the letter itself must keep them unfilled.
  EXPECT_EQ(LineText(1), "Your order <<Customer No>> goes to \xAE" "City\xAF.");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(1)), LineText(1));
}

TEST_F(MailMergeTest, EscStopsAfterTheLetterBeingPrinted) {
  // This Esc arrives while the run is going on, not at a question. The letter in hand is finished,
  // the run is closed, and the message counts one letter.
  host.keysDuringRun = {kEsc};
  Merge({kEnter, kEnter});
  EXPECT_EQ(Count(host.printerBytes, "Your order"), 1u);
  EXPECT_EQ(host.printRunsClosed, 1);
  EXPECT_EQ(Message(), "Stopped: 1 letter printed to LPT1.PRN");
}

TEST_F(MailMergeTest, EachLetterARunOfItsOwnWhereThePrinterWantsIt) {
  host.printerSetup.rendered = true;
  host.printerSetup.runPerLetter = true;
  // The job titles begin with the file name, so the letter needs one before the merge.
  s.doc().file.name = "OFFER.LTR";
  Merge({kEnter, kEnter});
  ASSERT_EQ(host.printJobs.size(), 3u);
  EXPECT_EQ(host.printJobs[0].title, "OFFER.LTR - Ms Ann Miller, Miller Ltd");
  // No comma follows the name here, since Bob's company is empty.
  EXPECT_EQ(host.printJobs[1].title, "OFFER.LTR - Mr Bob Lee");
  EXPECT_EQ(host.printJobs[2].letterNumber, 3);
  // The job carries the address as pairs of column name and value, with the names taken from the
  // list's header. Letter numbers start at 1.
  EXPECT_NE(std::find(host.printJobs[2].fields.begin(), host.printJobs[2].fields.end(),
                      std::pair<std::string, std::string>{"Last Name", "Stone"}),
            host.printJobs[2].fields.end());
  EXPECT_EQ(host.printRunsClosed, 3);
  EXPECT_EQ(Count(host.printerBytes, "\x1b@"), 3u);  // each run starts the printer
  EXPECT_EQ(Message(), "3 letters printed to 3 PDFs from /home/ann/letters/LETTER.pdf");
}

TEST_F(MailMergeTest, AMergeIntoOnePdfSaysWhichPageIsMadeAfterTheLettersAndThenWhatWentWhere) {
  host.printerSetup.rendered = true;
  // The pairs give pages done and pages in all. The message names the page being made, one more
  // than those done: {0, 3} reads "page 1 of 3" and {2, 3} reads "page 3 of 3".
  host.renderProgress = {{0, 3}, {2, 3}};
  std::vector<std::string> rows;
  host.whileRendering = [&] { rows.push_back(Message()); };
  Merge({kEnter, kEnter});
  EXPECT_EQ(rows, (std::vector<std::string>{"Making the PDF: page 1 of 3 (Esc stops)",
                                            "Making the PDF: page 3 of 3 (Esc stops)"}));
  EXPECT_EQ(Message(), "3 letters printed to /home/ann/letters/LETTER.pdf");
}

TEST_F(MailMergeTest, ABadListOrAnUnknownFieldIsReportedBeforeAnythingIsPrinted) {
  dir.Write("bad.csv", "Name,City\nAnn,Kiel\n\"Bob,Bonn\n");
  Merge({}, "bad.csv");
  EXPECT_EQ(Message(), "line 3: a quoted field is not closed");
  EXPECT_EQ(host.printRunsOpened, 0);

  Merge({}, "missing.csv");
  EXPECT_EQ(Message(), "missing.csv: No such file or directory");

  // The good list is used here, and it has no Fax column. The user is asked about the field before
  // a print run is opened, so Esc can still leave without any output.
  SetLine(2, "Fax: <<Fax>>");
  std::string question;
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("No field") == 0) question = TrimTrailingBlanks(host.Row(25));
  };
  Merge({kEsc});
  EXPECT_EQ(question.substr(0, 46), "No field \"Fax\" in the list: it stays as it is ");
  EXPECT_EQ(host.printRunsOpened, 0);
}

TEST_F(MailMergeTest, TheListUsedLastIsOfferedWithoutItsPassword) {
  std::vector<std::string> prompts;
  host.beforeKeyRead = [&] {
    // The prompt is recorded at each read while it is shown. When a test only presses Enter, the
    // last entry is the prompt with the name it offered.
    if (host.Row(25).find("Address list") == 0) prompts.push_back(TrimTrailingBlanks(host.Row(25)));
  };
  Merge({kEsc});
  Merge({kEsc}, "");  // Enter takes the list offered
  EXPECT_EQ(prompts.back(), "Address list (file or database)-->list.csv");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)).substr(0, 12), "3 addresses:");
  // A database address is remembered as well, but the part between the colon and the @ is left out
  // when it is offered again.
  Merge({}, "postgresql://ann:s3cret@/crm?table=c");
  Merge({}, "");
  EXPECT_EQ(prompts.back(), "Address list (file or database)-->postgresql://ann@/crm?table=c");
  // QUARLO_ADDRESSES comes first; a name too long for the field is taken whole.
  const std::string longName = std::string(60, 'x') + ".csv";
  dir.Write(longName, kList);
  host.settings["QUARLO_ADDRESSES"] = longName;
  Merge({kEsc}, "");
  // The row shows 43 of the name's 64 characters. The list is still found and its three addresses
  // counted, so Enter must have passed on the full name and not the part shown.
  EXPECT_EQ(prompts.back(), "Address list (file or database)-->" + longName.substr(0, 43));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)).substr(0, 12), "3 addresses:");
}

TEST_F(MailMergeTest, TheSenderFileFillsAPlainFormLetter) {
  std::filesystem::create_directories(dir.path() / "cfg");
  host.configDirectory = (dir.path() / "cfg").string();
  // Lines without a label form the sender's block. The Signature label is removed and its text
  // goes under the closing, while the Enclosures line is printed with its label.
  dir.Write("cfg/sender", "Anna Schmidt\n1 Sender Way\nLondon W1\nSignature: Anna Schmidt, Director\nEnclosures: Price list\n");
  host.settings["QUARLO_DATE"] = "%d/%m/%Y";
  // Menu 2 F prints without asking for a list, so only the print questions need answers.
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  const std::string& bytes = host.printerBytes;
  EXPECT_NE(bytes.find("01/01/2027\r\n \r\nAnna Schmidt\r\n1 Sender Way\r\nLondon W1\r\n \r\n"
                       "CUSTOMER'S NAME AND ADDRESS HERE\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\r\n\r\nAnna Schmidt, Director\r\n\r\nEnclosures: Price list\r\n\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("YOUR NAME AND ADDRESS HERE"), std::string::npos);

  // The long date in the locale's words when QUARLO_DATE is not set.
  host.settings.erase("QUARLO_DATE");
  // SetUp sets LANG to English; LC_TIME takes precedence over it for the date.
  host.settings["LC_TIME"] = "de_DE.UTF-8";
  // Drops the first letter's bytes, so the search below sees only the second print.
  host.printerBytes.clear();
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  EXPECT_NE(host.printerBytes.find("\r\n1. Januar 2027\r\n"), std::string::npos);
}

}  // namespace
}  // namespace quarlo::testing
