/*
 * Turns the steps of an install into lines of tab-separated fields, and reads such text back into
 * a TInstallJournal for a rollback. The Journal...Line functions only build strings; appending
 * them to the file is the caller's part. ParseInstallJournal checks the header, splits each
 * complete line with Fields and hands it to ParseLine, which checks and stores it. The first line
 * that fails ends the parse, with the reason in `why`. Writers and ParseLine must agree on key,
 * field count and field order, because ParseLine refuses what it does not know.
 */
#include "shared/InstallJournal.h"

#include "utilities/SafeDelete.h"
#include "utilities/Utf8.h"
#include "zip/EntryName.h"

namespace installer {
namespace {

// Compared as a whole line when read, so after a change here journals already on disk are refused.
constexpr char kHeader[] = "Tavren Install Journal 1";

// Two lower-case digits for each byte, high half first: 0x4F gives "4f". Text in this form holds
// no tab or line break, so it can stand as one field of a line.
std::string Hex(const uint8_t* bytes, size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The reverse of Hex, and as strict: upper-case digits are refused. "4f" gives 4 * 16 + 15 = 79.
// Empty text is valid and gives no bytes; after a false return `bytes` may hold the part read so
// far.
bool FromHex(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Empty fields are kept, so n tabs always give n + 1 fields. An empty line gives one empty field,
// and a value line with neither name nor data still has its four.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    for (;;) {
        const size_t tab = line.find('\t', pos);
        fields.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        if (tab == std::string::npos) return fields;
        pos = tab + 1;
    }
}

// Only a name that extraction itself would accept, in the very form it would write it.
bool PlainRelative(const std::wstring& path) {
    const tav::SafeEntryName safe = tav::MakeSafeEntryName(path);
    return safe.Refusal.empty() && !safe.Path.empty() && safe.Path == path;
}

// Nine digits at most, so the largest number is 999999999: std::stoul cannot overflow, and the
// value also fits the int that a link line needs. A sign or a space is refused, and `value` is
// left alone on false.
bool Number(const std::string& text, unsigned long& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoul(text);
    return true;
}

const char* LinkName(TJournalLink kind) { return kind == TJournalLink::StartMenu ? "start-menu" : "desktop"; }

// One line of the journal into `journal`; false with the reason when it names something it must not.
bool ParseLine(const std::vector<std::string>& f, TInstallJournal& journal, std::wstring& why) {
    // Fields returns at least one field, so f[0] exists. The field count is part of each condition
    // below: a known key with too many or too few fields falls through to the last branch and is
    // refused.
    const std::string& key = f[0];
    unsigned long n = 0;
    if (key == "app" && f.size() == 2) {
        journal.AppName = tav::Utf8ToWide(f[1]);
    } else if (key == "install" && f.size() == 2) {
        // Only the one form the installer writes: anything else was not written by it.
        const std::wstring text = tav::Utf8ToWide(f[1]);
        journal.InstallFolder = tav::FolderPath::FromSystem(text);
        if (!journal.InstallFolder || journal.InstallFolder->Text() != text)
            return why = L"it names an install folder that is no absolute path: " + text, false;
        if (tav::IsProtectedFolder(*journal.InstallFolder))
            return why = L"it names a protected install folder: " + text, false;
    } else if (key == "created-folder" && f.size() == 2) {
        journal.CreatedFolder = f[1] == "1";
    } else if (key == "aside" && f.size() == 2) {
        journal.AsideName = tav::Utf8ToWide(f[1]);
        // The backslash test narrows this to a single name, where placed files need only be plain
        // relative paths.
        if (!PlainRelative(journal.AsideName) || journal.AsideName.find(L'\\') != std::wstring::npos)
            return why = L"it names a keep-aside folder outside the installer's own", false;
    } else if ((key == "placed" || key == "folder") && f.size() == 2) {
        const std::wstring path = tav::Utf8ToWide(f[1]);
        if (!PlainRelative(path)) return why = L"it names a path outside the install folder: " + path, false;
        (key == "placed" ? journal.Placed : journal.NewFolders).push_back(path);
    } else if (key == "kept" && f.size() == 3 && Number(f[1], n)) {
        const std::wstring path = tav::Utf8ToWide(f[2]);
        if (!PlainRelative(path)) return why = L"it names a path outside the install folder: " + path, false;
        journal.KeptFiles.push_back({static_cast<unsigned>(n), path});
    } else if (key == "link" && f.size() == 3 && (f[1] == "start-menu" || f[1] == "desktop")) {
        const TJournalLink kind = f[1] == "start-menu" ? TJournalLink::StartMenu : TJournalLink::Desktop;
        // -1 stands for no earlier shortcut, written as "-"; 0 is an ordinary number.
        int kept = -1;
        if (f[2] != "-") {
            if (!Number(f[2], n)) return why = L"a shortcut line is damaged", false;
            kept = static_cast<int>(n);
        }
        journal.Links.push_back({kind, kept});
    } else if (key == "value" && f.size() == 4 && Number(f[2], n)) {
        TJournalValue value;
        std::vector<uint8_t> name;
        // The name is hex too, of its UTF-8 bytes, because a registry value's name may hold
        // characters that would split the line.
        if (!FromHex(f[1], name) || !FromHex(f[3], value.Data)) return why = L"a record value is damaged", false;
        value.Name = tav::Utf8ToWide(std::string(name.begin(), name.end()));
        value.Type = static_cast<uint32_t>(n);
        journal.RecordValues.push_back(std::move(value));
    } else if (key == "record" && f.size() == 3) {
        journal.RecordHive = tav::Utf8ToWide(f[1]);
        if (journal.RecordHive != L"HKEY_CURRENT_USER" && journal.RecordHive != L"HKEY_LOCAL_MACHINE")
            return why = L"it names an unknown registry hive", false;
        journal.RecordExisted = f[2] == "1";
        // This line is written after the values, so reading it shows that the list above it is
        // complete.
        journal.RecordSaved = true;
    } else if (key == "registered" && f.size() == 2) {
        journal.Registrations.push_back(tav::Utf8ToWide(f[1]));
    } else {
        // An unknown line fails the whole journal instead of being skipped, so a rollback is not
        // run from a list that is only partly understood.
        return why = L"a line is not understood", false;
    }
    return true;
}

} // namespace

// ParseInstallJournal refuses a journal that lacks the app, install or aside line, so this block
// has to be complete before other lines follow.
std::string JournalHeaderLines(const std::wstring& appName, const tav::FolderPath& installFolder, bool createdFolder,
                               const std::wstring& asideName) {
    return std::string(kHeader) + "\r\napp\t" + tav::WideToUtf8(appName) + "\r\ninstall\t" +
           tav::WideToUtf8(installFolder.Text()) + "\r\ncreated-folder\t" +
           (createdFolder ? "1" : "0") + "\r\naside\t" + tav::WideToUtf8(asideName) + "\r\n";
}

std::string JournalKeptLine(unsigned number, const std::wstring& relative) {
    return "kept\t" + std::to_string(number) + "\t" + tav::WideToUtf8(relative) + "\r\n";
}

std::string JournalPlacedLine(const std::wstring& relative) { return "placed\t" + tav::WideToUtf8(relative) + "\r\n"; }
std::string JournalFolderLine(const std::wstring& relative) { return "folder\t" + tav::WideToUtf8(relative) + "\r\n"; }

std::string JournalRegistrationLine(const std::wstring& manifestLine) {
    return "registered\t" + tav::WideToUtf8(manifestLine) + "\r\n";
}

// A negative number must become "-": Number takes digits only, so "-1" would make the line
// unreadable.
std::string JournalLinkLine(TJournalLink kind, int kept) {
    return std::string("link\t") + LinkName(kind) + "\t" + (kept < 0 ? std::string("-") : std::to_string(kept)) + "\r\n";
}

// A value named "A" of type 4 with the bytes 01 00 00 00 becomes the fields value, 41, 4,
// 01000000. Without values only the closing record line is written, which reads back as a saved
// record that is empty.
std::string JournalRecordLines(const std::wstring& hive, bool existed, const std::vector<TJournalValue>& values) {
    std::string text;
    for (const auto& v : values) {
        const std::string name = tav::WideToUtf8(v.Name);
        text += "value\t" + Hex(reinterpret_cast<const uint8_t*>(name.data()), name.size()) + "\t" +
                std::to_string(v.Type) + "\t" + Hex(v.Data.data(), v.Data.size()) + "\r\n";
    }
    return text + "record\t" + tav::WideToUtf8(hive) + "\t" + (existed ? "1" : "0") + "\r\n";
}

bool ParseInstallJournal(const std::string& text, TInstallJournal& journal, std::wstring& why) {
    // Starts from an empty journal, but a later failure leaves what was read up to then: use
    // `journal` only when the result is true.
    journal = TInstallJournal{};
    why.clear();
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // A last line without its end was being written when the process died: its change never began.
        if (end == std::string::npos) break;
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Taken off before the header is compared, so that lines ending in a bare line feed are
        // read as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            if (line != kHeader) return why = L"it is not an install journal", false;
            first = false;
            continue;
        }
        if (!ParseLine(Fields(line), journal, why)) return false;
    }
    // No complete line was found: the text is empty, or holds just a first line without its end.
    if (first) return why = L"it is empty", false;
    // A crash while the opening lines were being written leads here, for instance when the aside
    // line was cut short. An app line with an empty name counts as missing too.
    if (journal.AppName.empty() || !journal.InstallFolder || journal.AsideName.empty())
        return why = L"its beginning is missing", false;
    // Record values without the line that closes them were never followed by a write.
    if (!journal.RecordSaved) journal.RecordValues.clear();
    return true;
}

} // namespace installer
