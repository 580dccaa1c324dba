#pragma once
// The gallery's sample surfaces: small themed controls built on the framework's bases that show
// what the framework draws until its own controls arrive.
#include "framework/Classes.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <functional>
#include <string>
#include <vector>

namespace gallery {

// Resolves the theme's colours on every theme update.
class ThemedControl : public orva::FXWindowsControl, public orva::FXControl {
public:
    explicit ThemedControl(platform::Component* owner);
    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    orva::TColor Background() override { return FBack; }

protected:
    orva::TColor FBack = 0, FFore = 0, FInterior = 0, FAccent = 0;
};

// A heading or a line of text.
class Caption : public ThemedControl {
public:
    Caption(platform::Component* owner, const std::wstring& text, int height, bool bold = false);
protected:
    void PaintBuffer() override;
    // The text grows with the control on a denser screen.
    void ScaleChanged(float Scaling) override;
private:
    int FHeight;
    bool FBold;
};

// A rounded card on the parent's surface; its content is drawn by `Content`.
class Card : public ThemedControl {
public:
    explicit Card(platform::Component* owner);
    int Roundness = 12;
    bool Accent = false;
    std::function<void(Card& card, platform::Canvas& canvas, RECT inner)> Content;
    orva::TColor Fore() const { return FFore; }
    orva::TColor Interior() const { return FInterior; }
    orva::TColor AccentColor() const { return FAccent; }
    orva::TColor Back() const { return FBack; }
protected:
    void PaintBuffer() override;
};

// A pill that can be clicked or toggled; shows hover and press.
class Pill : public ThemedControl {
public:
    Pill(platform::Component* owner, const std::wstring& text, wchar_t glyph);
    bool Checked = false;
    bool Toggle = false;
    std::function<void(Pill&)> OnPressed;
protected:
    void PaintBuffer() override;
    void InteractionStateChanged(orva::FXControlState AState) override;
    void Click() override;
    void KeyDown(WORD& key, platform::ShiftState shift) override;
private:
    std::wstring FCaption;
    orva::FXIconSelect FIcon;
};

} // namespace gallery
