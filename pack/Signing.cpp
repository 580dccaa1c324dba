/*
 * Signs a program by running osslsigncode as a child process and turning its exit code and output
 * into one text. SigningTime works out a time for SignatureDetails to carry. SignFile builds the
 * argument list, Run starts the tool with its output and errors going to a log beside the output
 * file, and FirstLines takes the complaint from that log before it is deleted. Run exists once for
 * Windows and once for POSIX systems; in both, -1 is kept for a tool that could not be started.
 */
#include "pack/Signing.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "base/UniqueHandle.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
extern char** environ;
#endif

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

// The tool's complaint, shortened to its first lines.
std::string FirstLines(const fs::path& log) {
    std::ifstream in(log);
    std::string line, text;
    // Blank lines do not count towards the three, because n rises only for text that is kept: "bad
    // key", an empty line and "stop" give "bad key / stop".
    for (int n = 0; n < 3 && std::getline(in, line);) {
        if (line.empty()) continue;
        text += (text.empty() ? "" : " / ") + line;
        ++n;
    }
    return text;
}

#ifdef _WIN32
// Windows passes one command line, which the tool splits again; there backslashes are special only
// before a quote. A run of them is therefore held back until the next character is known: a\"b
// becomes "a\\\"b", while a\b keeps its single backslash.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') { ++slashes; continue; }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// Runs the tool with its output in `log`; -1 when it cannot be started at all.
int Run(const std::vector<fs::path>& args, const fs::path& log) {
    wchar_t found[MAX_PATH];
    if (!SearchPathW(nullptr, args[0].c_str(), L".exe", MAX_PATH, found, nullptr)) return -1;
    std::wstring line;
    for (const fs::path& a : args) line += (line.empty() ? L"" : L" ") + Quoted(a.wstring());
    // The TRUE makes the log's handle inheritable; without it the tool could not write to the log.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    base::UniqueFile out(
        CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
    if (!out) return -1;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out.get();
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // `found` names the program, so the command line only supplies its arguments. CreateProcessW
    // may change the command line's buffer, hence the writable line.data().
    const BOOL started = CreateProcessW(found, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                        &si, &pi);
    // The tool has inherited its own copy of the handle.
    out.reset();
    if (!started) return -1;
    const base::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    // Stands for failure if the exit code cannot be read.
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}
#else
int Run(const std::vector<fs::path>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: output is sent to the log first, then errors are made a copy of it. The
    // other way round, errors would go to the packer's own output. Input comes from /dev/null, so
    // a tool that asks a question meets the end of input instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> text;
    for (const fs::path& a : args) text.push_back(a.string());
    // argv points into the strings of `text`, so `text` must be complete before this loop and must
    // live until the tool is started.
    std::vector<char*> argv;
    for (std::string& t : text) argv.push_back(t.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // A tool ended by a signal has no exit code; 1 reports it as failed, not as missing.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
#endif

} // namespace

std::string SigningTime(const std::vector<fs::path>& files, int64_t& time) {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        const std::string text = epoch;
        // At most 12 digits always fit the number, so stoll cannot throw, and the digit test
        // refuses signs, spaces and fractions such as "-5" or "1.5".
        if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
            return "SOURCE_DATE_EPOCH=" + text + " is not a number of seconds since 1970";
        time = std::stoll(text);
        return {};
    }
    // Also the result for an empty list, and the lower bound: files dated before 1970 give 0, not
    // a negative time.
    time = 0;
    for (const fs::path& f : files) {
        std::error_code ec;
        const auto when = fs::last_write_time(f, ec);
        if (ec) return f.string() + ": its modification time cannot be read";
        // The file clock may count from another epoch; to_sys converts to the system clock's,
        // which is 1970.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(when).time_since_epoch());
        time = std::max<int64_t>(time, seconds.count());
    }
    return {};
}

std::string SignFile(const SigningKey& key, const SignatureDetails& details, const fs::path& in, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_regular_file(key.Pfx, ec)) return key.Pfx.string() + ": no such certificate file";
    if (!fs::is_regular_file(key.PasswordFile, ec)) return key.PasswordFile.string() + ": no such password file";
    // concat extends the whole file name, so App.exe gets the log App.exe.log beside it.
    const fs::path log = fs::path(out).concat(".log");
    // An older output must go first, so that a file found after the run is known to come from this
    // run.
    fs::remove(out, ec);
    std::vector<fs::path> args{"osslsigncode", "sign", "-pkcs12", key.Pfx, "-readpass", key.PasswordFile,
                               "-h", "sha256", "-time", std::to_string(details.Time)};
    // Going through u8string tells the path that the text is UTF-8; on Windows it would otherwise
    // be read in the system's code page.
    auto text = [](const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); };
    if (!details.Description.empty()) args.insert(args.end(), {"-n", text(details.Description)});
    if (!details.Link.empty()) args.insert(args.end(), {"-i", text(details.Link)});
    if (!details.TimestampUrl.empty()) args.insert(args.end(), {"-ts", text(details.TimestampUrl)});
    args.insert(args.end(), {"-in", in, "-out", out});
    const int rc = Run(args, log);
    const std::string said = FirstLines(log);
    fs::remove(log, ec);
    // An exit code of 0 is not enough by itself: the signed file must be there too.
    if (rc == 0 && fs::is_regular_file(out, ec)) return {};
    fs::remove(out, ec);
    if (rc < 0)
#ifdef _WIN32
        // signtool takes a certificate file's password only on its command line, where every
        // process of the machine can read it.
        return "osslsigncode was not found: signing needs it on the PATH (signtool is not used: it would "
               "need the password on its command line)";
#else
        return "osslsigncode was not found: signing needs it on the PATH (Debian: apt-get install osslsigncode)";
#endif
    if (!details.TimestampUrl.empty())
        return "signing failed (wrong password, not a PKCS#12 certificate with its key, or no answer from the "
               "timestamp server " + details.TimestampUrl + "?): osslsigncode says: " + said;
    return "signing failed (wrong password, or not a PKCS#12 certificate with its key?): osslsigncode says: " + said;
}

} // namespace tav::pack
