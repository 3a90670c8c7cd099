/*
 * Keeps the scene tree consistent while objects move through it. Ownership sits in vectors of
 * unique pointers, one per parent plus the root lists the engine holds, and a move takes the
 * pointer out of one list and puts it into another. Structural changes report to the engine
 * through TreeChanged. Active state is cached per object and checked against a counter in the
 * engine, which SetActive and SetParent raise.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"

namespace engine {

namespace detail {
void DeadHandle(const char* type) {
    std::fprintf(stderr, "[error] a handle to a destroyed %s was used\n", type);
    std::abort();
}
}  // namespace detail

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine) {
    // Wired up by hand instead of through Attach, so the engine gets no Attached call for it; the
    // flags mark it as past Awake and Start and without updates.
    auto rect = std::make_unique<RectTransform>();
    transform_ = rect.get();
    rect->object_ = this;
    rect->typeTag_ = &detail::kTypeTag<RectTransform>;
    rect->awoken_ = true;
    rect->started_ = true;
    rect->hasUpdate_ = false;
    rect->hasFixedUpdate_ = false;
    components_.push_back(std::move(rect));
}

GameObject::~GameObject() {
    // The body runs before the members are destroyed, so components and children go down with this
    // token already dead. Whoever shares the token can still read it afterwards.
    life_->alive = false;
}

bool GameObject::activeInHierarchy() const {
    uint64_t version = engine_->activeVersion_;
    if (activeStamp_ != version) {
        // An inactive object answers without asking its parent; otherwise the question climbs
        // until an ancestor has a current stamp.
        activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
        activeStamp_ = version;
    }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // Raising the counter outdates the cached answers of the whole subtree without visiting it.
    ++engine_->activeVersion_;
}

bool GameObject::markedForDestroy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyMark_)
            return true;
    return false;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

bool GameObject::IsSelfOrDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

int GameObject::GetSiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : engine_->RootsOf(*this);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->RootsOf(*this);
    int from = GetSiblingIndex();
    if (from < 0)
        return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // Clamped after the erase, so index is the final position. Moving A to 2 in A B C D leaves B C
    // D and gives B C A D; a huge index ends up last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
    engine_->TreeChanged();
}

namespace {
// Reads a plane map back as position, turn and scale (no shear: the engine makes none).
void Decompose(const Affine& m, Vec2& position, float& degrees, Vec2& scale) {
    position = {m.tx, m.ty};
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float angle = std::atan2(m.b, m.a) / kDegToRad;
    // Turns made of quarter turns must read back exactly, or the orientation tests of the game
    // would see 269.99998 where the player turned a piece three times.
    float rounded = std::round(angle);
    // The angle comes from atan2 and lies between -180 and 180, so three quarter turns read back
    // as -90.
    if (std::fabs(angle - rounded) < 1e-3f)
        angle = rounded;
    float det = m.Determinant();
    // The determinant carries the sign, so a mirrored map gives a negative y scale: a = -2, d = 3
    // without shear reads as scale (2, -3) turned by 180, which is the same map. A zero x scale
    // would divide by zero.
    float sy = sx != 0 ? det / sx : 0;
    position = {m.tx, m.ty};
    degrees = angle;
    scale = {sx, sy};
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && newParent->IsSelfOrDescendantOf(this))
        return;  // would make a loop
    RectTransform& rect = *transform_;
    // Read before the move, because the world map depends on the parent chain.
    Affine world = rect.LocalToWorld();
    float worldZ = rect.position().z;
    bool keepExtraAngles = rect.localEulerAngles.x == 0 && rect.localEulerAngles.y == 0;

    auto& from = parent_ ? parent_->children_ : engine_->RootsOf(*this);
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end())
        return;
    // Holding the pointer here keeps the object alive between the two lists.
    auto owned = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    engine_->TreeChanged();
    ++engine_->activeVersion_;
    if (newParent) {
        // Only roots can persist; becoming a root again later does not bring the flag back.
        persistent_ = false;
        newParent->children_.push_back(std::move(owned));
    } else {
        engine_->scene_.roots.push_back(std::move(owned));
    }

    if (!worldPositionStays)
        return;
    Affine parentWorld = newParent ? newParent->transform().LocalToWorld() : Affine{};
    // Solves parentWorld * local = world. Under a parent at x 100 with scale 2, an object at x 300
    // with scale 1 gets local x 100 and scale 0.5.
    Affine local = parentWorld.Inverse() * world;
    Vec2 pos, scale;
    float degrees;
    Decompose(local, pos, degrees, scale);
    if (keepExtraAngles)
        rect.localEulerAngles.z = degrees;
    rect.localScale = {scale.x, scale.y, rect.localScale.z};
    // The plane map has no depth, so z is carried over separately as a difference.
    float parentZ = newParent ? newParent->transform().position().z : 0;
    rect.SetLocalPosition({pos.x, pos.y, worldZ - parentZ});
}

void GameObject::Attach(std::unique_ptr<Component> component, const void* typeTag, bool graphic,
                        bool mayUpdate, bool mayFixedUpdate) {
    Component& c = *component;
    c.object_ = this;
    c.typeTag_ = typeTag;
    c.graphic_ = graphic;
    c.hasUpdate_ = mayUpdate;
    c.hasFixedUpdate_ = mayFixedUpdate;
    if (typeTag == &detail::kTypeTag<Canvas>)
        hasCanvas_ = true;
    // Only the pointer moves, so c stays valid; its fields are filled before the engine sees it.
    components_.push_back(std::move(component));
    engine_->TreeChanged();
    engine_->Attached(c);
}

}  // namespace engine
