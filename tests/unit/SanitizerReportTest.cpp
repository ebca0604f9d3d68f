// A sanitizer's report ends the process with a failure status even where the process would then
// exit with 0, so the test that caused it fails however little it checks itself.
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

namespace {

volatile int SHARED = 0;

void overflowASignedInt()
{
    volatile int largest = INT_MAX;
    volatile int one = 1;
    SHARED = largest + one;
}

void readAFreedBlock()
{
    int* volatile block = new int(1);
    delete block;
    SHARED = *block;
}

void writeFromTwoThreadsUnordered()
{
    std::thread other([] { SHARED = 1; });
    SHARED = 2;
    other.join();
}

struct Fault {
    // As SABLEWICK_SANITIZE names it.
    const char* sanitizer;
    void (*cause)();
    const char* report;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.sanitizer; }

bool builtWith(const std::string& sanitizer)
{
    const std::string list = "," SABLEWICK_SANITIZERS ",";
    return list.find("," + sanitizer + ",") != std::string::npos;
}

bool failed(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

class SanitizerReportTest : public ::testing::TestWithParam<Fault> {};

} // namespace

TEST_P(SanitizerReportTest, EndsTheProcessWithAFailureStatus)
{
    const Fault& fault = GetParam();
    if (!builtWith(fault.sanitizer)) {
        GTEST_SKIP() << "built without " << fault.sanitizer;
    }
    // The child runs the test program afresh rather than going on from a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fault.cause();
            std::exit(0);
        },
        failed, fault.report);
}

INSTANTIATE_TEST_SUITE_P(Faults, SanitizerReportTest,
    ::testing::Values(Fault{"undefined", overflowASignedInt, "runtime error: signed integer overflow"},
        Fault{"address", readAFreedBlock, "AddressSanitizer: heap-use-after-free"},
        Fault{"thread", writeFromTwoThreadsUnordered, "ThreadSanitizer: data race"}),
    [](const ::testing::TestParamInfo<Fault>& tested) { return std::string(tested.param.sanitizer); });
