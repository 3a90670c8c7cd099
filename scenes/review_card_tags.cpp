// Simulator names for the local review card, which the platform builds without knowing them.
#include "core/sim_tags.h"
#include "platform/card_names.h"
#include "scenes/flow_areas.h"

namespace Velmora::Tessaly {

namespace {
// Finds each control of the card by object name, with a depth-first search that starts at the card
// itself and returns the first match, and attaches an id to what it finds. A control that is
// absent is skipped without a log entry.
engine::GameObject* FindBelow(engine::GameObject& root, std::string_view name) {
    if (root.name == name)
        return &root;
    for (const auto& child : root.children())
        if (engine::GameObject* found = FindBelow(*child, name))
            return found;
    return nullptr;
}
}  // namespace

void TagReviewCard(engine::GameObject& card) {
    card.AddComponent<PanelId>().id = "review";
    if (auto* submit = FindBelow(card, engine::CardNames::kReviewSubmit))
        submit->AddComponent<ControlId>().id = "review-submit";
    if (auto* close = FindBelow(card, engine::CardNames::kReviewClose))
        close->AddComponent<ControlId>().id = "review-close";
    // Stars count from 1: the third is looked up as kReviewStar followed by "3" and gets the id
    // "review-star:3".
    for (int i = 1; i <= 5; ++i)
        if (auto* star =
                FindBelow(card, std::string(engine::CardNames::kReviewStar) + std::to_string(i)))
            star->AddComponent<ControlId>().id = "review-star:" + std::to_string(i);
}

}  // namespace Velmora::Tessaly
