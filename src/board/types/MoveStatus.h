// The status of an executed move: done, or illegal (a spawn that would fill a row).
#pragma once

// Exactly three shared instances exist. Default has the flags of Done but is a separate
// instance, the status of every ordinary move; compare statuses by address to tell them apart.
class MoveStatus {
public:
    static const MoveStatus Done;
    static const MoveStatus Illegal;
    static const MoveStatus Default;

    MoveStatus(const MoveStatus&) = delete;
    MoveStatus& operator=(const MoveStatus&) = delete;

    [[nodiscard]] constexpr bool IsDone() const { return _isDone; }
    [[nodiscard]] constexpr bool IsIllegal() const { return _isIllegal; }

private:
    constexpr MoveStatus(bool isDone, bool isIllegal) : _isDone(isDone), _isIllegal(isIllegal) {}

    bool _isDone;
    bool _isIllegal;
};

inline constexpr MoveStatus MoveStatus::Done{true, false};
inline constexpr MoveStatus MoveStatus::Illegal{false, true};
inline constexpr MoveStatus MoveStatus::Default{true, false};
