#pragma once
// A windowed container that can show a caption, framed by bevels. It takes its parent's colour
// unless it is given one of its own.
#include "platform/Font.h"
#include "platform/WinControl.h"

namespace platform {

enum class BevelCut { None, Lowered, Raised, Space };
// An edge around the whole panel, outside the bevels.
enum class BevelKind { None, Tile, Soft, Flat };
enum class TextAlignment { LeftJustify, RightJustify, Center };
enum class VerticalAlignment { Top, Bottom, Center };

class Panel : public WinControl {
public:
    explicit Panel(Component* owner);

    const std::wstring& Caption() const noexcept { return Text(); }
    void SetCaption(const std::wstring& c) { SetText(c); }
    bool ShowCaption() const noexcept { return showCaption_; }
    void SetShowCaption(bool v);
    TextAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAlignment v);
    platform::VerticalAlignment VerticalAlignment() const noexcept { return verticalAlignment_; }
    void SetVerticalAlignment(platform::VerticalAlignment v);
    platform::Font& Font() noexcept { return font_; }

    BevelCut BevelInner() const noexcept { return bevelInner_; }
    void SetBevelInner(BevelCut v);
    BevelCut BevelOuter() const noexcept { return bevelOuter_; }
    void SetBevelOuter(BevelCut v);
    int BevelWidth() const noexcept { return bevelWidth_; }
    void SetBevelWidth(int v);
    platform::BevelKind BevelKind() const noexcept { return bevelKind_; }
    void SetBevelKind(platform::BevelKind v);
    int BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(int v);

    // On: every size change repaints the whole panel (a centred caption moves).
    bool FullRepaint() const noexcept { return fullRepaint_; }
    void SetFullRepaint(bool v) noexcept { fullRepaint_ = v; }
    // Kept for the framework's settings; the panel always fills itself with its colour.
    bool ParentBackground() const noexcept { return parentBackground_; }
    void SetParentBackground(bool v) noexcept { parentBackground_ = v; }

    // Children align inside the edge, the bevels and the border.
    RECT AlignRect() const override;
    void ChangeScale(int multiplier, int divider) override;

protected:
    void DescribeAccessible(AccessibleDescription& d) const override;
    void Paint() override;
    void BoundsChanged(bool sizeChanged) override;
    void TextChanged() override;
    // Width of the bevel-kind edge on each side.
    int EdgeWidth() const noexcept;
    void Changed();

private:
    void DrawEdge(RECT& r);
    void DrawBevel(RECT& r, BevelCut cut);
    void DrawCaption(const RECT& r);

    platform::Font font_;
    bool showCaption_ = true;
    TextAlignment alignment_ = TextAlignment::Center;
    platform::VerticalAlignment verticalAlignment_ = platform::VerticalAlignment::Center;
    BevelCut bevelInner_ = BevelCut::None;
    BevelCut bevelOuter_ = BevelCut::Raised;
    int bevelWidth_ = 1;
    platform::BevelKind bevelKind_ = platform::BevelKind::None;
    int borderWidth_ = 0;
    bool fullRepaint_ = true;
    bool parentBackground_ = true;
};

} // namespace platform
