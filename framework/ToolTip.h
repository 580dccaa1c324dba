#pragma once
// Hint windows in the framework's look: flat, rounded border, word-wrapped text; a light and a
// dark variant, installed by the framework form at every theme update.
#include "framework/Types.h"
#include "platform/Hints.h"

namespace orva {

class FXCustomTooltip : public platform::HintWindow {
public:
    explicit FXCustomTooltip(platform::Component* aOwner);

    bool ShowShadow = true;
    std::uint8_t BorderThickness = 2;
    TColor BorderColor = 0;
    TColor BackColor = 0;

    RECT CalcHintRect(int MaxWidth, const std::wstring& AHint, const void* AData) override;

protected:
    void GetCreateParams(CreateParams& p) override;
    void Paint() override;
    bool NcPaint(HDC dc) override;

private:
    void UseFont(platform::Canvas& canvas) const;
};

class FXLightTooltip : public FXCustomTooltip {
public:
    explicit FXLightTooltip(platform::Component* aOwner);
    void ApplyColor();
};

class FXDarkTooltip : public FXCustomTooltip {
public:
    explicit FXDarkTooltip(platform::Component* aOwner);
    void ApplyColor();
};

} // namespace orva
