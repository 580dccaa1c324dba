#pragma once
// Names a package may not give its application, each with the key it is given in and the words of
// the refusal: what the installer or the uninstaller would refuse or fail on. The packer's test
// and the programs' tests walk this one table.
#include <string>

namespace tav::testcases {

struct TRefusedName {
    const char* Key;     // the package key
    std::string Value;   // UTF-8
    const char* Why;     // what the refusal says (part of its line)
    bool PathOnly;       // a sound name on its own: only a path the install makes of it cannot be
};

inline const TRefusedName kRefusedNames[] = {
    {"APP_NAME", "Quill..Fetch", "holds \"..\"", false},
    {"APP_NAME", " Quillfetch", "begins or ends with a space or a dot", false},
    {"APP_NAME", "Quillfetch ", "begins or ends with a space or a dot", false},
    {"APP_NAME", ".Quillfetch", "begins or ends with a space or a dot", false},
    {"APP_NAME", "Quillfetch.", "begins or ends with a space or a dot", false},
    {"APP_NAME", "nul", "is a device name on Windows", false},
    {"APP_NAME", "Com1.app", "is a device name on Windows", false},
    {"APP_NAME", "clock$", "is a device name on Windows", false},
    {"APP_NAME", "Quill\\Fetch", "holds a character Windows forbids in names (\\)", false},
    {"APP_NAME", "Quill*", "holds a character Windows forbids in names (*)", false},
    {"APP_NAME", std::string(256, 'q'), "is longer than 255 characters", false},
    {"APP_NAME", std::string(255, 'q'), "the shortcut", true},
    {"APP_NAME", std::string(200, 'q'), "the shortcut", true},
    {"APP_FULL_NAME", "%SystemRoot%", "holds a % (the folders made of it would be expanded)", false},
    {"APP_FULL_NAME", "Quill %USERNAME%", "holds a % (the folders made of it would be expanded)", false},
    {"APP_FULL_NAME", "C:\\Apps", "holds a character Windows forbids in names (:)", false},
    {"APP_FULL_NAME", "..\\Windows", "holds a character Windows forbids in names (\\)", false},
    {"APP_FULL_NAME", "Apps/Quill", "holds a character Windows forbids in names (/)", false},
    {"APP_FULL_NAME", "..", "begins or ends with a space or a dot", false},
    {"APP_FULL_NAME", std::string(220, 'f'), "default folder", true},
    {"APP_ID", "Quill..Fetch", "holds \"..\"", false},
    {"APP_ID", "Acme:Quill", "holds a character Windows forbids in names (:)", false},
    {"APP_ID", "aux", "is a device name on Windows", false},
    {"APP_ID", std::string(240, 'i'), "lock", true},
    {"PUBLISHER_FOLDER", "Acme\\Tools", "holds a character Windows forbids in names (\\)", false},
    {"PUBLISHER_FOLDER", "%APPDATA%", "holds a % (the folders made of it would be expanded)", false},
    {"PUBLISHER_FOLDER", "Acme.", "begins or ends with a space or a dot", false},
    {"PUBLISHER_FOLDER", "prn", "is a device name on Windows", false},
};

} // namespace tav::testcases
