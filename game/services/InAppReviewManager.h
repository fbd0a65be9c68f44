#pragma once
// Asks the store to let the player rate the game without leaving it. One persistent
// instance for the whole run, made from the "InAppReviewManager" template on first use.
// Talks to the world service platform::ReviewService; without one it requests nothing.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {
class World;
}

namespace game {

class InAppReviewManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "InAppReviewManager";
    static void Reflect(engine::TypeBuilder<InAppReviewManager>& t);

    /// The registered review manager. When none exists, copies the "InAppReviewManager"
    /// template into `world` and keeps it across scene loads. Null only when the template
    /// cannot be loaded (logged). Not owned: the world holds it.
    static InAppReviewManager* Instance(engine::World& world);

    /// Registers the first review manager; a later one destroys its own object.
    void OnCreate() override;

    /// Requests the store's review flow and launches it when the request succeeds. Does
    /// nothing while isEnable is off. Failures are silent.
    void InAppReview();

    bool isEnable = false;  ///< master switch of the prompt; the shipped template turns it on

private:
    static engine::WeakRef<InAppReviewManager> instance_;
};

}  // namespace game
