#pragma once
// The button kinds of a message dialog, as a set, and the modal result each one ends it with.
#include <initializer_list>

namespace platform {

enum class MsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };
constexpr int kMsgDlgBtnCount = 12;

class MsgDlgButtons {
public:
    constexpr MsgDlgButtons() noexcept = default;
    constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons) noexcept {
        for (MsgDlgBtn b : buttons) bits_ |= Bit(b);
    }
    constexpr bool Has(MsgDlgBtn b) const noexcept { return (bits_ & Bit(b)) != 0; }
    constexpr bool Empty() const noexcept { return bits_ == 0; }
    constexpr MsgDlgButtons& operator+=(MsgDlgBtn b) noexcept { bits_ |= Bit(b); return *this; }
    constexpr MsgDlgButtons& operator-=(MsgDlgBtn b) noexcept { bits_ &= ~Bit(b); return *this; }
    constexpr bool operator==(const MsgDlgButtons&) const noexcept = default;
    constexpr unsigned Bits() const noexcept { return bits_; }

private:
    static constexpr unsigned Bit(MsgDlgBtn b) noexcept { return 1u << static_cast<unsigned>(b); }
    unsigned bits_ = 0;
};

// mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrHelp,
// mrClose (see Form.h) for the kinds in their order.
constexpr int ModalResultOf(MsgDlgBtn b) noexcept {
    constexpr int results[kMsgDlgBtnCount] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9, 8};
    return results[static_cast<int>(b)];
}

} // namespace platform
