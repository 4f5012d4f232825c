// Tap handling: the primary button only, the spam guard, the click sound, the delayed action.
#include "framework/NormalButton.h"

#include "audio/SoundManager.h"

// Pointer taps and key presses share one guard flag: it goes up before Press starts the sound and
// the delayed action, and a separate routine lowers it again.
void NormalButton::OnPointerClick(const engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerButton::Left || blockInput) {
        return;
    }
    blockInput = true;
    Press();
    StartRoutine(UnblockInputAfterDelay());
}

void NormalButton::PressFromKey() {
    if (blockInput) {
        return;
    }
    blockInput = true;
    Press();
    StartRoutine(UnblockInputAfterDelay());
}

bool NormalButton::Press() {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySound(sound.buttonClickSFXClip, 1.0f);
    // Runs beside the unblocking routine: by default the guard ends 0.15 s after the press and the
    // action follows at 0.2 s.
    StartRoutine(InvokeOnClickAfterDelay());
    return true;
}

engine::Routine NormalButton::InvokeOnClickAfterDelay() {
    co_await engine::WaitForSeconds{proceedOnClickDelayTime};
    m_onClick.Invoke();
}

engine::Routine NormalButton::UnblockInputAfterDelay() {
    co_await engine::WaitForSeconds{preventSpamDelayTime};
    blockInput = false;
}
