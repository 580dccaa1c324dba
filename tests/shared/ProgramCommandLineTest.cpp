// The command line's frame both programs read: the mode, "-help" and "-ad", the mode's log line,
// the restart as administrator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/ProgramCommandLine.h"
#include "utilities/TextFunctions.h"

using namespace tav::shared;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

std::string Joined(const TArguments& arguments) {
    std::string out;
    for (const auto& a : arguments) out += (out.empty() ? "" : " ") + Narrow(a);
    return out;
}

// An environment variable for the test's life, as a test run of the programs sets it.
class ScopedEnv {
public:
    ScopedEnv(const wchar_t* name, const std::wstring& value) : FName(name) {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedEnv() { SetEnvironmentVariableW(FName, nullptr); }

private:
    const wchar_t* FName;
};

// A scratch file for the test hooks' logs, removed afterwards.
class LogFile {
public:
    explicit LogFile(const wchar_t* name) : FPath(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove(FPath);
    }
    ~LogFile() { std::filesystem::remove(FPath); }
    std::wstring Path() const { return FPath.wstring(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(FPath);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path FPath;
};

// What a walk handed to the program's own options, as "position:text".
struct OwnSeen {
    std::vector<std::string> Seen;
    std::string EndAt;  // the own option that asks for the end (status 2)
    TOwnOption Option() {
        return [this](int position, const std::wstring& t) {
            Seen.push_back(std::to_string(position) + ":" + Narrow(t));
            return Narrow(t) == EndAt ? TProgramEnd::EndNow(2) : TProgramEnd::GoOn();
        };
    }
};

} // namespace

TEST(RunModeOf, TheLaterOfStartAndSilentCountsAndTheLogValueIsNoOption) {
    const struct {
        TArguments arguments;
        TRunMode mode;
    } cases[] = {
        {{}, TRunMode::None},
        {{L"-ad", L"-closeafterfinish"}, TRunMode::None},
        {{L"-start"}, TRunMode::Normal},
        {{L"-silent"}, TRunMode::Silent},
        {{L"-start", L"-silent"}, TRunMode::Silent},
        {{L"-silent", L"-ad", L"-start"}, TRunMode::Normal},
        {{L"-Silent", L"-START"}, TRunMode::None},
        {{L"-log", L"-silent"}, TRunMode::None},
        {{L"-log", L"C:\\Logs\\run.log", L"-silent"}, TRunMode::Silent},
        {{L"-silent", L"-log", L"-start"}, TRunMode::Silent},
    };
    for (const auto& c : cases) EXPECT_EQ(RunModeOf(c.arguments), c.mode) << Joined(c.arguments);
}

TEST(TCommandLine, WalkGivesEveryOtherArgumentToTheProgramInOrderUntilOneEndsIt) {
    const struct {
        TArguments arguments;
        std::string endAt;
        std::vector<std::string> seen;
        bool autoDelete;
        bool ends;
    } cases[] = {
        {{}, "", {}, false, false},
        {{L"-ad", L"-x", L"-start"}, "", {"1:-ad", "2:-x", "3:-start"}, true, false},
        // The value of "-log" is no option, even when it reads like one.
        {{L"-log", L"-ad", L"-keep"}, "", {"1:-log", "3:-keep"}, false, false},
        // An own option that ends the program ends the walk: what follows is not read.
        {{L"-installpath", L"C:\\X", L"-ad"}, "-installpath", {"1:-installpath"}, false, true},
        {{L"-ad", L"-option", L"two"}, "-option", {"1:-ad", "2:-option"}, true, true},
    };
    for (const auto& c : cases) {
        OwnSeen own{.Seen = {}, .EndAt = c.endAt};
        bool autoDelete = false;
        const TProgramEnd end = TCommandLine(c.arguments, false).Walk(L"help\r", autoDelete, own.Option());
        EXPECT_EQ(own.Seen, c.seen) << Joined(c.arguments);
        EXPECT_EQ(autoDelete, c.autoDelete) << Joined(c.arguments);
        EXPECT_EQ(bool(end), c.ends) << Joined(c.arguments);
        if (c.ends) {
            EXPECT_EQ(end.Status(), 2) << "the program's own status";
        }
    }
}

// Started from the desktop, "-help" shows the text in the "Help" dialog with OK and ends with 0;
// nothing after it is read.
TEST(TCommandLine, HelpAnswersInTheDialogAndEndsTheWalk) {
    const LogFile dialogs(L"TavHelpDialogs.txt");
    const ScopedEnv log(L"TAV_TEST_DIALOG_LOG", dialogs.Path());
    const ScopedEnv answer(L"TAV_TEST_DIALOG_ANSWER", L"ok");
    OwnSeen own;
    bool autoDelete = false;
    const TProgramEnd end =
        TCommandLine({L"-x", L"-help", L"-ad", L"-y"}, false).Walk(L"First\r\rLast\r", autoDelete, own.Option());
    EXPECT_TRUE(end);
    EXPECT_EQ(end.Status(), 0);
    EXPECT_EQ(own.Seen, std::vector<std::string>{"1:-x"});
    EXPECT_FALSE(autoDelete) << "\"-ad\" after \"-help\" is not read";
    EXPECT_THAT(dialogs.Lines(), testing::ElementsAre("Help|First~~Last~|OK"));
}

// Split at its carriage returns: the six lines both programs open with, the program's own, and
// an empty last piece; no line feed anywhere.
TEST(HelpTextOf, EveryLineEndsInACarriageReturnAfterTheSharedOpening) {
    const std::wstring text = HelpTextOf({L"-own -> One", HelpLineAutoDelete});
    EXPECT_EQ(text.find(L'\n'), std::wstring::npos);
    EXPECT_THAT(tav::SplitText(text, L"\r"),
                testing::ElementsAre(L"Avalabile Parameters:", L"", L"------------------------",
                                     L"-help -> Shows this information",
                                     L"-silent -> Installs the program in the background with no GUI",
                                     L"-start -> Starts the instalation process after opening the program",
                                     L"-own -> One", L"-ad -> Auto-delete installer when closed", L""));
}

TEST(ModeLineText, NamesTheModeTheInstallTypeAndTheRights) {
    const TRunStart start{.WorkAtOnce = L"uninstalling", .Beginning = L"", .InstallType = L"all users",
                          .ForAllUsers = true, .IsAdmin = false};
    EXPECT_EQ(ModeLineText(TRunMode::None, start), L"mode: window; install type: all users; administrator: no");
    EXPECT_EQ(ModeLineText(TRunMode::Silent, start), L"mode: silent; install type: all users; administrator: no");
    TRunStart admin = start;
    admin.IsAdmin = true;
    EXPECT_EQ(ModeLineText(TRunMode::Normal, admin),
              L"mode: window, uninstalling at once (-start); install type: all users; administrator: yes");
}

// Only an installation for all users in a process without administrator rights restarts, with
// "-alluser" and "-force" in front of the arguments; then this process ends.
TEST(TCommandLine, BeginRestartsElevatedOnlyForAllUsersWithoutRights) {
    const LogFile shell(L"TavBeginShell.txt");
    const ScopedEnv log(L"TAV_TEST_SHELL_LOG", shell.Path());
    const ScopedEnv dryRun(L"TAV_TEST_SHELL_DRYRUN", L"1");
    const TCommandLine line({L"-silent"}, false);
    for (const bool forAllUsers : {false, true})
        for (const bool isAdmin : {false, true}) {
            const TRunStart start{.WorkAtOnce = L"installing", .Beginning = L"(!) Beginning", .InstallType = L"",
                                  .ForAllUsers = forAllUsers, .IsAdmin = isAdmin};
            EXPECT_EQ(bool(line.Begin(start)), forAllUsers && !isAdmin)
                << "for all users " << forAllUsers << ", administrator " << isAdmin;
        }
    const auto starts = shell.Lines();
    ASSERT_EQ(starts.size(), 1u) << "one restart";
    EXPECT_THAT(starts[0], testing::StartsWith("runas|"));
    EXPECT_THAT(starts[0], testing::HasSubstr("|-alluser -force "));
}
