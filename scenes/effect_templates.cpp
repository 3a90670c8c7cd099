#include "scenes/effect_templates.h"

#include <string>

#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

engine::Prefab Picture(std::string name, std::string sprite, float size) {
    return engine::Prefab(name, [name, sprite, size](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& obj = e.CreateObject(name);
        obj.transform().PlaceAt({0.5f, 0.5f}, {size, size});
        auto& image = obj.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
        return obj;
    });
}

engine::Prefab Stars(std::string name, std::string sprite, float size, int sparks,
                     engine::Color colour) {
    return engine::Prefab(
        name, [name, sprite, size, sparks, colour](engine::Engine& e) -> engine::GameObject& {
            engine::GameObject& obj = e.CreateObject(name);
            obj.transform().PlaceAt({0.5f, 0.5f}, {size, size});
            auto& image = obj.AddComponent<engine::Image>();
            image.sprite = sprite;
            image.raycastTarget = false;
            auto& sparkle = obj.AddComponent<engine::ParticleSystem>();
            sparkle.count = sparks;
            sparkle.startColor = colour;
            sparkle.playOnStart = true;
            return obj;
        });
}

}  // namespace

EffectTemplates MakeEffectTemplates() {
    return {
        Picture("MergePoof", "puff", 220),
        Stars("SmallStars", "stars_small", 220, 10, engine::Color::Hex(0xfff4c2)),
        Stars("MediumStars", "stars_medium", 260, 16, engine::Color::Hex(0xffe27a)),
        Stars("LargeStars", "stars_large", 320, 24, engine::Color::Hex(0xffc93c)),
        Stars("SuperStars", "stars_super", 360, 32, engine::Color::Hex(0xfff0ff)),
    };
}

}  // namespace Velmora::Tessaly
