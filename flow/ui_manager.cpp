#include "flow/ui_manager.h"

#include "flow/game_over.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

engine::Ref<UIManager> UIManager::instance;

std::string FormatGroupedNumber(long long score, const std::string& separator) {
    bool negative = score < 0;
    // Through unsigned, so the most negative score keeps its digits.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(score)
                                            : static_cast<unsigned long long>(score);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int lead = static_cast<int>(digits.size() % 3);
    if (lead == 0)
        lead = 3;
    out.append(digits, 0, static_cast<size_t>(lead));
    for (size_t i = static_cast<size_t>(lead); i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

void UIManager::Awake() {
    instance = this;
}

void UIManager::SetScore(int score) {
    if (!scoreText)
        return;
    engine::SystemServices* system = engine().services().system;
    std::string separator = system ? system->NumberGroupSeparator() : ",";
    scoreText->text = FormatGroupedNumber(score, separator);
}

void UIManager::ShowOneBox() {
    if (boxHolder)
        boxHolder->SetActive(false);
    if (centerBox)
        centerBox->gameObject().SetActive(true);
}

void UIManager::ShowTwoBoxes() {
    if (boxHolder)
        boxHolder->SetActive(true);
    if (centerBox)
        centerBox->gameObject().SetActive(false);
}

void UIManager::RotateBoxes() {
    if (boxHolder)
        boxHolder->transform().Rotate(-90);
}

void UIManager::ResetBoxes() {
    if (boxHolder)
        boxHolder->transform().SetLocalEulerAngles({0, 0, 0});
}

void UIManager::ShowGameOverPanel() {
    if (!GameOver::instance) {
        engine::Log::Error("UIManager: the scene has no GameOver panel");
        return;
    }
    GameOver::instance->UIShow();
}

}  // namespace Velmora::Tessaly
