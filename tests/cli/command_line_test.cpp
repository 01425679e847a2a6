// How every command of lx40 reads its command line: an option's value after a blank or after
// "=", counts in decimal digits within their range, and a refusal that exits with 2, names
// the option and shows the command's usage line.
#include "RunLx40.h"
#include "support/CleanEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

using test::ProgramRun;
using test::TempDir;

// Runs lx40 where COM200 leads to a path with no device: a command that gets as far as opening
// its port fails there with status 1, naming the path. COM1 leads to another such path.
ProgramRun lx40(const std::vector<std::string>& args) {
    TempDir io;
    test::FixtureEnvironment env(
        io, {"LX40_PORTS=COM1=" + io.file("com1-tty") + ";COM200=" + io.file("no-tty")});
    ProgramRun r = test::runLx40In(io, args, env.envp());
    // The scratch folder differs between runs; what is printed is compared without it.
    for (std::string* text : {&r.out, &r.err})
        for (std::size_t at; (at = text->find(io.path().string())) != std::string::npos;)
            text->replace(at, io.path().string().size(), "DIR");
    return r;
}

struct OptionCase {
    std::vector<std::string> before; // the command and what comes before the option
    std::string option;
    std::string value;
    int status; // what the command line leads to
    std::string says; // in err
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.before[0] << " " << c.option << " " << c.value;
}

class Lx40OptionForms : public ::testing::TestWithParam<OptionCase> {};

// "--opt value" and "--opt=value" are one command line.
TEST_P(Lx40OptionForms, AValueAfterABlankOrAnEqualsSignIsTheSame) {
    const OptionCase& c = GetParam();
    std::vector<std::string> apart = c.before, joined = c.before;
    apart.insert(apart.end(), {c.option, c.value});
    joined.push_back(c.option + "=" + c.value);
    const ProgramRun a = lx40(apart), j = lx40(joined);
    EXPECT_EQ(a.status, c.status) << a.err;
    EXPECT_NE(a.err.find(c.says), std::string::npos) << a.err;
    EXPECT_EQ(j.status, a.status);
    EXPECT_EQ(j.out, a.out);
    EXPECT_EQ(j.err, a.err);
}

const std::string kNoDevice = "DIR/no-tty";

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, Lx40OptionForms,
    ::testing::Values(
        OptionCase{{"upload", "none.lx4"}, "--port", "COM200", 1, "none.lx4"},
        OptionCase{{"upload", "none.lx4", "--port", "COM200"}, "--allow-console", "/dev/x", 1,
                   "none.lx4"},
        OptionCase{{"test"}, "--port", "COM200", 1, kNoDevice},
        OptionCase{{"test", "--port", "COM200"}, "--allow-console", "/dev/x", 1, kNoDevice},
        OptionCase{{"time", "12:00"}, "--port", "COM200", 1, kNoDevice},
        OptionCase{{"monitor"}, "--port", "COM200", 1, kNoDevice},
        OptionCase{{"monitor", "--port", "COM200"}, "--allow-console", "/dev/x", 1, kNoDevice},
        OptionCase{{"scale"}, "--port", "COM200", 1, kNoDevice},
        OptionCase{{"scale", "--port", "COM200"}, "--baud", "4800", 1, kNoDevice},
        OptionCase{{"scale", "--port", "COM200"}, "--frame", "7E1", 1, kNoDevice},
        OptionCase{{"scale", "--port", "COM200"}, "--format", "nope", 2, "unknown format \"nope\""},
        OptionCase{{"scale", "--port", "COM200"}, "--weight", "ramp:1", 2,
                   "--weight ramp:1: too few or too many numbers"},
        OptionCase{{"analyse"}, "--port", "COM200", 1, kNoDevice},
        OptionCase{{"analyse", "--port", "COM200"}, "--seconds", "010", 1, kNoDevice},
        OptionCase{{"analyse", "--port", "COM200"}, "--wait-error", "3600", 1, kNoDevice},
        OptionCase{{"analyse", "--port", "COM200"}, "--allow-console", "/dev/x", 1, kNoDevice}));

