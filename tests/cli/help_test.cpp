// `lx40 help COMMAND` prints the command's part of the manual page lx40(1).
#include "RunLx40.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

// Runs the built program with this process's own environment and checks its help texts and usage
// errors. listedCommands takes the command names from the --help output, and two tests loop over
// them, so a newly listed command is tested without an edit here. The other tests pin the option
// list of upload, the refusals of help itself and the equality of help and --help.
extern char** environ;

namespace lx40 {
namespace {

test::ProgramRun run(const std::vector<std::string>& args) {
    test::TempDir io;
    return test::runLx40In(io, args, environ);
}

// The first word of each command line of --help.
std::vector<std::string> listedCommands() {
    // The stream copies the text, so it outlives the temporary result of run.
    std::istringstream help(run({"--help"}).out);
    std::vector<std::string> names;
    bool inList = false;
    for (std::string line; std::getline(help, line);) {
        // Names start at the third column: in "  show FILE" the next blank is at index 6, so
        // substr(2, 4) gives "show". An empty line ends the list.
        if (line == "Commands:")
            inList = true;
        else if (line.empty())
            inList = false;
        else if (inList)
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

TEST(Lx40Help, EveryCommandHasItsPartOfTheManual) {
    const std::vector<std::string> names = listedCommands();
    // Without this floor, a list that failed to parse would be empty and the loop would pass with
    // nothing checked.
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const test::ProgramRun r = run({"help", name});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("Usage: lx40 " + name, 0), 0u) << r.out;
        // The manual's text follows the usage line after a blank line.
        EXPECT_NE(r.out.find("\n\n  "), std::string::npos) << r.out;
    }
}

// Every command answers --help and -h with its usage line and summary, and refuses an option it
// does not know with its usage line.
TEST(Lx40Help, EveryCommandTakesHelpAndRefusesAnUnknownOption) {
    const std::vector<std::string> names = listedCommands();
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const char* help : {"--help", "-h"}) {
            const test::ProgramRun r = run({name, help});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out.rfind("Usage: lx40 " + name + " ", 0), 0u) << r.out;
            EXPECT_GE(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out; // and the summary
        }
        const test::ProgramRun wrong = run({name, "--bogus"});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(wrong.err.rfind("lx40: unknown option \"--bogus\"\nUsage: lx40 " + name + " ", 0),
                  0u)
            << wrong.err;
    }
}

TEST(Lx40Help, UploadTellsItsOptions) {
    const test::ProgramRun r = run({"help", "upload"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "Usage: lx40 upload FILE --port P [--old|--new] [--dtr-pulse] [--allow-console DEV]");
    // Each option stands two columns in on a line of its own, with its description on the next
    // line six columns in.
    for (const char* option :
         {"--port P, --port=P", "--old", "--new", "--dtr-pulse", "--allow-console DEV"})
        EXPECT_NE(r.out.find("\n  " + std::string(option) + "\n      "), std::string::npos)
            << option << "\n" << r.out;
}

TEST(Lx40Help, WrongCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // The usage line expected here is that of help, not that of the command named after it.
    for (const Case& c : {Case{{"help", "nope"}, "lx40: unknown command \"nope\"\n"},
                          Case{{"help", "show", "set"}, "lx40: give one command\n"}}) {
        const test::ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.err) + "Usage: lx40 help [COMMAND]\n");
    }
}

TEST(Lx40Help, HelpAloneIsTheCommandList) {
    const test::ProgramRun r = run({"help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, run({"--help"}).out);
}

} // namespace
} // namespace lx40
