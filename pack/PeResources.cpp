#include "pack/PeResources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kRtIcon = 3, kRtGroupIcon = 14, kRtVersion = 16;
constexpr uint16_t kLanguage = 0x0409;  // US English, the translation the version block names
constexpr uint32_t kCodePage = 1200;     // UTF-16 strings

uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16; }
void Set16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(Bytes& b, size_t at, uint32_t v) {
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}
void Put16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2);
    Set16(b, b.size() - 2, v);
}
void Put32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    Set32(b, b.size() - 4, v);
}
void Pad(Bytes& b, size_t to) { b.resize((b.size() + to - 1) / to * to); }
uint32_t AlignUp(uint32_t v, uint32_t to) { return to ? (v + to - 1) / to * to : v; }

std::u16string Utf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = more == 0 ? c : more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : c & 0x07;
        bool ok = more >= 0 && i + static_cast<size_t>(more) < text.size() + (more == 0);
        for (int k = 1; ok && k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (n >> 6) == 2;
            cp = cp << 6 | (n & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += static_cast<size_t>(more) + 1;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// ---- the image's headers

struct Section {
    size_t Header;  // offset of its row in the section table
    uint32_t VirtualSize, VirtualAddress, RawSize, RawPointer;
};

struct PeImage {
    size_t Optional = 0, DataDirectories = 0, SectionTable = 0;
    uint32_t SectionAlignment = 0, FileAlignment = 0, SizeOfHeaders = 0;
    std::vector<Section> Sections;
};

std::string ReadHeaders(const Bytes& pe, PeImage& image) {
    if (pe.size() < 0x40 || pe[0] != 'M' || pe[1] != 'Z') return "not a Windows program";
    const size_t nt = Get32(pe, 0x3C);
    if (nt > pe.size() || pe.size() - nt < 24 || Get32(pe, nt) != 0x00004550) return "not a Windows program";
    const uint16_t count = Get16(pe, nt + 6), optionalSize = Get16(pe, nt + 20);
    image.Optional = nt + 24;
    if (pe.size() - image.Optional < optionalSize || optionalSize < 96) return "a damaged program header";
    const uint16_t magic = Get16(pe, image.Optional);
    const size_t directoriesAt = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
    if (!directoriesAt) return "a damaged program header";
    const uint32_t directories = Get32(pe, image.Optional + directoriesAt - 4);
    // Up to the base relocations' entry (the sixth): resources, signature and relocations are read.
    if (directories < 6 || directoriesAt + 8 * 6 > optionalSize) return "a program header without a resource entry";
    image.DataDirectories = image.Optional + directoriesAt;
    image.SectionAlignment = Get32(pe, image.Optional + 32);
    image.FileAlignment = Get32(pe, image.Optional + 36);
    image.SizeOfHeaders = Get32(pe, image.Optional + 60);
    image.SectionTable = image.Optional + optionalSize;
    if (pe.size() - image.SectionTable < 40u * count) return "a damaged section table";
    for (uint16_t i = 0; i < count; ++i) {
        const size_t h = image.SectionTable + 40u * i;
        image.Sections.push_back({h, Get32(pe, h + 8), Get32(pe, h + 12), Get32(pe, h + 16), Get32(pe, h + 20)});
        const Section& s = image.Sections.back();
        if (s.RawPointer > pe.size() || pe.size() - s.RawPointer < s.RawSize) return "a section outside the file";
    }
    return {};
}

// File offset of `size` bytes at `rva`; npos when no section holds them.
size_t FileOffset(const PeImage& image, uint32_t rva, uint32_t size) {
    for (const Section& s : image.Sections)
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress <= s.RawSize && s.RawSize - (rva - s.VirtualAddress) >= size)
            return s.RawPointer + (rva - s.VirtualAddress);
    return std::string::npos;
}

// ---- the resource tree

struct Id {
    std::u16string Name;  // a named entry; empty: the number
    uint32_t Number = 0;
    bool operator<(const Id& o) const {
        // Named entries come first, in name order, then numbers ascending, as Windows searches them.
        // Windows compares names without case (resource compilers store them in capitals).
        if (Name.empty() != o.Name.empty()) return !Name.empty();
        if (Name.empty()) return Number < o.Number;
        auto upper = [](std::u16string s) {
            for (char16_t& c : s) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
            return s;
        };
        const std::u16string a = upper(Name), b = upper(o.Name);
        return a != b ? a < b : Name < o.Name;
    }
};
struct Leaf {
    Bytes Data;
    uint32_t CodePage = 0;
};
using Languages = std::map<Id, Leaf>;
using Names = std::map<Id, Languages>;
using Types = std::map<Id, Names>;

class TreeReader {
public:
    TreeReader(const Bytes& pe, const PeImage& image, size_t root, uint32_t size)
        : pe_(pe), image_(image), root_(root), size_(size) {}

    std::string Read(Types& types) {
        return Directory(0, 0, [&](const Id& type, uint32_t at) {
            return Directory(at, 1, [&](const Id& name, uint32_t at2) {
                return Directory(at2, 2, [&](const Id& language, uint32_t entry) {
                    return Data(entry, types[type][name][language]);
                });
            });
        });
    }

private:
    template <class Each> std::string Directory(uint32_t at, int level, const Each& each) {
        if (at > size_ || size_ - at < 16) return "a damaged resource directory";
        const uint32_t n = Get16(pe_, root_ + at + 12) + Get16(pe_, root_ + at + 14);
        if ((size_ - at - 16) / 8 < n) return "a damaged resource directory";
        for (uint32_t i = 0; i < n; ++i) {
            const size_t e = root_ + at + 16 + 8 * i;
            const uint32_t name = Get32(pe_, e), target = Get32(pe_, e + 4);
            const bool subdirectory = (target & 0x80000000u) != 0;
            if (subdirectory != (level < 2)) return "a resource tree of an unusual depth";
            Id id;
            if (name & 0x80000000u) {
                const uint32_t s = name & 0x7FFFFFFFu;
                if (s > size_ || size_ - s < 2) return "a damaged resource name";
                const uint32_t length = Get16(pe_, root_ + s);
                if ((size_ - s - 2) / 2 < length || length == 0) return "a damaged resource name";
                for (uint32_t k = 0; k < length; ++k) id.Name += static_cast<char16_t>(Get16(pe_, root_ + s + 2 + 2 * k));
            } else {
                id.Number = name & 0xFFFF;
            }
            if (std::string why = each(id, target & 0x7FFFFFFFu); !why.empty()) return why;
        }
        return {};
    }

    std::string Data(uint32_t entry, Leaf& leaf) const {
        if (entry > size_ || size_ - entry < 16) return "a damaged resource entry";
        const uint32_t rva = Get32(pe_, root_ + entry), length = Get32(pe_, root_ + entry + 4);
        const size_t at = FileOffset(image_, rva, length);
        if (at == std::string::npos) return "a resource outside its section";
        leaf.Data.assign(pe_.begin() + static_cast<std::ptrdiff_t>(at), pe_.begin() + static_cast<std::ptrdiff_t>(at + length));
        leaf.CodePage = Get32(pe_, root_ + entry + 8);
        return {};
    }

    const Bytes& pe_;
    const PeImage& image_;
    size_t root_;
    uint32_t size_;
};

// Directories first, then names, then the data entries, then the data, as resource compilers lay it out.
Bytes LayOut(const Types& types, uint32_t sectionRva) {
    auto directory = [](size_t entries) { return static_cast<uint32_t>(16 + 8 * entries); };
    uint32_t end = directory(types.size());
    std::map<const Names*, uint32_t> nameDirs;
    std::map<const Languages*, uint32_t> languageDirs;
    for (const auto& [type, names] : types) {
        nameDirs[&names] = end;
        end += directory(names.size());
    }
    for (const auto& [type, names] : types)
        for (const auto& [name, languages] : names) {
            languageDirs[&languages] = end;
            end += directory(languages.size());
        }
    std::map<std::u16string, uint32_t> strings;
    auto noteName = [&](const Id& id) {
        if (!id.Name.empty() && strings.emplace(id.Name, end).second)
            end += static_cast<uint32_t>(2 + 2 * id.Name.size());
    };
    for (const auto& [type, names] : types) {
        noteName(type);
        for (const auto& [name, languages] : names) {
            noteName(name);
            for (const auto& [language, leaf] : languages) noteName(language);
        }
    }
    end = AlignUp(end, 4);
    std::map<const Leaf*, uint32_t> entries, data;
    for (const auto& [type, names] : types)
        for (const auto& [name, languages] : names)
            for (const auto& [language, leaf] : languages) {
                entries[&leaf] = end;
                end += 16;
            }
    for (const auto& [type, names] : types)
        for (const auto& [name, languages] : names)
            for (const auto& [language, leaf] : languages) {
                end = AlignUp(end, 8);
                data[&leaf] = end;
                end += static_cast<uint32_t>(leaf.Data.size());
            }

    Bytes out(end, 0);
    auto writeDirectory = [&](uint32_t at, const auto& children, const auto& target) {
        uint16_t named = 0;
        for (const auto& child : children) named += child.first.Name.empty() ? 0 : 1;
        Set16(out, at + 12, named);
        Set16(out, at + 14, static_cast<uint32_t>(children.size() - named));
        uint32_t e = at + 16;
        for (const auto& [id, child] : children) {
            Set32(out, e, id.Name.empty() ? id.Number : 0x80000000u | strings.at(id.Name));
            Set32(out, e + 4, target(child));
            e += 8;
        }
    };
    writeDirectory(0, types, [&](const Names& n) { return 0x80000000u | nameDirs.at(&n); });
    for (const auto& [type, names] : types) {
        writeDirectory(nameDirs.at(&names), names, [&](const Languages& l) { return 0x80000000u | languageDirs.at(&l); });
        for (const auto& [name, languages] : names)
            writeDirectory(languageDirs.at(&languages), languages, [&](const Leaf& leaf) { return entries.at(&leaf); });
    }
    for (const auto& [text, at] : strings) {
        Set16(out, at, static_cast<uint32_t>(text.size()));
        for (size_t k = 0; k < text.size(); ++k) Set16(out, at + 2 + 2 * static_cast<uint32_t>(k), text[k]);
    }
    for (const auto& [leaf, at] : entries) {
        Set32(out, at, sectionRva + data.at(leaf));
        Set32(out, at + 4, static_cast<uint32_t>(leaf->Data.size()));
        Set32(out, at + 8, leaf->CodePage);
        std::copy(leaf->Data.begin(), leaf->Data.end(), out.begin() + data.at(leaf));
    }
    return out;
}

// ---- version information: blocks of length, value length, type, key, value, children

Bytes Block(const std::u16string& key, const Bytes& value, uint32_t valueLength, bool text,
            const std::vector<Bytes>& children = {}) {
    Bytes b;
    Put16(b, 0);
    Put16(b, valueLength);
    Put16(b, text ? 1 : 0);
    for (char16_t c : key) Put16(b, c);
    Put16(b, 0);
    Pad(b, 4);
    b.insert(b.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
        Pad(b, 4);
        b.insert(b.end(), child.begin(), child.end());
    }
    Set16(b, 0, static_cast<uint32_t>(b.size()));
    return b;
}

Bytes StringBlock(const std::u16string& key, const std::string& value) {
    const std::u16string text = Utf16(value);
    Bytes v;
    for (char16_t c : text) Put16(v, c);
    Put16(v, 0);
    return Block(key, v, static_cast<uint32_t>(text.size() + 1), true);
}

Bytes VersionResource(const VersionStrings& s) {
    const auto& n = s.Version;
    const std::string dotted = std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
                               std::to_string(n[3]);
    Bytes fixed;
    Put32(fixed, 0xFEEF04BD);  // the signature Windows looks for
    Put32(fixed, 0x00010000);
    for (int twice = 0; twice < 2; ++twice) {
        Put32(fixed, (n[0] & 0xFFFF) << 16 | (n[1] & 0xFFFF));
        Put32(fixed, (n[2] & 0xFFFF) << 16 | (n[3] & 0xFFFF));
    }
    Put32(fixed, 0x3F);     // every flag is meaningful...
    Put32(fixed, 0);        // ...and none is set: a release build
    Put32(fixed, 0x40004);  // Windows NT, 32-bit (and later) API
    Put32(fixed, 1);        // an application
    Put32(fixed, 0);
    Put32(fixed, 0);  // no file date: the same bytes at every build
    Put32(fixed, 0);
    std::vector<Bytes> strings;
    auto add = [&](const char16_t* key, const std::string& value) {
        if (!value.empty()) strings.push_back(StringBlock(key, value));
    };
    add(u"CompanyName", s.CompanyName);
    add(u"FileDescription", s.FileDescription);
    add(u"FileVersion", dotted);
    add(u"LegalCopyright", s.LegalCopyright);
    add(u"ProductName", s.ProductName);
    add(u"ProductVersion", dotted);
    Bytes translation;
    Put16(translation, kLanguage);
    Put16(translation, kCodePage);
    return Block(u"VS_VERSION_INFO", fixed, static_cast<uint32_t>(fixed.size()), false,
                 {Block(u"StringFileInfo", {}, 0, true, {Block(u"040904B0", {}, 0, true, strings)}),
                  Block(u"VarFileInfo", {}, 0, true, {Block(u"Translation", translation, 4, false)})});
}

void AddIcon(Types& types, const IconFile& icon) {
    Bytes group;
    Put16(group, 0);
    Put16(group, 1);
    Put16(group, static_cast<uint32_t>(icon.Entries.size()));
    for (size_t i = 0; i < icon.Entries.size(); ++i) {
        const uint32_t id = static_cast<uint32_t>(i + 1);
        types[{{}, kRtIcon}][{{}, id}][{{}, kLanguage}] = {icon.Images[i], 0};
        // The file's row without its offset, and the image's resource number instead.
        group.insert(group.end(), icon.Entries[i].begin(), icon.Entries[i].begin() + 12);
        Put16(group, id);
    }
    types[{{}, kRtGroupIcon}][{{}, 1}][{{}, kLanguage}] = {group, 0};
}

// ---- the checksum, over a file read in pieces

class Checksum {
public:
    explicit Checksum(size_t fieldOffset) : field_(fieldOffset) {}
    void Add(const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i, ++at_) {
            if (at_ >= field_ && at_ < field_ + 4) continue;
            sum_ += (at_ & 1) ? static_cast<uint32_t>(p[i]) << 8 : p[i];
            // Folded as often as the 16-bit one's-complement sum needs it.
            if (at_ & 1) sum_ = (sum_ & 0xFFFF) + (sum_ >> 16);
        }
    }
    uint32_t Final() const {
        uint64_t s = (sum_ & 0xFFFF) + (sum_ >> 16);
        s = (s & 0xFFFF) + (s >> 16);
        return static_cast<uint32_t>(s + at_);
    }

private:
    size_t field_;
    uint64_t at_ = 0, sum_ = 0;
};

} // namespace

