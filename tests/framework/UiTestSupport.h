#pragma once
// Helpers for the framework's render, input and form tests.
#include "framework/Controls.h"
#include "framework/Drawing.h"
#include "framework/FXControl.h"
#include "framework/ThemeManager.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/platform/TestSupport.h"
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

// A form that never makes a window: controls on it render their buffers without a display.
class BareForm : public platform::Form {
public:
    BareForm() : platform::Form(nullptr) {
        SetBorderStyle(platform::BorderStyle::None);
        SetBounds(0, 0, 200, 120);
    }
};

// A themed control that fills itself with one colour and draws a rounded card in another.
class Card : public orva::FXWindowsControl, public orva::FXControl {
public:
    explicit Card(platform::Component* owner) : orva::FXWindowsControl(owner) { FAutoFocusLine = true; }

    orva::TColor Fill = 0x0000FF;     // red
    int Corner = 0;                   // 0: a plain rectangle over the whole control
    std::uint8_t Alpha = 255;         // of the rounded card
    int Renders = 0;
    std::vector<orva::FXControlState> States;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool) override {
        Fill = orva::ThemeManager->SystemColor->BackGround();
        Invalidate();
    }
    orva::TColor Background() override { return Fill; }
    using orva::FXWindowsControl::FillBufferBackground;

protected:
    void PaintBuffer() override {
        ++Renders;
        FillBufferBackground();
        RECT all{0, 0, Width(), Height()};
        if (Corner == 0) {
            Buffer().Brush().Style = platform::BrushStyle::Solid;
            Buffer().Brush().Color = Fill;
            Buffer().FillRect(all);
        } else {
            auto brush = orva::NewGPSolidBrush(orva::ToFXColor(Fill, Alpha));
            orva::GPDrawRoundedRect(Buffer(), orva::MakeRoundedRect(all, Corner), brush.get(), nullptr);
        }
        orva::FXWindowsControl::PaintBuffer();
    }
    void InteractionStateChanged(orva::FXControlState state) override {
        States.push_back(state);
        orva::FXWindowsControl::InteractionStateChanged(state);
    }
};

} // namespace uitest
