/*
 * Builds the prefabs for the merge and clearing effects. Each prefab wraps a closure that creates
 * one object with an image in the effects layer and leaves the growing and fading to an
 * EffectMotion. The two helpers differ in the numbers they give that motion and in the sparks that
 * the star bursts add. MakeEffectTemplates supplies the sprites, sizes and colours.
 */
#include "scenes/effect_templates.h"

#include <string>

#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

namespace {

// The times the tiles show them for (their owner removes them then).
constexpr float kPuffSeconds = 1.0f;
constexpr float kStarsSeconds = 3.0f;

// The puff swells as it thins out, so the piece that rises beneath it shows again.
engine::Prefab Puff(std::string name, std::string sprite, float size) {
    // The closure captures its values by copy because it runs after this call has returned.
    return engine::Prefab(name, [name, sprite, size](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& obj = e.CreateObject(name);
        obj.transform().PlaceAt({0.5f, 0.5f}, {size, size});
        layout::DrawInLayer(obj, layout::kEffectsLayer);
        auto& image = obj.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
        auto& motion = obj.AddComponent<EffectMotion>();
        motion.lifetime = kPuffSeconds;
        motion.fromScale = 0.7f;
        motion.toScale = 1.2f;
        motion.growSeconds = 0.8f;
        // The fade starts while the puff is still growing. With a lifetime of 1 s it is clear at
        // 0.95 s, so it is at half strength at 0.65 s.
        motion.fadeAt = 0.35f;
        return obj;
    });
}

engine::Prefab Stars(std::string name, std::string sprite, float size, int sparks,
                     engine::Color colour) {
    return engine::Prefab(
        name, [name, sprite, size, sparks, colour](engine::Engine& e) -> engine::GameObject& {
            engine::GameObject& obj = e.CreateObject(name);
            obj.transform().PlaceAt({0.5f, 0.5f}, {size, size});
            layout::DrawInLayer(obj, layout::kEffectsLayer);
            auto& image = obj.AddComponent<engine::Image>();
            image.sprite = sprite;
            image.raycastTarget = false;
            // The burst pops out, stays a while and fades.
            auto& motion = obj.AddComponent<EffectMotion>();
            motion.lifetime = kStarsSeconds;
            motion.fromScale = 0.3f;
            motion.toScale = 1;
            motion.growSeconds = 0.35f;
            // With pop set, the scale runs from 0.3 to about 1.07 and settles back to 1 at 0.35 s.
            motion.pop = true;
            motion.fadeAt = 1.4f;
            auto& sparkle = obj.AddComponent<engine::ParticleSystem>();
            sparkle.count = sparks;
            sparkle.startColor = colour;
            sparkle.playOnStart = true;
            return obj;
        });
}

}  // namespace

EffectTemplates MakeEffectTemplates() {
    // These entries fill EffectTemplates by position. Its members share one type, so a swapped
    // pair would still compile and show the wrong effect.
    return {
        Puff("MergePoof", "puff", 220),
        Stars("SmallStars", "stars_small", 220, 10, engine::Color::Hex(0xfff4c2)),
        Stars("MediumStars", "stars_medium", 260, 16, engine::Color::Hex(0xffe27a)),
        Stars("LargeStars", "stars_large", 320, 24, engine::Color::Hex(0xffc93c)),
        Stars("SuperStars", "stars_super", 360, 32, engine::Color::Hex(0xfff0ff)),
    };
}

}  // namespace Velmora::Tessaly
