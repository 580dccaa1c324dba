#pragma once
// Texts as long as translations make them, for the layout tests of both windows: a German
// rendering of the windows' texts, and a pseudo-language that makes every text 40 % longer in
// words with accented capitals (which reach higher than plain ones). Every text of every
// framework control under a window is replaced, the state text of buttons included, and the
// layout check's findings are written out naming the page, the control and the text.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "framework/Button.h"
#include "framework/GlyphToggle.h"
#include "framework/Layout.h"
#include "framework/TextBox.h"

namespace longtexts {

enum class Language { German, Pseudo };

inline const wchar_t* NameOf(Language l) { return l == Language::German ? L"German" : L"pseudo-language"; }

inline std::wstring Pseudo(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring out;
    bool wordStart = true;
    for (wchar_t c : text) {
        const std::wstring plain = L"aeiouAEIOUcnCN", accented = L"\xE1\xEB\xEF\xF6\xFC\xC5\xC9\xCE\xD6\xDC\xE7\xF1\xC7\xD1";
        const size_t at = plain.find(c);
        wchar_t shown = at == std::wstring::npos ? c : accented[at];
        // Capitals with marks above them at the start of words.
        if (wordStart && c >= L'a' && c <= L'z') shown = L"\xC1\xC9\xCD\xD3\xDA\xC4\xCB\xCF\xD6\xDC\xC5\xC2\xCA"[(c - L'a') % 13];
        out += shown;
        wordStart = c == L' ';
    }
    const std::vector<std::wstring> padding{L" \xC9x\xE7\xE9ll\xE9nt", L" \xC5\xF1" L"d", L" \xD6v\xEBrl\xF6ng",
                                            L" \xC7\xE4pt\xEFon"};
    const size_t length = (text.size() * 14 + 9) / 10;
    for (size_t i = 0; out.size() < length; ++i) out += padding[i % padding.size()];
    out.resize(length);
    while (out.back() == L' ') out.back() = L'\xC9';
    return out;
}

// The windows' texts as a German translation says them; anything not listed takes its
// pseudo-language form, which is at least as long.
inline std::wstring German(const std::wstring& text) {
    static const std::map<std::wstring, std::wstring> de{
        {L"Close", L"Schlie\xDF" L"en"},
        {L"Previous", L"Zur\xFC" L"ck"},
        {L"Package Info", L"Paketinformationen"},
        {L"Install", L"Installieren"},
        {L"Next", L"Weiter"},
        {L"Please choose your installation type", L"Bitte w\xE4hlen Sie die Art der Installation"},
        {L"All users installation", L"Installation f\xFCr alle Benutzer"},
        {L"Only for this user", L"Nur f\xFCr diesen Benutzer"},
        {L"Terminate All", L"Alle beenden"},
        {L"The following processes need to be closed", L"Die folgenden Prozesse m\xFCssen beendet werden"},
        {L"License agreement", L"Lizenzvereinbarung"},
        {L"Agree", L"Ich stimme zu"},
        {L"Disagree", L"Ich stimme nicht zu"},
        {L"Please adjust the following", L"Bitte passen Sie die folgenden Einstellungen an"},
        {L"Installation path", L"Installationspfad"},
        {L"Additional Extensions", L"Zus\xE4tzliche Erweiterungen"},
        {L"Additional Options", L"Zus\xE4tzliche Optionen"},
        {L"Create Shortcuts for the program in:", L"Verkn\xFCpfungen f\xFCr das Programm erstellen in:"},
        {L"Desktop", L"Desktop"},
        {L"Start Menu", L"Startmen\xFC"},
        {L"All ready?", L"Alles bereit?"},
        {L"Press Install to start installing this program.",
         L"Klicken Sie auf \x201EInstallieren\x201C, um die Installation dieses Programms zu starten."},
        {L"Installing....", L"Wird installiert ..."},
        {L"| Prepare", L"| Vorbereiten"},
        {L"| Export", L"| Exportieren"},
        {L"| Extract", L"| Entpacken"},
        {L"| Write", L"| Schreiben"},
        {L"| Verify", L"| \xDC" L"berpr\xFC" L"fen"},
        {L"The installation was successfull", L"Die Installation wurde erfolgreich abgeschlossen"},
        {L"Open application", L"Anwendung \xF6" L"ffnen"},
        {L"The installation has failed", L"Die Installation ist fehlgeschlagen"},
        {L"Delete temporary files", L"Tempor\xE4re Dateien l\xF6schen"},
        {L"Uninstall", L"Deinstallieren"},
        {L"Remove leftover program data", L"Verbliebene Programmdaten entfernen"},
        {L"Uninstalling....", L"Wird deinstalliert ..."},
        {L"| Delete Files", L"| Dateien l\xF6schen"},
        {L"| Remove Records", L"| Eintr\xE4ge entfernen"},
        {L"The application was successfully uninstalled", L"Die Anwendung wurde erfolgreich deinstalliert"},
        {L"The uninstallation has failed", L"Die Deinstallation ist fehlgeschlagen"},
        {L"Installer Package", L"Installationspaket"},
        {L"Copy", L"Kopieren"},
        {L"Copied!", L"Kopiert!"},
    };
    const auto it = de.find(text);
    return it != de.end() ? it->second : Pseudo(text);
}

inline std::wstring Translate(Language l, const std::wstring& text) {
    return l == Language::German ? German(text) : Pseudo(text);
}

// Every text of every framework control under `root`, translated.
inline void Translate(Language l, platform::WinControl& root) {
    for (platform::Control* c : root.Controls()) {
        if (auto* t = dynamic_cast<orva::FXTextBox*>(c)) t->SetText(Translate(l, t->Text()));
        if (auto* g = dynamic_cast<orva::FXGlyphToggle*>(c)) g->SetText(Translate(l, g->Text()));
        if (auto* b = dynamic_cast<orva::FXButton*>(c)) {
            b->SetText(Translate(l, b->Text()));
            if (!b->StateText().empty()) b->SetStateText(Translate(l, b->StateText()));
        }
        if (auto* w = dynamic_cast<platform::WinControl*>(c)) Translate(l, *w);
    }
}

// Empty when the layout holds; otherwise one line per finding, each naming the control and the text.
inline std::wstring Findings(const platform::WinControl& root) {
    std::wstring out;
    for (const auto& p : orva::CheckLayout(root)) out += L"\n  " + orva::Describe(p);
    if (!out.empty())
        out += L"\n  (in " + std::to_wstring(root.ClientWidth()) + L" x " + std::to_wstring(root.ClientHeight()) + L")";
    return out;
}

inline std::string Narrow(const std::wstring& w) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

} // namespace longtexts