struct NumberCase {
    std::vector<std::string> before;
    std::string option;
    std::string needs; // the message
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.before[0] << " " << c.option;
}

class Lx40Numbers : public ::testing::TestWithParam<NumberCase> {};

// A count is decimal digits in its range: no sign, blank, hexadecimal or fraction, in either
// form of the option, and not missing.
TEST_P(Lx40Numbers, RefusesMalformedAndOutOfRangeValuesWith2) {
    const NumberCase& c = GetParam();
    const std::string usage = "Usage: lx40 " + c.before[0] + " ";
    for (const std::string value : {"+5", " 5", "5 ", "-5", "0x10", "1e3", "5.0", "", "0",
                                    "99999999999"}) {
        for (const bool joined : {false, true}) {
            std::vector<std::string> args = c.before;
            if (joined)
                args.push_back(c.option + "=" + value);
            else
                args.insert(args.end(), {c.option, value});
            const ProgramRun r = lx40(args);
            EXPECT_EQ(r.status, 2) << "\"" << value << "\" " << r.err;
            EXPECT_EQ(r.err.rfind("lx40: " + c.needs + "\n" + usage, 0), 0u)
                << "\"" << value << "\" " << r.err;
        }
    }
    std::vector<std::string> missing = c.before;
    missing.push_back(c.option);
    EXPECT_EQ(lx40(missing).err.rfind("lx40: " + c.needs + "\n" + usage, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCount, Lx40Numbers,
    ::testing::Values(
        NumberCase{{"analyse", "--port", "COM200"}, "--seconds",
                   "--seconds needs a number of seconds, 1 to 3600"},
        NumberCase{{"analyse", "--port", "COM200"}, "--wait-error",
                   "--wait-error needs a number of seconds, 1 to 3600"},
        NumberCase{{"scale", "--port", "COM200"}, "--baud",
                   "--baud needs a baud rate from 50 to 4000000"}));

TEST(Lx40Numbers, TheRangesEndsAreTaken) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"analyse", "--port", "COM200", "--seconds", "3600"},
          std::vector<std::string>{"analyse", "--port", "COM200", "--seconds=1"},
          std::vector<std::string>{"analyse", "--port", "COM200", "--wait-error=1"},
          std::vector<std::string>{"scale", "--port", "COM200", "--baud", "50"},
          std::vector<std::string>{"scale", "--port", "COM200", "--baud=4000000"}}) {
        const ProgramRun r = lx40(args);
        EXPECT_EQ(r.status, 1) << args.back() << " " << r.err;
        EXPECT_NE(r.err.find(kNoDevice), std::string::npos) << args.back() << " " << r.err;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"analyse", "--port", "COM200", "--seconds", "3601"},
          std::vector<std::string>{"scale", "--port", "COM200", "--baud", "49"},
          std::vector<std::string>{"scale", "--port", "COM200", "--baud=4000001"}})
        EXPECT_EQ(lx40(args).status, 2) << args.back();
}

// A flag takes no value; the last value of an option given twice counts; "--" ends the options.
TEST(Lx40CommandLine, FlagsRepeatsAndTheEndOfOptions) {
    const ProgramRun flag = lx40({"ports", "--names=1"});
    EXPECT_EQ(flag.status, 2);
    EXPECT_EQ(flag.err, "lx40: --names takes no value\nUsage: lx40 ports [--names|--details]\n");
    const ProgramRun twice = lx40({"test", "--port", "COM1", "--port=COM200"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find(kNoDevice), std::string::npos) << twice.err;
    const ProgramRun ended = lx40({"show", "--", "--port"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.err.find("--port"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("Usage:"), std::string::npos) << ended.err;
}

} // namespace
} // namespace lx40
