// CRTP base that makes a component cloneable by copy, for Instantiate.
#pragma once

#include "engine/core/SceneObject.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

// class Spinner : public engine::Behaviour<Spinner> { ... };
// A class that derives from another component passes it as Base:
// class GameScene : public engine::Behaviour<GameScene, BaseScene> { ... };
// References to other objects copied by the clone still point into the template; find them
// again in Awake.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;

    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        if (typeid(*this) != typeid(Derived)) {
            // A subclass that forgot its own Behaviour<...> would be cloned as its base.
            std::fprintf(stderr, "engine: %s must derive from Behaviour<itself, ...> to be cloned\n",
                         typeid(*this).name());
            std::abort();
        }
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
