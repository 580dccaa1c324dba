#pragma once
// The package information sheet: everything the installer knows about the package and the
// planned install, as text that can be copied. Made anew for each opening.
#include "framework/Forms.h"
#include <string>
#include <vector>

namespace platform { class RichEdit; }
namespace orva { class FXButton; class FXIconView; class FXPanel; class FXTextBox; }

namespace installer {

struct TSheetLine {
    std::wstring Text;
    bool Heading = false;
};

// The sheet's lines, from the program-wide state as it is now.
std::vector<TSheetLine> PackageSheetLines();

class TPackageInfo : public orva::FXForm {
public:
    explicit TPackageInfo(platform::Component* AOwner);

    void Navigation_ExportClick(platform::Control* Sender);

    orva::FXPanel* Top_Panel = nullptr;
    orva::FXIconView* Package_Icon = nullptr;
    orva::FXTextBox* Package_Title = nullptr;
    platform::RichEdit* DataSheet = nullptr;
    orva::FXPanel* Bottom_Panel = nullptr;
    orva::FXButton* Navigation_Close = nullptr;
    orva::FXButton* Navigation_Export = nullptr;

protected:
    // Esc closes the sheet as its Close button does.
    bool PreTranslateMessage(MSG& Msg) override;
    void GetMinMaxInfo(MINMAXINFO& Info) override;
    void DoShow() override;
};

} // namespace installer