std::string ParseIcon(const Bytes& data, IconFile& icon) {
    icon = {};
    if (data.size() < 6 || Get16(data, 0) != 0 || Get16(data, 2) != 1) return "not an icon file";
    const uint16_t count = Get16(data, 4);
    if (count == 0) return "an icon file without images";
    if ((data.size() - 6) / 16 < count) return "a cut-off icon file";
    for (uint16_t i = 0; i < count; ++i) {
        std::array<uint8_t, 16> row;
        std::copy_n(data.begin() + 6 + 16 * i, 16, row.begin());
        const Bytes asRow(row.begin(), row.end());
        const uint32_t size = Get32(asRow, 8), at = Get32(asRow, 12);
        if (size < 8 || at > data.size() || data.size() - at < size) return "a cut-off icon file";
        Bytes image(data.begin() + at, data.begin() + at + size);
        const bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
        if (!png && Get32(image, 0) != 40) return "an icon image that is neither PNG nor a bitmap";
        icon.Entries.push_back(row);
        icon.Images.push_back(std::move(image));
    }
    return {};
}

std::string AddVersionAndIcon(Bytes& pe, const VersionStrings& version, const IconFile& icon) {
    PeImage image;
    if (std::string why = ReadHeaders(pe, image); !why.empty()) return why;
    if (image.Sections.empty()) return "a program without sections";
    if (Get32(pe, image.DataDirectories + 4 * 8) != 0) return "a signed program (resources go in before signing)";
    uint32_t dataEnd = image.SizeOfHeaders;
    for (const Section& s : image.Sections) dataEnd = std::max(dataEnd, s.RawPointer + s.RawSize);
    if (pe.size() > dataEnd) return "a program with data appended (resources go in before it)";

    Types types;
    const uint32_t rsrcRva = Get32(pe, image.DataDirectories + 2 * 8), rsrcSize = Get32(pe, image.DataDirectories + 2 * 8 + 4);
    if (rsrcRva != 0) {
        const size_t root = FileOffset(image, rsrcRva, rsrcSize);
        if (root == std::string::npos) return "a resource directory outside its section";
        if (std::string why = TreeReader(pe, image, root, rsrcSize).Read(types); !why.empty()) return why;
    }
    for (uint16_t replaced : {kRtIcon, kRtGroupIcon, kRtVersion}) types.erase({{}, replaced});
    AddIcon(types, icon);
    types[{{}, kRtVersion}][{{}, 1}][{{}, kLanguage}] = {VersionResource(version), 0};

    // The resource section is laid out again where it is and the sections behind it move up.
    // Only the base relocations may be behind it: no code points into them, and what they hold
    // are addresses in other sections.
    const size_t count = image.Sections.size();
    size_t at = count;
    if (rsrcRva != 0) {
        for (size_t i = 0; i < count; ++i)
            if (image.Sections[i].VirtualAddress == rsrcRva) at = i;
        if (at == count) return "a resource directory that does not begin its section";
        const uint32_t relocations = Get32(pe, image.DataDirectories + 5 * 8);
        for (size_t i = at + 1; i < count; ++i)
            if (image.Sections[i].VirtualAddress != relocations) return "sections behind the resources that cannot move";
    } else {
        const Section& last = image.Sections.back();
        const size_t header = last.Header + 40;
        uint32_t firstData = image.SizeOfHeaders;
        for (const Section& s : image.Sections)
            if (s.RawSize != 0) firstData = std::min(firstData, s.RawPointer);
        if (header + 40 > firstData ||
            std::any_of(pe.begin() + header, pe.begin() + header + 40, [](uint8_t b) { return b != 0; }))
            return "no room for a section in the program header";
        image.Sections.push_back({header, 0,
                                  AlignUp(last.VirtualAddress + std::max(last.VirtualSize, last.RawSize),
                                          image.SectionAlignment),
                                  0, AlignUp(static_cast<uint32_t>(pe.size()), image.FileAlignment)});
        Set16(pe, image.Optional - 24 + 6, static_cast<uint32_t>(count + 1));
    }
    const Section resources = image.Sections[at];
    std::vector<std::pair<Section, Bytes>> moved;
    for (size_t i = at + 1; i < image.Sections.size(); ++i) {
        const Section& s = image.Sections[i];
        moved.push_back({s, Bytes(pe.begin() + s.RawPointer, pe.begin() + s.RawPointer + s.RawSize)});
    }

    const Bytes section = LayOut(types, resources.VirtualAddress);
    const uint32_t rawSize = AlignUp(static_cast<uint32_t>(section.size()), image.FileAlignment);
    pe.resize(resources.RawPointer, 0);
    pe.insert(pe.end(), section.begin(), section.end());
    pe.resize(resources.RawPointer + rawSize, 0);
    const size_t header = resources.Header;
    static const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy_n(name, 8, pe.begin() + header);
    Set32(pe, header + 8, static_cast<uint32_t>(section.size()));
    Set32(pe, header + 12, resources.VirtualAddress);
    Set32(pe, header + 16, rawSize);
    Set32(pe, header + 20, resources.RawPointer);
    std::fill_n(pe.begin() + header + 24, 12, 0);
    Set32(pe, header + 36, 0x40000040);  // initialised data, readable
    Set32(pe, image.DataDirectories + 2 * 8, resources.VirtualAddress);
    Set32(pe, image.DataDirectories + 2 * 8 + 4, static_cast<uint32_t>(section.size()));

    uint32_t next = AlignUp(resources.VirtualAddress + static_cast<uint32_t>(section.size()), image.SectionAlignment);
    for (const auto& [s, bytes] : moved) {
        Set32(pe, s.Header + 12, next);
        if (s.RawSize != 0) Set32(pe, s.Header + 20, static_cast<uint32_t>(pe.size()));
        pe.insert(pe.end(), bytes.begin(), bytes.end());
        Set32(pe, image.DataDirectories + 5 * 8, next);
        next = AlignUp(next + std::max(s.VirtualSize, s.RawSize), image.SectionAlignment);
    }
    Set32(pe, image.Optional + 56, next);
    Set32(pe, image.Optional + 8, Get32(pe, image.Optional + 8) - resources.RawSize + rawSize);
    Set32(pe, PeChecksumOffset(pe), PeChecksum(pe));
    return {};
}

size_t PeChecksumOffset(const Bytes& file) {
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return 0;
    const size_t nt = Get32(file, 0x3C);
    if (nt > file.size() || file.size() - nt < 24 + 68 || Get32(file, nt) != 0x00004550) return 0;
    return nt + 24 + 64;
}

uint32_t PeChecksum(const Bytes& file) {
    Checksum sum(PeChecksumOffset(file));
    sum.Add(file.data(), file.size());
    return sum.Final();
}

std::string FixPeChecksum(const fs::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    Bytes head(4096);
    f.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(f.gcount()));
    const size_t field = PeChecksumOffset(head);
    if (!field) return file.string() + ": not a Windows program";
    f.clear();
    f.seekg(0);
    Checksum sum(field);
    std::vector<char> buffer(1 << 20);
    while (f.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || f.gcount() > 0)
        sum.Add(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(f.gcount()));
    f.clear();
    Bytes value(4);
    Set32(value, 0, sum.Final());
    f.seekp(static_cast<std::streamoff>(field));
    f.write(reinterpret_cast<const char*>(value.data()), 4);
    f.flush();
    return f ? std::string() : file.string() + ": the checksum cannot be written";
}

} // namespace tav::pack
