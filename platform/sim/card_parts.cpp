/*
 * Builds the common pieces of the simulator's cards: a canvas root with a backdrop, text labels,
 * captioned buttons and their wording. A card starts with AddCardRoot and hangs the other pieces
 * under the root it returns, taking captions from CardText. The engine creates every object, and
 * the references returned let the caller go on adjusting them.
 */
#include "platform/sim/card_parts.h"

#include "platform/localization.h"

#include "platform/engine.h"
#include "platform/rect_transform.h"

namespace engine {

// Returns the root, not the cover, so a card's content becomes a sibling of the backdrop.
GameObject& AddCardRoot(Engine& engine, std::string_view name, int sortingOrder,
                        std::string backdropName, Color backdrop) {
    GameObject& root = engine.CreateObject(std::string(name));
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(0.5f);
    GameObject& cover = engine.CreateObject(std::move(backdropName), &root);
    cover.transform().Stretch();
    cover.AddComponent<Image>().color = backdrop;
    return root;
}

// The fallback stands when there is no localization service, or when the lookup gives an empty
// text or the key itself, which counts as untranslated.
std::string CardText(Engine& engine, std::string_view key, std::string_view fallback,
                     std::string_view arg) {
    std::string text(fallback);
    if (Localization* texts = engine.services().localization) {
        std::string found = texts->GetText(key);
        if (!found.empty() && found != key)
            text = std::move(found);
    }
    // Replaces the first placeholder only, in translated and fallback text alike: "Reward in {0}
    // s" with "3" becomes "Reward in 3 s".
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, arg);
    return text;
}

Text& AddCardText(Engine& engine, GameObject& parent, std::string name, std::string text,
                  float size, Vec2 anchor, Vec2 box, Color color) {
    GameObject& obj = engine.CreateObject(std::move(name), &parent);
    obj.transform().PlaceAt(anchor, box);
    Text& label = obj.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

// Leaves the control unplaced; the caller sets its position and size afterwards, as AddControl
// does for the ad card.
GameObject& AddCardControl(Engine& engine, GameObject& parent, std::string_view name,
                           std::string caption, Color face, std::string_view sprite,
                           std::function<void()> action) {
    GameObject& obj = engine.CreateObject(std::string(name), &parent);
    Image& image = obj.AddComponent<Image>();
    if (!sprite.empty())
        image.sprite = std::string(sprite);
    image.color = face;
    image.cornerRadius = 24;
    obj.AddComponent<Button>().AddListener(std::move(action));
    GameObject& label = engine.CreateObject(std::string(name) + "Label", &obj);
    // Stretched over the button, so the caption follows whatever size the caller gives it later.
    label.transform().Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = std::move(caption);
    text.fontSize = 44;
    text.bold = true;
    // A label never breaks inside a word ("Überspringen"); the controls are wide enough.
    text.wrap = false;
    return obj;
}

}  // namespace engine
