#include "scenes/presentation.h"

#include "flow/interface_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

void ShowWhileFilled::Update() {
    float alpha = watched && !watched->text.empty() ? 1.0f : 0.0f;
    for (auto& graphic : shown)
        if (graphic)
            graphic->canvasAlpha = alpha;
}

void ShowWhileHolding::Update() {
    if (auto* image = GetComponent<engine::Image>())
        image->canvasAlpha = gameObject().childCount() > 0 ? 1.0f : 0.0f;
}

void RowLayout::Update() {
    engine::GameObject& row = gameObject();
    float width = 0;
    int count = 0;
    for (int i = 0; i < row.childCount(); ++i)
        if (engine::GameObject* child = row.GetChild(i); child->activeSelf()) {
            width += child->transform().size().x;
            ++count;
        }
    if (count == 0)
        return;
    float x = -(width + spacing * static_cast<float>(count - 1)) / 2;
    for (int i = 0; i < row.childCount(); ++i)
        if (engine::GameObject* child = row.GetChild(i); child->activeSelf()) {
            engine::RectTransform& rect = child->transform();
            float w = rect.size().x;
            rect.anchoredPosition.x = x + w / 2;
            x += w + spacing;
        }
}

void MarkCurrentLanguage::Update() {
    std::string language = InterfaceLanguage(engine());
    engine::GameObject& list = gameObject();
    if (language == shown_ && list.childCount() == buttons_)
        return;
    shown_ = language;
    buttons_ = list.childCount();
    for (int i = 0; i < list.childCount(); ++i) {
        engine::GameObject& button = *list.GetChild(i);
        bool chosen = button.name == language;
        if (auto* face = button.GetComponent<engine::Image>())
            face->color = chosen ? chosenFace : plainFace;
        if (auto* label = button.GetComponentInChildren<engine::Text>())
            label->color = chosen ? chosenText : plainText;
    }
}

}  // namespace Velmora::Tessaly
