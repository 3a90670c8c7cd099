// The kinds of power-up.
#pragma once

#include <cstdint>
#include <string_view>

namespace Velmora::Tessaly {

// What a power-up clears when it is dropped on an empty tile.
enum class PowerupType : int32_t {
    Bomb = 0,
    ClearColumn = 1,
    ClearRow = 2,
    ClearRowAndColumn = 3,
};

// The kind's name as the pictures use it ("powerup_<Name>").
constexpr std::string_view PowerupTypeName(PowerupType type) {
    switch (type) {
        case PowerupType::Bomb:
            return "Bomb";
        case PowerupType::ClearColumn:
            return "ClearColumn";
        case PowerupType::ClearRow:
            return "ClearRow";
        case PowerupType::ClearRowAndColumn:
            return "ClearRowAndColumn";
    }
    return "Bomb";
}

}  // namespace Velmora::Tessaly
